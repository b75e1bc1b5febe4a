#include "engine/files/WatchedReader.h"

#include "engine/files/AudioFileFormats.h"

namespace kestrovan
{
WatchedReader::WatchedReader (std::unique_ptr<juce::AudioFormatReader> sourceReader, std::function<void()> onFailureCallback)
    : ForwardingReader (nullptr, *sourceReader),
      source (std::move (sourceReader)),
      onFailure (std::move (onFailureCallback))
{
}

bool WatchedReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                 juce::int64 startSampleInFile, int numSamples)
{
    // Past the end lies silence, and the source is asked only for what lies before it: the
    // player's read-ahead reaches past the end of a file that does not loop, and a decoder may
    // answer such a read with false, which is no damage.
    const int requested = std::max (numSamples, 0);
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                       numSamples, lengthInSamples);

    if (! failed.load()
        && (numSamples <= 0
            || source->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples)))
        return true;

    // Zero bits are silence as integers and as floats alike.
    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            juce::zeromem (destChannels[c] + startOffsetInDestBuffer, (size_t) requested * sizeof (int));

    if (! failed.load())
    {
        {
            const juce::ScopedLock lock (failureLock);
            failure = getReadFailure (*source);
        }

        failed = true;

        if (onFailure)
            onFailure();
    }

    return false;
}

juce::String WatchedReader::getFailure() const
{
    const juce::ScopedLock lock (failureLock);
    return failure;
}
} // namespace kestrovan
