// Small audio files of every supported format, made by the test with the real encoders, and the
// ways a disk or a download damages them; read back as the player and the export read them.
#pragma once

#include "engine/files/AudioFileFormats.h"

#include "FilePlayerFixtures.h"
#include "support/TestSignals.h"

#include <FLAC/stream_decoder.h>

#include <functional>

namespace kestrovan::test
{
// A two-tone signal: every channel sounds, at its own level, so frames do not collapse to constants.
inline Channels tones (double rate, int numChannels, int numFrames)
{
    Channels channels;

    for (int c = 0; c < numChannels; ++c)
    {
        auto channel = sine (rate, 330.0 * (c + 1), -14.0f, numFrames);
        const auto hiss = noise (-50.0f, numFrames, c + 1);

        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] += hiss[i];

        channels.push_back (std::move (channel));
    }

    return channels;
}

// A FLAC file as the recorder writes it (the framework's writer at its fastest level), with the
// byte offsets of its frames, found by decoding it.
struct FlacImage
{
    juce::MemoryBlock bytes;
    std::vector<size_t> frameStarts; // one per frame, then the end of the last frame

    static constexpr size_t streamInfo = 8; // "fLaC", then the block header of the stream header

    size_t numFrames() const { return frameStarts.size() - 1; }

    juce::uint64 readBits64 (size_t offset) const
    {
        juce::uint64 value = 0;

        for (size_t i = 0; i < 8; ++i)
            value = (value << 8) | static_cast<const juce::uint8*> (bytes.getData())[offset + i];

        return value;
    }

    void writeBits64 (size_t offset, juce::uint64 value)
    {
        for (size_t i = 8; i-- > 0; value >>= 8)
            static_cast<juce::uint8*> (bytes.getData())[offset + i] = (juce::uint8) (value & 0xff);
    }

    // The stream header packs rate (20 bits), channels - 1 (3), bits - 1 (5) and the length (36)
    // into the 64 bits that follow the four frame-size fields; `shift` and `width` pick one.
    void setPackedField (int shift, int width, juce::uint64 value)
    {
        const size_t offset = streamInfo + 10;
        const juce::uint64 mask = ((juce::uint64 (1) << width) - 1) << shift;
        writeBits64 (offset, (readBits64 (offset) & ~mask) | ((value << shift) & mask));
    }

    void setChannels (unsigned channels) { setPackedField (41, 3, channels - 1); }
    void setBitsPerSample (unsigned bits) { setPackedField (36, 5, bits - 1); }
    void setSampleRate (unsigned rate) { setPackedField (44, 20, rate); }
    void setTotalSamples (juce::uint64 total) { setPackedField (0, 36, total); }

    void setMaxBlockSize (unsigned size)
    {
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        data[streamInfo + 2] = (juce::uint8) (size >> 8);
        data[streamInfo + 3] = (juce::uint8) (size & 0xff);
    }

    void flipByte (size_t offset) { static_cast<juce::uint8*> (bytes.getData())[offset] ^= 0x5a; }
    void cut (size_t size) { bytes.setSize (size); }
    size_t frameMiddle (size_t frame) const { return (frameStarts[frame] + frameStarts[frame + 1]) / 2; }

    bool save (const juce::File& file) const { return file.replaceWithData (bytes.getData(), bytes.getSize()); }
};

