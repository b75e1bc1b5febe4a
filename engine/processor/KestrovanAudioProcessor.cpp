/*
 * The processor owns the parameter tree, the preset manager and the automation writer, and routes
 * the host's callbacks to them. State and program calls go to the preset manager, with state
 * blocks passing through UntrustedXml first. Prepare, release and the host's component handler go
 * to the automation writer, and a 33 ms timer feeds it the rider's applied gain on the message
 * thread. Parameter values are read through cached raw values into a RiderParameters snapshot. Bus
 * negotiation refuses unlike main buses and carries that refusal from isBusesLayoutSupported into
 * canApplyBusesLayout.
 */
#include "engine/processor/KestrovanAudioProcessor.h"

#include "engine/processor/ParameterIds.h"
#include "engine/processor/ParameterLayout.h"
#include "engine/presets/StateConstants.h"
#include "engine/presets/UntrustedXml.h"

namespace kestrovan
{
namespace
{
// Matches the writer's message-thread tick of every 33 ms.
constexpr int automationTimerMs = 33;
constexpr int automationWrite = 1;
constexpr int automationRead = 2;

int automationModeOf (float value) noexcept
{
    // Examples: 1.4 rounds to 1 (Write); 2.6 rounds to 3 and is clamped to 2 (Read); -0.7 rounds
    // to -1 and is clamped to 0.
    return std::clamp (juce::roundToInt (value), 0, 2);
}

// Shared by every instance in the process; while it is null, hasEditor is false and createEditor
// returns null.
std::atomic<KestrovanAudioProcessor::EditorFactory> editorFactory { nullptr };
} // namespace

void KestrovanAudioProcessor::setEditorFactory (EditorFactory factory) noexcept
{
    editorFactory.store (factory);
}

// The sidechain bus is declared but starts disabled.
KestrovanAudioProcessor::KestrovanAudioProcessor (bool withStandaloneHelpers, UndoHistory undoHistory)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)),
      parameters (*this, undoHistory == UndoHistory::kept ? &undoManager : nullptr,
                  juce::Identifier (stateRootTag), createParameterLayout())
{
    presetManager = std::make_unique<PresetManager> (parameters, parameters.undoManager);
    // The parameter pointer is dereferenced, so riderGain must exist in the layout.
    automationWriter = std::make_unique<AutomationWriter> (*parameters.getParameter (ParamIds::riderGain));

    if (withStandaloneHelpers && wrapperType == wrapperType_Standalone)
        createStandaloneHelpers();

    cacheRawParameters();
    sizeSegmentBuffers();
    // Started last: timerCallback dereferences automationWriter, which exists by now.
    startTimer (automationTimerMs);
}

KestrovanAudioProcessor::~KestrovanAudioProcessor()
{
    // Stopping first means no tick can reach the writer while or after it is destroyed.
    stopTimer();
    automationWriter.reset(); // ends a gesture the message thread still holds
}

void KestrovanAudioProcessor::cacheRawParameters()
{
    auto get = [this] (const char* id)
    {
        // Null for an id missing from the layout; the assertion only checks debug builds.
        auto* value = parameters.getRawParameterValue (id);
        jassert (value != nullptr);
        // Pairs the atomic with the value it holds at this moment.
        return FiniteParameter { value, value->load() };
    };

    using namespace ParamIds;
    raw.outputGain = get (outputGain);
    raw.bypass = get (bypass);
    raw.guard = get (guard);
    raw.target = get (target);
    raw.vocalSens = get (vocalSens);
    raw.holdTime = get (holdTime);
    raw.attack = get (attack);
    raw.release = get (release);
    raw.idleTime = get (idleTime);
    raw.dynamics = get (dynamics);
    raw.rangeMin = get (rangeMin);
    raw.rangeMax = get (rangeMax);
    raw.idleGain = get (idleGain);
    raw.riderGain = get (riderGain);
    raw.manualOn = get (manualOn);
    raw.musicOn = get (musicOn);
    raw.musicSens = get (musicSens);
    raw.musicRef = get (musicRef);
    raw.speedMode = get (speedMode);
    raw.breathOn = get (breathOn);
    raw.breathSens = get (breathSens);
    raw.breathHold = get (breathHold);
    raw.sibilanceOn = get (sibilanceOn);
    raw.sibilanceSens = get (sibilanceSens);
    raw.autoMode = get (autoMode);

    // Only parameters that derive from RefusedValueNotice are kept; for any other, dynamic_cast
    // gives null.
    for (auto* parameter : getParameters())
        if (auto* notice = dynamic_cast<RefusedValueNotice*> (parameter))
            refusalNotices.push_back (notice);
}

