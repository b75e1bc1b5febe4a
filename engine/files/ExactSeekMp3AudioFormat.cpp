#include "engine/files/ExactSeekMp3AudioFormat.h"

#if JUCE_USE_MP3AUDIOFORMAT

namespace kestrovan
{
namespace
{
class ExactSeekMp3Reader : public juce::AudioFormatReader
{
public:
    // Takes over `stream`, which the framework's reader `first` reads through a view from
    // `streamStart` on.
    ExactSeekMp3Reader (juce::InputStream* stream, juce::int64 streamStart, std::unique_ptr<juce::AudioFormatReader> first)
        : juce::AudioFormatReader (stream, first->getFormatName()),
          start (streamStart),
          decoder (std::move (first))
    {
        sampleRate = decoder->sampleRate;
        bitsPerSample = decoder->bitsPerSample;
        lengthInSamples = decoder->lengthInSamples;
        numChannels = decoder->numChannels;
        usesFloatingPointData = decoder->usesFloatingPointData;
        metadataValues = decoder->metadataValues;
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        if (startSampleInFile != nextSample)
        {
            decoder.reset(); // lets go of its view before another takes the stream
            decoder.reset (openDecoder (input, start));
        }

        nextSample = -1; // unknown until the read succeeds

        if (decoder == nullptr
            || ! decoder->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples))
            return false;

        nextSample = startSampleInFile + numSamples;
        return true;
    }

    // The framework's reader on a view of `stream` from `streamStart` on, which leaves the stream
    // itself to its owner; null when the stream holds no MP3 audio.
    static juce::AudioFormatReader* openDecoder (juce::InputStream* stream, juce::int64 streamStart)
    {
        juce::MP3AudioFormat format;
        return format.createReaderFor (new juce::SubregionStream (stream, streamStart, -1, false), true);
    }

private:
    const juce::int64 start;
    std::unique_ptr<juce::AudioFormatReader> decoder;
    juce::int64 nextSample = 0; // where a read goes on without a jump

    JUCE_DECLARE_NON_COPYABLE (ExactSeekMp3Reader)
};
} // namespace

juce::AudioFormatReader* ExactSeekMp3AudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    const auto start = sourceStream->getPosition();
    std::unique_ptr<juce::AudioFormatReader> first (ExactSeekMp3Reader::openDecoder (sourceStream, start));

    if (first == nullptr)
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;

        return nullptr;
    }

    return new ExactSeekMp3Reader (sourceStream, start, std::move (first));
}
} // namespace kestrovan

#endif
