// MP3 files as the application opens them: as long as what was encoded, and read as the player
// reads them: straight on for a while, then from another place, as after a seek or when a loop
// starts over.
#include "engine/files/Mpg123AudioFormat.h"

#include "DamagedFileFixtures.h"
#include "Mp3FileFixture.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
constexpr int mp3BlockSize = 512;

// Reads `reader` from `from` up to `to` in blocks; false when a read fails.
bool readRange (juce::AudioFormatReader& reader, juce::int64 from, juce::int64 to, juce::AudioBuffer<float>* into = nullptr)
{
    juce::AudioBuffer<float> block (2, mp3BlockSize);

    for (auto pos = from; pos < to; pos += mp3BlockSize)
    {
        const int n = (int) std::min<juce::int64> (mp3BlockSize, to - pos);

        if (! reader.read (&block, 0, n, pos, true, true))
            return false;

        if (into != nullptr)
            for (int c = 0; c < 2; ++c)
                into->copyFrom (c, (int) pos, block, c, 0, n);
    }

    return true;
}

struct Encoding
{
    const char* name;
    int rate;
    int channels;
    int kbps;
    float jumpTolerance; // how far a sample read after a jump may lie from the same sample read straight
};

// The common case, and the smallest frames an encoder makes, whose data reaches furthest back into
// the frames before them. An MPEG-1 frame holds two granules, and after a jump the decoder comes to
// the very same state as reading straight through. MPEG-2 and 2.5 frames hold one, and a jump may
// start the decoder's filter banks at the other phase, which rounds the last bit of some samples
// otherwise: within 1e-6 (-120 dB) is the same sample, where one sample early or late differs by
// 1e-2 and more, as does a frame decoded without the frames its data draws on.
const Encoding encodings[] = {
    { "44.1 kHz stereo at 128 kbit/s", 44100, 2, 128, 0.0f },
    { "8 kHz mono at 8 kbit/s", 8000, 1, 8, 1.0e-6f },
};

// 1.5 s of tones, encoded as `encoding` says into a temporary folder; `source` is empty when the
// encoder failed.
struct Take
{
    explicit Take (const Encoding& encoding)
        : source (test::tones (encoding.rate, encoding.channels, encoding.rate * 3 / 2))
    {
        if (! test::writeMp3File (file, encoding.rate, source, encoding.kbps))
            source.clear();
    }

    test::TemporaryFolder temp;
    juce::File file { temp.folder.getChildFile ("take.mp3") };
    test::Channels source;
};

// Counts the bytes read through it, so a test sees whether a read went to the file at all.
class CountingStream : public juce::InputStream
{
public:
    explicit CountingStream (juce::MemoryBlock data) : source (std::move (data), true) {}

    juce::int64 getTotalLength() override { return source.getTotalLength(); }
    bool isExhausted() override { return source.isExhausted(); }
    juce::int64 getPosition() override { return source.getPosition(); }
    bool setPosition (juce::int64 position) override { return source.setPosition (position); }

    int read (void* buffer, int bytes) override
    {
        const int got = source.read (buffer, bytes);
        bytesRead += std::max (got, 0);
        return got;
    }

    juce::int64 bytesRead = 0;

private:
    juce::MemoryInputStream source;
};
} // namespace

// The encoder's delay and padding, which its tag gives, are cut off: the file reads as long as its
// source, with the source's first sample first, so a take exported from an MP3 file keeps its
// length and timing.
TEST (Mpg123AudioFormat, AFileReadsAsLongAsItWasEncodedFromItsFirstSample)
{
    const Take take (encodings[0]);
    const auto& source = take.source;
    ASSERT_FALSE (source.empty());

    juce::String reason;
    auto reader = test::openWithTheApplicationsFormats (take.file, reason);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);
    ASSERT_EQ (reader->lengthInSamples, (juce::int64) source[0].size());

    juce::AudioBuffer<float> decoded (2, (int) reader->lengthInSamples);
    ASSERT_TRUE (readRange (*reader, 0, reader->lengthInSamples, &decoded));

    // The decoded tones lie closest to their source where no sample is shifted; a delay left in
    // or cut twice shifts them by hundreds of samples.
    const auto errorAt = [&] (int shift)
    {
        double error = 0.0;

        for (int c = 0; c < 2; ++c)
            for (int i = 1200; i < (int) source[0].size() - 1200; ++i)
                error += std::pow ((double) decoded.getSample (c, i + shift) - source[(size_t) c][(size_t) i], 2.0);

        return error;
    };

    const double aligned = errorAt (0);

    for (int shift = -1152; shift <= 1152; ++shift)
        if (shift != 0)
            ASSERT_LT (aligned, errorAt (shift)) << "shifted by " << shift;
}