void KestrovanAudioProcessor::createStandaloneHelpers()
{
    // A second call changes nothing.
    if (filePlayer != nullptr)
        return;

    filePlayer = std::make_unique<FilePlayer>();
    recorder = std::make_unique<Recorder>();

    // If the processor was already prepared, the new player is prepared now with blocks of at
    // least 512 samples; otherwise prepareToPlay prepares it.
    if (getSampleRate() > 0.0)
        filePlayer->prepareToPlay (std::max (getBlockSize(), 512), getSampleRate());
}

const juce::String KestrovanAudioProcessor::getName() const
{
    return "KESTROVAN";
}

void KestrovanAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    if (filePlayer != nullptr)
        filePlayer->prepareToPlay (samplesPerBlock, sampleRate);

    outputGainSmoothed.reset (sampleRate, 0.02);
    bypassMixSmoothed.reset (sampleRate, 0.02);
    // Setting current and target after the reset makes both smoothers start at the present value,
    // with no ramp from an earlier one.
    outputGainSmoothed.setCurrentAndTargetValue (outputGainFactor());
    bypassMixSmoothed.setCurrentAndTargetValue (isBypassed());

    // The rider gets its parameters before it is prepared; with a sample rate of 0 it is not
    // prepared at all.
    rider.setParameters (readParameters());

    if (sampleRate > 0.0)
        rider.prepare (sampleRate);

    // Runs after rider.prepare, so the buffers take the hop size the rider has once prepared.
    sizeSegmentBuffers();
    // Activated last, once everything a block uses is ready.
    automationWriter->activate();
}

void KestrovanAudioProcessor::sizeSegmentBuffers()
{
    segmentGain.assign ((size_t) rider.hopSize, 0.0f);
    segmentMix.assign ((size_t) rider.hopSize, 0.0f);
}

void KestrovanAudioProcessor::releaseResources()
{
    // Deactivated first, which ends any open gesture before anything else is released.
    automationWriter->deactivate();

    if (filePlayer != nullptr)
        filePlayer->releaseResources();
}

double KestrovanAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool KestrovanAudioProcessor::acceptsMidi() const { return false; }
bool KestrovanAudioProcessor::producesMidi() const { return false; }

void KestrovanAudioProcessor::reset()
{
    rider.reset();
}

juce::AudioProcessorParameter* KestrovanAudioProcessor::getBypassParameter() const
{
    return parameters.getParameter (ParamIds::bypass);
}

juce::AudioProcessorEditor* KestrovanAudioProcessor::createEditor()
{
    const auto factory = editorFactory.load();
    return factory != nullptr ? factory (*this) : nullptr;
}

bool KestrovanAudioProcessor::hasEditor() const { return editorFactory.load() != nullptr; }

int KestrovanAudioProcessor::getNumPrograms()
{
    // Reports one program even when the manager holds no presets.
    return std::max (1, presetManager->getNumPresets());
}

int KestrovanAudioProcessor::getCurrentProgram()
{
    // A negative index, when no preset is current, is reported as 0.
    return std::max (0, presetManager->getCurrentIndex());
}

void KestrovanAudioProcessor::setCurrentProgram (int index)
{
    presetManager->loadPreset (index);
}

const juce::String KestrovanAudioProcessor::getProgramName (int index)
{
    // Any index without a preset is named "Init".
    return presetManager->getPresetName (index).value_or ("Init");
}

void KestrovanAudioProcessor::changeProgramName (int, const juce::String&) {}

void KestrovanAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyXmlToBinary writes the layout that parseStateBlock reads back: "VC2!", the length, then
    // the text.
    copyXmlToBinary (*presetManager->createState(), destData);
}

void KestrovanAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // An empty call changes nothing: no bypass reset and no undo change.
    if (data == nullptr || sizeInBytes <= 0)
        return;

    bool restored = false;

    // A block that fails to parse or to restore leaves restored false.
    if (auto xml = UntrustedXml::parseStateBlock (data, sizeInBytes))
        restored = presetManager->restoreState (*xml);

    if (restored)
        valuesToAnnounce.store (true);

    // The standalone application always starts, and comes back from every state load, unbypassed.
    if (filePlayer != nullptr)
        parameters.getParameter (ParamIds::bypass)->setValueNotifyingHost (0.0f);

    // What a restore set is where the user starts from, not an edit to undo.
    if (restored || filePlayer != nullptr)
        presetManager->forgetUndoHistory();
}

bool KestrovanAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    if (output != mono && output != stereo)
        return false;

    // Example: stereo in with mono out stores 1, the output's channel count, and is refused.
    if (input != output)
    {
        if (input == mono || input == stereo)
            refusedUnlikeMainOutput.store (output.size());

        return false;
    }

    // Only the main input bus is present, so there is no sidechain to check.
    if (layouts.inputBuses.size() < 2)
        return true;

    const auto sidechain = layouts.inputBuses.getReference (1);
    return sidechain.isDisabled() || sidechain == mono || sidechain == stereo;
}

