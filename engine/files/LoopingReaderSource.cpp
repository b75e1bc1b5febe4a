/*
 * Fills each block from the owned reader at the play position; while looping, a block that crosses
 * the file's end goes on from its start, as often as needed for a short file, and the stored
 * position stays inside the file.
 */
#include "engine/files/LoopingReaderSource.h"

namespace kestrovan
{
LoopingReaderSource::LoopingReaderSource (std::unique_ptr<juce::AudioFormatReader> readerToUse, bool shouldLoop)
    : reader (std::move (readerToUse)),
      length (std::max<juce::int64> (reader->lengthInSamples, 0)),
      looping (shouldLoop && length > 0)
{
}

juce::int64 LoopingReaderSource::getNextReadPosition() const
{
    return isLooping() ? wrap (nextPlayPosition) : nextPlayPosition;
}

void LoopingReaderSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (info.numSamples <= 0)
        return;

    if (! isLooping())
    {
        reader->read (info.buffer, info.startSample, info.numSamples, nextPlayPosition, true, true);
        nextPlayPosition += info.numSamples;
        return;
    }

    // Up to the end of the file, then on from its start as often as the block needs.
    auto position = wrap (nextPlayPosition);
    int done = 0;

    while (done < info.numSamples)
    {
        // position is always below length after wrap(), so each pass reads at least one sample.
        // With length 100, position 90 and a block of 30, it reads 10 samples, then 20 from sample
        // 0, and ends at 20.
        const auto count = (int) std::min<juce::int64> (info.numSamples - done, length - position);
        reader->read (info.buffer, info.startSample + done, count, position, true, true);
        done += count;
        position = wrap (position + count);
    }

    nextPlayPosition = position;
}
} // namespace kestrovan
