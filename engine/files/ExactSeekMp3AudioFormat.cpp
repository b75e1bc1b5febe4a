#include "engine/files/ExactSeekMp3AudioFormat.h"

#include "engine/files/ForwardingReader.h"

#if JUCE_USE_MP3AUDIOFORMAT

#include <vector>

namespace kestrovan
{
namespace
{
class ExactSeekMp3Reader : public ForwardingReader
{
public:
    // Takes over `stream`, which the framework's reader `first` reads through a view from
    // `streamStart` on.
    ExactSeekMp3Reader (juce::InputStream* stream, juce::int64 streamStart, std::unique_ptr<juce::AudioFormatReader> first)
        : ForwardingReader (stream, *first),
          start (streamStart),
          decoder (std::move (first)),
          dropped ((size_t) (2 * dropBlock))
    {
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        if (startSampleInFile < nextSample || nextSample < 0)
            restart();

        int* scratch[] = { dropped.data(), dropped.data() + dropBlock };

        while (nextSample < startSampleInFile)
            if (! readOn (scratch, 2, 0, (int) std::min<juce::int64> (startSampleInFile - nextSample, dropBlock)))
                return false;

        return readOn (destChannels, numDestChannels, startOffsetInDestBuffer, numSamples);
    }

    // The framework's reader on a view of `stream` from `streamStart` on, which leaves the stream
    // itself to its owner; null when the stream holds no MP3 audio.
    static juce::AudioFormatReader* openDecoder (juce::InputStream* stream, juce::int64 streamStart)
    {
        juce::MP3AudioFormat format;
        return format.createReaderFor (new juce::SubregionStream (stream, streamStart, -1, false), true);
    }

private:
    void restart()
    {
        decoder.reset(); // lets go of its view before another takes the stream
        decoder.reset (openDecoder (input, start));
        nextSample = 0;
    }

    // Reads on from nextSample, where the framework's reader needs no jump.
    bool readOn (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, int numSamples)
    {
        if (decoder == nullptr
            || ! decoder->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer, nextSample, numSamples))
        {
            nextSample = -1; // where the framework's reader stands is unknown: the next read starts over
            return false;
        }

        nextSample += numSamples;
        return true;
    }

    static constexpr int dropBlock = 4096;

    const juce::int64 start;
    std::unique_ptr<juce::AudioFormatReader> decoder;
    juce::int64 nextSample = 0; // where the framework's reader goes on without a jump
    std::vector<int> dropped;   // two channels of dropBlock samples decoded on the way to a read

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