inline FlacImage makeFlacImage (const juce::File& file, double rate, const Channels& channels, int bits)
{
    juce::FlacAudioFormat flac;
    writeAudioFile (file, flac, rate, channels, bits);

    FlacImage image;
    file.loadFileAsData (image.bytes);

    // libFLAC decodes the file from memory and tells where each frame ends.
    struct Finder
    {
        juce::MemoryInputStream stream;
        std::vector<size_t>& starts;

        static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* finder)
        {
            *bytes = (size_t) static_cast<Finder*> (finder)->stream.read (buffer, (int) *bytes);
            return *bytes > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
        }

        static FLAC__StreamDecoderTellStatus tell (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* finder)
        {
            *offset = (FLAC__uint64) static_cast<Finder*> (finder)->stream.getPosition();
            return FLAC__STREAM_DECODER_TELL_STATUS_OK;
        }

        static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder* decoder, const FLAC__Frame*,
                                                     const FLAC__int32* const[], void* finder)
        {
            FLAC__uint64 end = 0;
            FLAC__stream_decoder_get_decode_position (decoder, &end);
            static_cast<Finder*> (finder)->starts.push_back ((size_t) end);
            return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
        }

        static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}
    };

    Finder finder { juce::MemoryInputStream (image.bytes, false), image.frameStarts };
    auto* decoder = FLAC__stream_decoder_new();
    FLAC__stream_decoder_init_stream (decoder, Finder::read, nullptr, Finder::tell, nullptr, nullptr, Finder::write,
                                      nullptr, Finder::error, &finder);
    FLAC__stream_decoder_process_until_end_of_metadata (decoder);
    FLAC__uint64 firstFrame = 0;
    FLAC__stream_decoder_get_decode_position (decoder, &firstFrame);
    image.frameStarts.push_back ((size_t) firstFrame);
    FLAC__stream_decoder_process_until_end_of_stream (decoder);
    FLAC__stream_decoder_delete (decoder);
    return image;
}

// What reading a file as the export does (blocks of 512 samples, both channels) came to.
struct ReadOutcome
{
    bool opened = false;
    bool readToEnd = false;
    juce::String reason;                // why it was refused or stopped, as the reader says
    juce::int64 length = 0;             // samples the reader announced
    juce::AudioBuffer<float> samples;   // the first two channels of what was read, when asked for
};

inline std::unique_ptr<juce::AudioFormatReader> openWithTheApplicationsFormats (const juce::File& file, juce::String& reason)
{
    juce::AudioFormatManager manager;
    registerAudioFileFormats (manager);
    return kestrovan::openAudioFile (manager, file, reason);
}

// Opens `file` through the application's registered formats and reads it to its end, or to
// `maxSamples` (a damaged header may announce hours of silence).
inline ReadOutcome readAsTheExportDoes (const juce::File& file, juce::int64 maxSamples, bool keepSamples = false)
{
    ReadOutcome outcome;
    const auto reader = openWithTheApplicationsFormats (file, outcome.reason);

    if (reader == nullptr)
        return outcome;

    outcome.opened = true;
    outcome.length = reader->lengthInSamples;
    const auto toRead = std::min (reader->lengthInSamples, maxSamples);
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> block (2, blockSize);

    for (juce::int64 pos = 0; pos < toRead; pos += blockSize)
    {
        const int n = (int) std::min<juce::int64> (toRead - pos, blockSize);

        if (! reader->read (&block, 0, n, pos, true, true))
        {
            outcome.reason = getReadFailure (*reader);
            return outcome;
        }

        if (keepSamples)
        {
            // Grown as it is read: a damaged header may announce far more than the file holds.
            outcome.samples.setSize (2, (int) (pos + n), true, false, true);

            for (int c = 0; c < 2; ++c)
                outcome.samples.copyFrom (c, (int) pos, block, c, 0, n);
        }
    }

    outcome.readToEnd = true;
    return outcome;
}
// Opens `file` afresh and reads blocks of 512 samples at `numReads` random places within its
// first `maxSamples`, as the player does when the user seeks or a loop starts over; hands each
// block to `check` with its position and whether it read.
inline void readAsThePlayerSeeks (const juce::File& file, juce::Random& random, int numReads, juce::int64 maxSamples,
                                  const std::function<void (juce::int64, bool, const juce::AudioBuffer<float>&)>& check = {})
{
    juce::String reason;
    const auto reader = openWithTheApplicationsFormats (file, reason);

    if (reader == nullptr)
        return;

    const auto range = std::min (reader->lengthInSamples, maxSamples);
    juce::AudioBuffer<float> block (2, 512);

    for (int i = 0; i < numReads; ++i)
    {
        const auto position = (juce::int64) (random.nextDouble() * (double) range);
        const bool read = reader->read (&block, 0, block.getNumSamples(), position, true, true);

        if (check)
            check (position, read, block);
    }
}
} // namespace kestrovan::test