// The framework answers a refused request with the nearest layout it finds and applies that;
// for a request of unlike main buses (one host asks for stereo in and mono out when one output of
// a mono track is left unconnected) that is the output's layout on both sides, although the host
// goes on passing the channels it asked for, and the wrapper then silences the block. Such a
// request leaves the main buses as they were; every other layout change goes through as usual.
bool KestrovanAudioProcessor::canApplyBusesLayout (const BusesLayout& layouts) const
{
    // The exchange clears the stored refusal, so it counts for only the next call.
    const int refusedOutput = refusedUnlikeMainOutput.exchange (0);
    const auto output = layouts.getMainOutputChannelSet();

    // Example: after stereo in, mono out was refused, the framework offers mono on both sides. The
    // stored count is 1, input equals output, and the current main output is stereo, so the change
    // is refused. If the output were already mono, it would go through.
    if (refusedOutput != 0 && output.size() == refusedOutput && layouts.getMainInputChannelSet() == output
        && output != getChannelLayoutOfBus (false, 0))
        return false;

    return isBusesLayoutSupported (layouts);
}

bool KestrovanAudioProcessor::applyBusLayouts (const BusesLayout& layouts)
{
    // Any layout that is actually applied drops a pending refusal.
    refusedUnlikeMainOutput.store (0);
    return AudioProcessor::applyBusLayouts (layouts);
}

void KestrovanAudioProcessor::setIComponentHandler (Steinberg::FUnknown* handler)
{
    automationWriter->setHostHandler (handler);
}

void KestrovanAudioProcessor::timerCallback()
{
    automationWriter->onMessageThread (isWritingAutomation(), rider.appliedGainDb.load (std::memory_order_relaxed),
                                       isNonRealtime());
}

void KestrovanAudioProcessor::editorClosing()
{
    automationWriter->onEditorClosing();
}

RiderParameters KestrovanAudioProcessor::readParameters() noexcept
{
    auto on = [] (FiniteParameter& parameter) { return parameter.read() >= 0.5f; };

    RiderParameters p;
    p.targetDb = raw.target.read();
    p.vocalSensDb = raw.vocalSens.read();
    p.holdMs = raw.holdTime.read();
    p.attackMs = raw.attack.read();
    p.releaseMs = raw.release.read();
    p.idleMs = raw.idleTime.read();
    // Percent to a fraction: 50 becomes 0.5.
    p.dynamics = raw.dynamics.read() * 0.01f;
    p.rangeMinDb = raw.rangeMin.read();
    p.rangeMaxDb = raw.rangeMax.read();
    p.idleGainDb = raw.idleGain.read();
    p.riderGainDb = raw.riderGain.read();
    p.manualOn = on (raw.manualOn);
    // Only a rounded mode of 2 reads automation.
    p.automationRead = automationModeOf (raw.autoMode.read()) == automationRead;
    // Rounded, then clamped to 0..3: 3.7 rounds to 4 and becomes 3.
    p.speedMode = std::clamp (juce::roundToInt (raw.speedMode.read()), 0, 3);
    p.musicOn = on (raw.musicOn);
    p.musicSens = raw.musicSens.read() * 0.01f;
    p.musicRefDb = raw.musicRef.read();
    p.breathOn = on (raw.breathOn);
    p.breathSens = raw.breathSens.read() * 0.01f;
    p.breathHoldMs = raw.breathHold.read();
    p.sibilanceOn = on (raw.sibilanceOn);
    p.sibilanceSens = raw.sibilanceSens.read() * 0.01f;
    return p;
}

int KestrovanAudioProcessor::getAutomationMode() const noexcept
{
    return automationModeOf (raw.autoMode.value->load (std::memory_order_relaxed));
}

bool KestrovanAudioProcessor::isWritingAutomation() const noexcept
{
    // The gain is written only in Write mode with manual off, that is, manualOn below 0.5.
    return getAutomationMode() == automationWrite && raw.manualOn.value->load (std::memory_order_relaxed) < 0.5f;
}

float KestrovanAudioProcessor::isBypassed() noexcept
{
    // Returned as 1 or 0 so it can serve directly as the bypass mix smoother's target.
    return raw.bypass.read() >= 0.5f ? 1.0f : 0.0f;
}

float KestrovanAudioProcessor::outputGainFactor() noexcept
{
    // Decibels to a linear factor: -6 dB gives about 0.501.
    return juce::Decibels::decibelsToGain (raw.outputGain.read());
}
} // namespace kestrovan
