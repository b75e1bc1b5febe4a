// A seeded damage loop over one small file of every format the application opens: each damaged
// copy is opened through the registered formats, read to its end as the export reads it and read
// at random places as the player reads when the user seeks. The test passes when nothing crashes,
// hangs or trips the sanitizers; a FLAC file that cannot be read always says why.
#include "DamagedFileFixtures.h"
#include "Mp3FileFixture.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kestrovan
{
namespace
{
constexpr int variantsPerFile = 40;
constexpr int seed = 17;

struct SourceFile
{
    const char* name;
    std::function<bool (const juce::File&)> write;
};

// A quarter of a second written with one of the framework's writers.
bool writeWith (juce::AudioFormat&& format, const juce::File& file, double rate, int channels, int bits)
{
    test::writeAudioFile (file, format, rate, test::tones (rate, channels, (int) rate / 4), bits);
    return file.getSize() > 0;
}

const SourceFile sources[] = {
    { "pcm16.wav", [] (const juce::File& f) { return writeWith (juce::WavAudioFormat(), f, 44100.0, 2, 16); } },
    { "pcm24.wav", [] (const juce::File& f) { return writeWith (juce::WavAudioFormat(), f, 48000.0, 1, 24); } },
    { "float32.wav", [] (const juce::File& f) { return writeWith (juce::WavAudioFormat(), f, 48000.0, 2, 32); } },
    { "pcm16.aiff", [] (const juce::File& f) { return writeWith (juce::AiffAudioFormat(), f, 44100.0, 2, 16); } },
    { "pcm16.flac", [] (const juce::File& f) { return writeWith (juce::FlacAudioFormat(), f, 44100.0, 2, 16); } },
    { "vorbis.ogg", [] (const juce::File& f) { return writeWith (juce::OggVorbisAudioFormat(), f, 44100.0, 2, 16); } },
    { "lame.mp3", [] (const juce::File& f) { return test::writeMp3File (f, 44100, test::tones (44100.0, 2, 11025)); } },
    { "opus.opus", [] (const juce::File& f) { return test::writeOpusFile (f, test::tones (48000.0, 2, 12000)); } },
};

juce::uint8* bytesOf (juce::MemoryBlock& block) { return static_cast<juce::uint8*> (block.getData()); }

// One damage a disk or a download could do, chosen and placed by `random`; returns what it did.
juce::String damage (juce::MemoryBlock& bytes, juce::Random& random)
{
    const int size = (int) bytes.getSize();
    const int headerSize = std::min (size, 256);

    switch (random.nextInt (5))
    {
        case 0:
        {
            for (int n = 1 + random.nextInt (4); --n >= 0;)
                bytesOf (bytes)[random.nextInt (headerSize)] ^= (juce::uint8) (1 + random.nextInt (255));

            return "header bytes flipped";
        }

        case 1:
        {
            for (int n = 1 + random.nextInt (8); --n >= 0;)
                bytesOf (bytes)[random.nextInt (size)] ^= (juce::uint8) (1 + random.nextInt (255));

            return "body bytes flipped";
        }

        case 2:
        {
            const int newSize = random.nextInt (size);
            bytes.setSize ((size_t) newSize);
            return "cut at " + juce::String (newSize);
        }

        case 3:
        {
            const juce::uint32 extremes[] = { 0, 1, 0x7fffffff, 0xffffffff };
            const auto value = extremes[random.nextInt (4)];
            const int offset = random.nextInt (headerSize - 4);
            const bool bigEndian = random.nextBool();

            for (int i = 0; i < 4; ++i)
                bytesOf (bytes)[offset + i] = (juce::uint8) (value >> (8 * (bigEndian ? 3 - i : i)));

            return juce::String::toHexString ((juce::int64) value) + " written at " + juce::String (offset);
        }

        default:
        {
            // A run of bytes moved elsewhere, as a chunk in another place or a misplaced block.
            const int from = random.nextInt (size);
            const int length = 1 + random.nextInt (std::min (512, size - from));
            juce::MemoryBlock run (bytesOf (bytes) + from, (size_t) length);
            bytes.removeSection ((size_t) from, (size_t) length);
            const int to = random.nextInt ((int) bytes.getSize() + 1);
            bytes.insert (run.getData(), run.getSize(), (size_t) to);
            return juce::String (length) + " bytes moved from " + juce::String (from) + " to " + juce::String (to);
        }
    }
}
} // namespace

TEST (DamagedAudioFiles, EveryFormatRefusesOrReadsItsDamagedCopies)
{
    test::TemporaryFolder temp;
    juce::Random random (seed);

    for (const auto& source : sources)
    {
        SCOPED_TRACE (source.name);
        const auto original = temp.folder.getChildFile (source.name);
        ASSERT_TRUE (source.write (original));

        // The undamaged file reads whole, so the loop damages a file that was good.
        const auto whole = test::readAsTheExportDoes (original, std::numeric_limits<juce::int64>::max());
        ASSERT_TRUE (whole.readToEnd) << whole.reason;
        ASSERT_GT (whole.length, 0);

        juce::MemoryBlock good;
        ASSERT_TRUE (original.loadFileAsData (good));
        const auto copy = temp.folder.getChildFile (juce::String ("damaged ") + source.name);

        for (int variant = 0; variant < variantsPerFile; ++variant)
        {
            auto bytes = good;
            const auto what = damage (bytes, random);
            SCOPED_TRACE ("variant " + juce::String (variant) + ": " + what);
            ASSERT_TRUE (copy.replaceWithData (bytes.getData(), bytes.getSize()));

            // A damaged header may announce hours of silence; four times the real length is plenty.
            const auto outcome = test::readAsTheExportDoes (copy, whole.length * 4);

            if (copy.hasFileExtension ("flac") && ! outcome.readToEnd)
                EXPECT_TRUE (outcome.reason.isNotEmpty());

            test::readAsThePlayerSeeks (copy, random, 8, whole.length * 4);
        }
    }
}

// A WAV header whose channel count reads 65535: the framework's reader takes it for 2^32 - 1 and
// then for a negative count, and reads before its list of channels. The file is refused, with its
// reason, and never read.
TEST (DamagedAudioFiles, AWavFileAnnouncingImpossiblyManyChannelsIsRefused)
{
    test::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("channels.wav");
    ASSERT_TRUE (writeWith (juce::WavAudioFormat(), file, 48000.0, 2, 32));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto fmt = std::string_view ((const char*) bytes.getData(), bytes.getSize()).find ("fmt ");
    ASSERT_NE (fmt, std::string_view::npos);
    bytesOf (bytes)[fmt + 10] = 0xff; // the chunk's channel count, after its id, size and format tag
    bytesOf (bytes)[fmt + 11] = 0xff;
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    juce::String reason;
    EXPECT_EQ (test::openWithTheApplicationsFormats (file, reason), nullptr);
    EXPECT_TRUE (reason.contains ("channels")) << reason;

    juce::Random random (seed);
    test::readAsThePlayerSeeks (file, random, 8, 48000);
}
} // namespace kestrovan
