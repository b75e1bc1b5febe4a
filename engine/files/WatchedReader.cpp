#include "engine/files/WatchedReader.h"

#include "engine/files/AudioFileFormats.h"

namespace kestrovan
{
WatchedReader::WatchedReader (std::unique_ptr<juce::AudioFormatReader> sourceReader, std::function<void()> onFailureCallback)
    : juce::AudioFormatReader (nullptr, sourceReader->getFormatName()),
      source (std::move (sourceReader)),
      onFailure (std::move (onFailureCallback))
{
    sampleRate = source->sampleRate;
    bitsPerSample = source->bitsPerSample;
    lengthInSamples = source->lengthInSamples;
    numChannels = source->numChannels;
    usesFloatingPointData = source->usesFloatingPointData;
    metadataValues = source->metadataValues;
}

bool WatchedReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                 juce::int64 startSampleInFile, int numSamples)
{
    if (! failed.load()
        && source->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples))
        return true;

    // Zero bits are silence as integers and as floats alike.
    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            juce::zeromem (destChannels[c] + startOffsetInDestBuffer, (size_t) std::max (numSamples, 0) * sizeof (int));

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