// Wherever a read jumps to, after however much was read before, it gives what reading the file
// straight through gives there, on to the end of the file.
TEST (Mpg123AudioFormat, AJumpLandsExactlyAndReadsOnToTheEnd)
{
    for (const auto& encoding : encodings)
    {
        SCOPED_TRACE (encoding.name);
        const Take take (encoding);
        const auto& file = take.file;
        ASSERT_FALSE (take.source.empty());

        juce::String reason;
        auto straight = test::openWithTheApplicationsFormats (file, reason);
        ASSERT_NE (straight, nullptr);
        const auto length = straight->lengthInSamples;
        juce::AudioBuffer<float> whole (2, (int) length);
        ASSERT_TRUE (readRange (*straight, 0, length, &whole));

        const struct { juce::int64 readBefore; juce::int64 target; } cases[] = {
            { 0, length * 3 / 5 },          // a reader that has not read yet
            { length / 2, length / 7 },     // back
            { length / 2, length * 9 / 10 },// ahead, close to the end
            { 5000, length - 2000 },        // a few frames in, then to the last frames
            { length, 3000 },               // from the end of the file back to its start
            { length, length / 2 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.readBefore) + " read, then from " + juce::String (c.target));
            auto reader = test::openWithTheApplicationsFormats (file, reason);
            ASSERT_NE (reader, nullptr);
            ASSERT_TRUE (readRange (*reader, 0, c.readBefore));

            juce::AudioBuffer<float> jumped (2, (int) length);
            jumped.clear();
            EXPECT_TRUE (readRange (*reader, c.target, length, &jumped)) << "reads on to the end";

            juce::int64 firstDifference = -1;

            for (auto s = c.target; s < length && firstDifference < 0; ++s)
                for (int ch = 0; ch < 2; ++ch)
                    if (std::abs (jumped.getSample (ch, (int) s) - whole.getSample (ch, (int) s)) > encoding.jumpTolerance)
                        firstDifference = s;

            EXPECT_EQ (firstDifference, -1) << "the first sample that differs from reading straight through";
        }
    }
}

// A damaged tag that announces days of audio: the reader counts the frames that are there, and a
// read past them is silence at once, without reading the file again.
TEST (Mpg123AudioFormat, ATagThatClaimsDaysReadsNoFurtherThanTheFramesThatAreThere)
{
    const Take take (encodings[0]);
    const auto& source = take.source;
    ASSERT_FALSE (source.empty());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (take.file.loadFileAsData (bytes));
    auto* data = static_cast<juce::uint8*> (bytes.getData());

    // A stereo MPEG-1 frame: 4 bytes of header and 32 of side information, then "Info", its flags
    // and the number of frames, big-endian: 0x7fffffff frames of 1152 samples are 650 days.
    ASSERT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (data) + 36, 4), "Info");
    data[44] = 0x7f;
    data[45] = data[46] = data[47] = 0xff;

    auto* stream = new CountingStream (bytes);
    std::unique_ptr<juce::AudioFormatReader> reader (Mpg123AudioFormat().createReaderFor (stream, true));
    ASSERT_NE (reader, nullptr);
    EXPECT_GE (reader->lengthInSamples, (juce::int64) source[0].size());
    EXPECT_LT (reader->lengthInSamples, (juce::int64) source[0].size() + 2 * 1152) << "the frames that are there";

    juce::AudioBuffer<float> block (2, 4096);
    ASSERT_TRUE (reader->read (&block, 0, 4096, 0, true, true));
    ASSERT_GT (block.getMagnitude (0, 4096), 0.01f);

    for (const juce::int64 position : { reader->lengthInSamples, (juce::int64) 44100 * 3600, (juce::int64) 44100 * 86400 * 4 })
    {
        SCOPED_TRACE (position);
        const auto before = stream->bytesRead;
        EXPECT_TRUE (reader->read (&block, 0, 4096, position, true, true));
        EXPECT_EQ (block.getMagnitude (0, 4096), 0.0f);
        EXPECT_EQ (stream->bytesRead, before) << "the file is not read again";
    }
}
} // namespace kestrovan
