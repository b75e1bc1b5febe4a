#pragma once

#include "engine/files/FilePlayer.h"
#include "engine/processor/MeterLevels.h"
#include "engine/presets/PresetManager.h"
#include "engine/files/Recorder.h"
#include "engine/rider/RiderEngine.h"
#include "engine/processor/ScopeFifo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace kestrovan
{
// The audio processor of both deliverables. Owns the parameter tree, the preset manager, the
// rider and the measurements the editor reads; in the standalone application also the file
// player and the recorder.
class KestrovanAudioProcessor : public juce::AudioProcessor, public juce::Timer
{
public:
    enum class InputSource : int
    {
        liveInput = 0,
        audioFile = 1
    };

    // withStandaloneHelpers asks for the file player and recorder; they are made only when the
    // wrapper is the standalone application.
    explicit KestrovanAudioProcessor (bool withStandaloneHelpers);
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

    RiderParameters readParameters() const noexcept;
    int getAutomationMode() const noexcept; // 0 Off, 1 Write, 2 Read
    float isBypassed() const noexcept;      // 1 or 0, the bypass mix to start from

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

private:
    struct RawParameters
    {
        std::atomic<float>* outputGain = nullptr;
        std::atomic<float>* bypass = nullptr;
        std::atomic<float>* guard = nullptr;
        std::atomic<float>* target = nullptr;
        std::atomic<float>* vocalSens = nullptr;
        std::atomic<float>* holdTime = nullptr;
        std::atomic<float>* attack = nullptr;
        std::atomic<float>* release = nullptr;
        std::atomic<float>* idleTime = nullptr;
        std::atomic<float>* dynamics = nullptr;
        std::atomic<float>* rangeMin = nullptr;
        std::atomic<float>* rangeMax = nullptr;
        std::atomic<float>* idleGain = nullptr;
        std::atomic<float>* riderGain = nullptr;
        std::atomic<float>* manualOn = nullptr;
        std::atomic<float>* musicOn = nullptr;
        std::atomic<float>* musicSens = nullptr;
        std::atomic<float>* musicRef = nullptr;
        std::atomic<float>* speedMode = nullptr;
        std::atomic<float>* breathOn = nullptr;
        std::atomic<float>* breathSens = nullptr;
        std::atomic<float>* breathHold = nullptr;
        std::atomic<float>* sibilanceOn = nullptr;
        std::atomic<float>* sibilanceSens = nullptr;
        std::atomic<float>* autoMode = nullptr;
    };

    void createStandaloneHelpers();
    void cacheRawParameters();
    void sizeSegmentBuffers();
    void fixOneSidedInput (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    float outputGainFactor() const noexcept;

    RawParameters raw;
    float channelPeakHold[2] { 0.0f, 0.0f };
    bool writingAutomation = false;
    float lastWrittenGainDb = 0.0f;
    juce::SmoothedValue<float> outputGainSmoothed { 0.0f };
    juce::SmoothedValue<float> bypassMixSmoothed { 0.0f };

    // Per-sample gain and bypass mix of the samples of one hop, sized to the rider's hop.
    std::vector<float> segmentGain, segmentMix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrovanAudioProcessor)
};
} // namespace kestrovan
