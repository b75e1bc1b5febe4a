#pragma once

#include "engine/files/FilePlayer.h"
#include "engine/processor/AutomationWriter.h"
#include "engine/processor/FiniteValueParameter.h"
#include "engine/processor/MeterLevels.h"
#include "engine/presets/PresetManager.h"
#include "engine/files/Recorder.h"
#include "engine/rider/RiderEngine.h"
#include "engine/processor/ScopeFifo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace kestrovan
{
// The audio processor of both deliverables. Owns the parameter tree, the preset manager, the
// rider and the measurements the editor reads; in the standalone application also the file
// player and the recorder.
class KestrovanAudioProcessor : public juce::AudioProcessor,
                                public juce::Timer,
                                public juce::VST3ClientExtensions
{
public:
    enum class InputSource : int
    {
        liveInput = 0,
        audioFile = 1
    };

    // Whether parameter changes are recorded for undo. The export's private processor keeps none:
    // its thread sets parameters while the parameter tree's timer, on the message thread, would
    // write into the same undo manager, which has no lock.
    enum class UndoHistory
    {
        kept,
        none
    };

    // withStandaloneHelpers asks for the file player and recorder; they are made only when the
    // wrapper is the standalone application.
    explicit KestrovanAudioProcessor (bool withStandaloneHelpers, UndoHistory undoHistory = UndoHistory::kept);
    ~KestrovanAudioProcessor() override;

    // The editor lives in a library above the engine, which never names it: the deliverables
    // install its factory before they create a processor. A program built on the engine alone
    // installs none and has no editor.
    using EditorFactory = juce::AudioProcessorEditor* (*) (KestrovanAudioProcessor&);
    static void setEditorFactory (EditorFactory factory) noexcept;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The automation writer: in Write mode the applied gain goes to "riderGain".
    void timerCallback() override;

    // Called by the editor as it is destroyed, on the message thread.
    void editorClosing();

    // The VST3 host's component handler, for the automation writer.
    void setIComponentHandler (Steinberg::FUnknown* handler) override;

    // The per-block readers: on the audio thread, or while no block is being processed.
    RiderParameters readParameters() noexcept;
    float isBypassed() noexcept; // 1 or 0, the bypass mix to start from

    int getAutomationMode() const noexcept; // 0 Off, 1 Write, 2 Read; any thread
    bool isWritingAutomation() const noexcept; // Write mode and no manual ride; any thread

    // The clip guard: unchanged up to the knee, then bent smoothly to stay below full scale.
    static constexpr float softClipKnee = 0.9f;
    static float softClip (float x) noexcept;

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    std::unique_ptr<PresetManager> presetManager;
    RiderEngine rider;
    MeterLevels meters;
    ScopeFifo scopeFifo;
    std::unique_ptr<FilePlayer> filePlayer; // standalone application only
    std::unique_ptr<Recorder> recorder;     // standalone application only
    std::atomic<InputSource> inputSource { InputSource::liveInput };

protected:
    bool canApplyBusesLayout (const BusesLayout& layouts) const override;
    bool applyBusLayouts (const BusesLayout& layouts) override;

private:
    // One parameter's raw value as the audio thread reads it. A host can send a value that is not
    // a number (the framework's VST3 wrapper passes it through); it would stick in the rider's
    // integrating state, so the last finite value stands in for it.
    struct FiniteParameter
    {
        std::atomic<float>* value = nullptr;
        float lastFinite = 0.0f;

        float read() noexcept
        {
            const float v = value->load (std::memory_order_relaxed);

            if (std::isfinite (v))
                lastFinite = v;

            return lastFinite;
        }
    };

    struct RawParameters
    {
        FiniteParameter outputGain;
        FiniteParameter bypass;
        FiniteParameter guard;
        FiniteParameter target;
        FiniteParameter vocalSens;
        FiniteParameter holdTime;
        FiniteParameter attack;
        FiniteParameter release;
        FiniteParameter idleTime;
        FiniteParameter dynamics;
        FiniteParameter rangeMin;
        FiniteParameter rangeMax;
        FiniteParameter idleGain;
        FiniteParameter riderGain;
        FiniteParameter manualOn;
        FiniteParameter musicOn;
        FiniteParameter musicSens;
        FiniteParameter musicRef;
        FiniteParameter speedMode;
        FiniteParameter breathOn;
        FiniteParameter breathSens;
        FiniteParameter breathHold;
        FiniteParameter sibilanceOn;
        FiniteParameter sibilanceSens;
        FiniteParameter autoMode;
    };

    void createStandaloneHelpers();
    void announceValuesToHost() noexcept;
    void cacheRawParameters();
    void sizeSegmentBuffers();
    void fixOneSidedInput (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void applyGainInGeneral (float* const* main, int numMain, int start, int length, int first, bool guardOn,
                             float* peaks) noexcept;
    float outputGainFactor() noexcept;

    RawParameters raw;
    float channelPeakHold[2] { 0.0f, 0.0f };
    std::unique_ptr<AutomationWriter> automationWriter;

    // Set by a state restore: the next block tells the host every value again (see processBlock).
    // So does a parameter that refused a value that is not a number.
    std::atomic<bool> valuesToAnnounce { false };
    std::vector<RefusedValueNotice*> refusalNotices;

    // The main output layout (its channel count) of the last refused request for unlike main
    // buses, until a layout is applied; 0 when there is none.
    mutable std::atomic<int> refusedUnlikeMainOutput { 0 };
    juce::SmoothedValue<float> outputGainSmoothed { 0.0f };
    juce::SmoothedValue<float> bypassMixSmoothed { 0.0f };

    // Per-sample gain and bypass mix of the samples of one hop, sized to the rider's hop.
    std::vector<float> segmentGain, segmentMix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrovanAudioProcessor)
};
} // namespace kestrovan
