#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace kestrovan
{
// The standalone application's audio-file source.
class FilePlayer
{
public:
    FilePlayer() = default;

    void prepareToPlay (int samplesPerBlock, double sampleRate);
    void releaseResources();

    // Audio thread: fills the first numChannels channels with the file's next samples.
    void render (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

private:
    std::atomic<bool> prepared { false };

    JUCE_DECLARE_NON_COPYABLE (FilePlayer)
};
} // namespace kestrovan
