/*
 * Presents CheckedFlacReader to the format manager as a read-only FLAC format. Both entry points
 * build the reader on the stream and give it back only when it opened without a failure.
 * createReaderFor drops the reason that openReader records.
 */
#include "engine/files/CheckedFlacAudioFormat.h"

#include "engine/files/CheckedFlacReader.h"

namespace kestrovan
{
CheckedFlacAudioFormat::CheckedFlacAudioFormat() : ReadOnlyAudioFormat ("FLAC file", ".flac") {}

juce::Array<int> CheckedFlacAudioFormat::getPossibleSampleRates()
{
    return { 8000, 11025, 12000, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000 };
}

juce::Array<int> CheckedFlacAudioFormat::getPossibleBitDepths() { return { 16, 24, 32 }; }

juce::AudioFormatReader* CheckedFlacAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    juce::String reason;
    return openReader (sourceStream, deleteStreamIfOpeningFails, reason).release();
}

std::unique_ptr<juce::AudioFormatReader> CheckedFlacAudioFormat::openReader (juce::InputStream* sourceStream,
                                                                             bool deleteStreamIfOpeningFails,
                                                                             juce::String& reason)
{
    if (sourceStream == nullptr)
        return {};

    // The reader opens the stream in its constructor, so any failure is already known when it
    // returns.
    auto reader = std::make_unique<CheckedFlacReader> (sourceStream);

    if (reader->getFailure().isEmpty())
        return reader;

    reason = reader->getFailure();

    // The caller keeps a stream it asked us not to delete, to try another format on it.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;

    // The reader deletes its input when it is destroyed, so a kept stream was detached above and a
    // given-up one goes with the reader.
    return {};
}
} // namespace kestrovan
