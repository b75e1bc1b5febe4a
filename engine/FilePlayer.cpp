/*
 * Tracks only whether it is prepared; render writes silence into the first numChannels channels.
 */
#include "engine/FilePlayer.h"

namespace kestrovan
{
void FilePlayer::prepareToPlay (int, double)
{
    prepared = true;
}

void FilePlayer::releaseResources()
{
    prepared = false;
}

void FilePlayer::render (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
        buffer.clear (channel, 0, numSamples);
}
} // namespace kestrovan
