#pragma once

#include "editor/bars/StandaloneWrapper.h"

namespace kestrovan::test
{
// An audio device without hardware: it reports what the test sets and calls nothing back.
class TestAudioDevice : public juce::AudioIODevice
{
public:
    TestAudioDevice (const juce::String& name, double rate, int bufferSize, int activeInputs);

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return { "In 1", "In 2" }; }
    juce::Array<double> getAvailableSampleRates() override { return { rate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { bufferSize }; }
    int getDefaultBufferSize() override { return bufferSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override;
    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback*) override { playing = true; }
    void stop() override { playing = false; }
    bool isPlaying() override { return playing; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 24; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    double rate;
    int bufferSize;
    int activeInputs;
    bool opened = true;
    bool playing = true;
};

// The standalone application's wrapper as a test sets it up, installed for its lifetime: a
// device (or none), the input mute and a count of the audio settings dialogs asked for.
class TestStandaloneWrapper : public StandaloneWrapper
{
public:
    TestStandaloneWrapper();
    ~TestStandaloneWrapper() override;

    juce::AudioIODevice* getCurrentAudioDevice() override { return device.get(); }
    bool isInputMuted() override { return muted; }
    void setInputMuted (bool shouldBeMuted) override { muted = shouldBeMuted; }
    void showAudioSettingsDialog() override { ++settingsDialogsShown; }

    std::unique_ptr<TestAudioDevice> device;
    bool muted = true; // as the framework's wrapper starts
    int settingsDialogsShown = 0;
};
} // namespace kestrovan::test
