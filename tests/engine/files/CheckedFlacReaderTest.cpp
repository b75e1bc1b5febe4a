// FLAC files as the recorder writes them, whole and damaged: every damaged one is refused or read
// to its end, never read past the reader's buffers.
#include "engine/files/AudioFileFormats.h"
#include "engine/files/CheckedFlacAudioFormat.h"

#include "DamagedFileFixtures.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
using test::FlacImage;
using test::ReadOutcome;

constexpr double rate = 44100.0;
constexpr int flacBlockSize = 4096;   // the framework's writer at its fastest level
// 9 × 4096 = 36864, so the tenth and last block holds 3136 frames; the damage test asserts the
// stereo image has exactly ten frames.
constexpr int numFrames = 40000; // nine whole blocks and a shorter last one
// Passed as the read limit, so std::min in readAsTheExportDoes always keeps the length the reader
// announces.
constexpr juce::int64 noLimit = std::numeric_limits<juce::int64>::max();

// The damage table compares these with EXPECT_EQ against the reason the reader or openAudioFile
// gives, so any change to the reader's wording must be made here as well.
const juce::String mismatch = "a frame does not match the stream header";
const juce::String damaged = "its data is damaged";
const juce::String endsEarly = "it ends before its announced length";
const juce::String badHeader = "its stream header is damaged";
const juce::String notFlac = "it is not a FLAC stream, or its stream header is damaged";

// Overwrites `file` with the image's bytes before each read, so one file on disk serves every case
// in turn.
ReadOutcome readImage (const FlacImage& image, const juce::File& file, bool keepSamples = false)
{
    image.save (file);
    return test::readAsTheExportDoes (file, noLimit, keepSamples);
}

// Compares only the first two channels, the ones ReadOutcome keeps; both buffers must hold at
// least numSamples samples.
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int numSamples)
{
    float difference = 0.0f;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            difference = std::max (difference, std::abs (a.getSample (c, i) - b.getSample (c, i)));

    return difference;
}
} // namespace

// canHandleFile goes by the extension, so the path need not exist. Exactly one registered format
// may claim FLAC files, and it must be the checked one, so no FLAC file reaches the framework's
// own reader.
TEST (CheckedFlacReader, TheApplicationReadsFlacWithTheCheckedFormat)
{
    juce::AudioFormatManager manager;
    registerAudioFileFormats (manager);
    int flacFormats = 0;

    for (auto* format : manager)
        if (format->canHandleFile (juce::File ("/take.flac")))
        {
            ++flacFormats;
            EXPECT_NE (dynamic_cast<CheckedFlacAudioFormat*> (format), nullptr) << format->getFormatName();
        }

    EXPECT_EQ (flacFormats, 1);
}

// Sequential and random-access reads give the samples that were written, for every layout the
// recorder or a user's file may have, whether or not the header gives the length.
TEST (CheckedFlacReader, ReadsEveryLayoutExactlyFromAnyPosition)
{
    // Mono, stereo and six channels at 16 and 24 bits; the last case also zeroes the header's
    // length.
    const struct { int channels; int bits; bool lengthInHeader; } cases[] = {
        { 1, 16, true }, { 2, 24, true }, { 6, 24, true }, { 2, 16, false },
    };

    test::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("take.flac");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels, " + juce::String (c.bits) + " bits");
        const auto source = test::tones (rate, c.channels, numFrames);
        auto image = test::makeFlacImage (file, rate, source, c.bits);

        // A length of zero in the header's 36-bit field means the length is not given; the read
        // below must still find all 40000 frames.
        if (! c.lengthInHeader)
            image.setTotalSamples (0);

        const auto whole = readImage (image, file, true);
        ASSERT_TRUE (whole.readToEnd) << whole.reason;
        ASSERT_EQ (whole.length, numFrames);

        // One quantisation step at the file's depth, e.g. 1/32768 at 16 bits, is the tolerance
        // against the float source.
        const float step = 1.0f / (float) (1 << (c.bits - 1));

        // Both buffer channels are checked: a mono file gives channel 0 in each, as std::min picks
        // it, and a six-channel file is checked on its first two only.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numFrames; ++i)
                ASSERT_NEAR (whole.samples.getSample (ch, i), source[(size_t) std::min (ch, c.channels - 1)][(size_t) i], step)
                    << "channel " << ch << ", sample " << i;

        // Reads that jump back and forth, as seeking and looping do, give the same samples.
        juce::AudioFormatManager manager;
        registerAudioFileFormats (manager);
        juce::String reason;
        const auto reader = openAudioFile (manager, file, reason);
        ASSERT_NE (reader, nullptr) << reason;
        // A seed per layout, e.g. 2 channels at 24 bits gives 224, so positions differ between
        // cases yet repeat between runs.
        juce::Random random (c.channels * 100 + c.bits);
        juce::AudioBuffer<float> span (2, 3000);

        for (int jump = 0; jump < 60; ++jump)
        {
            // Starts range from -100 to numFrames + 99, so some reads begin before the file or run
            // past its end; those samples must be zero.
            const int start = random.nextInt (numFrames + 200) - 100;
            // Lengths from 1 to 2999 always fit the 3000-sample span.
            const int length = 1 + random.nextInt (span.getNumSamples() - 1);
            span.clear();
            ASSERT_TRUE (reader->read (&span, 0, length, start, true, true)) << getReadFailure (*reader);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                {
                    const int at = start + i;
                    const float expected = at >= 0 && at < numFrames ? whole.samples.getSample (ch, at) : 0.0f;
                    // Exact equality: a read from any position must match the sequential read bit
                    // for bit, not just within a step.
                    ASSERT_EQ (span.getSample (ch, i), expected) << "read of " << length << " at " << start;
                }
        }
    }
}

// Each damage of the table is made to a FLAC file as the recorder writes it. Frames that disagree
// with the stream header are what drove the framework's reader out of its buffers: with fewer
// channels in the frames than in the header it read through pointers libFLAC never set.
TEST (CheckedFlacReader, DamagedFilesAreRefusedOrReadToTheirEnd)
{
    // Refused means opening fails; stopsPartWay means it opens but a read fails before the end;
    // readsToEnd means every read succeeds.
    enum class Expect { refused, stopsPartWay, readsToEnd };

    const struct
    {
        const char* damage;
        int channels;
        std::function<void (FlacImage&)> apply;
        Expect expect;
        juce::String reason;   // for the refused and stopped ones
        juce::int64 readLength; // for the ones read to their end
    } cases[] = {
        { "stereo announced as mono", 2, [] (FlacImage& f) { f.setChannels (1); }, Expect::refused, mismatch, 0 },
        { "mono announced as stereo", 1, [] (FlacImage& f) { f.setChannels (2); }, Expect::refused, mismatch, 0 },
        { "announced as eight channels", 2, [] (FlacImage& f) { f.setChannels (8); }, Expect::refused, mismatch, 0 },
        { "16 bits announced as 24", 2, [] (FlacImage& f) { f.setBitsPerSample (24); }, Expect::refused, mismatch, 0 },
        { "16 bits announced as 8", 2, [] (FlacImage& f) { f.setBitsPerSample (8); }, Expect::refused, mismatch, 0 },
        { "16 bits announced as 32", 1, [] (FlacImage& f) { f.setBitsPerSample (32); }, Expect::refused, mismatch, 0 },
        { "bits announced as 1", 2, [] (FlacImage& f) { f.setBitsPerSample (1); }, Expect::refused, badHeader, 0 },
        { "largest block announced as 16", 2, [] (FlacImage& f) { f.setMaxBlockSize (16); }, Expect::refused, mismatch, 0 },
        { "largest block announced as 0", 2, [] (FlacImage& f) { f.setMaxBlockSize (0); }, Expect::refused, badHeader, 0 },
        { "rate announced as 22050", 2, [] (FlacImage& f) { f.setSampleRate (22050); }, Expect::refused, mismatch, 0 },
        { "rate announced as 0", 2, [] (FlacImage& f) { f.setSampleRate (0); }, Expect::refused, badHeader, 0 },
        { "checksum of the audio damaged", 2, [] (FlacImage& f) { f.flipByte (FlacImage::streamInfo + 20); }, Expect::readsToEnd, {}, numFrames },
        { "length left out", 2, [] (FlacImage& f) { f.setTotalSamples (0); }, Expect::readsToEnd, {}, numFrames },
        { "length announced shorter", 2, [] (FlacImage& f) { f.setTotalSamples (15000); }, Expect::readsToEnd, {}, 15000 },
        { "length announced longer", 2, [] (FlacImage& f) { f.setTotalSamples (numFrames * 4); }, Expect::stopsPartWay, endsEarly, 0 },
        { "length announced as the most there can be", 1, [] (FlacImage& f) { f.setTotalSamples ((juce::uint64 (1) << 36) - 1); },
          Expect::stopsPartWay, endsEarly, 0 },
        { "first frame header damaged", 2, [] (FlacImage& f) { f.flipByte (f.frameStarts[0] + 2); }, Expect::refused, damaged, 0 },
        { "middle frame header damaged", 2, [] (FlacImage& f) { f.flipByte (f.frameStarts[5] + 3); }, Expect::stopsPartWay, damaged, 0 },
        { "middle frame audio damaged", 2, [] (FlacImage& f) { f.flipByte (f.frameMiddle (5)); }, Expect::stopsPartWay, damaged, 0 },
        { "cut inside the stream header", 2, [] (FlacImage& f) { f.cut (20); }, Expect::refused, notFlac, 0 },
        { "cut inside the first frame", 2, [] (FlacImage& f) { f.cut (f.frameMiddle (0)); }, Expect::refused, damaged, 0 },
        { "cut inside a middle frame", 2, [] (FlacImage& f) { f.cut (f.frameMiddle (5)); }, Expect::stopsPartWay, damaged, 0 },
        { "cut inside the last frame", 1, [] (FlacImage& f) { f.cut (f.frameMiddle (f.numFrames() - 1)); },
          Expect::stopsPartWay, damaged, 0 },
        { "cut between two frames", 2, [] (FlacImage& f) { f.cut (f.frameStarts[6]); }, Expect::stopsPartWay, endsEarly, 0 },
        { "length left out, cut after a frame", 2, [] (FlacImage& f) { f.setTotalSamples (0); f.cut (f.frameStarts[6]); },
          Expect::readsToEnd, {}, 6 * flacBlockSize },
        { "length left out, a middle frame damaged", 2, [] (FlacImage& f) { f.setTotalSamples (0); f.flipByte (f.frameMiddle (5)); },
          Expect::refused, damaged, 0 },
    };

    test::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("damaged.flac");
    const auto goodMono = test::makeFlacImage (temp.folder.getChildFile ("mono.flac"), rate, test::tones (rate, 1, numFrames), 16);
    const auto goodStereo = test::makeFlacImage (temp.folder.getChildFile ("stereo.flac"), rate, test::tones (rate, 2, numFrames), 16);
    // Ten frames make the indices used in the table, frameStarts[6] and frameMiddle(5), valid, and
    // fit 40000 frames in blocks of 4096.
    ASSERT_EQ (goodStereo.numFrames(), 10u);
    // The undamaged reading is the reference for every case that reads to its end, both the
    // sequential read and the seeks.
    const auto good = readImage (goodStereo, file, true);
    ASSERT_TRUE (good.readToEnd) << good.reason;
    // One generator for all cases, so each case's seek positions depend on the cases before it;
    // reordering the table moves them.
    juce::Random random (1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.damage);
        // A copy of the undamaged image, so no damage carries over into the next case.
        auto image = c.channels == 1 ? goodMono : goodStereo;
        c.apply (image);
        const auto outcome = readImage (image, file, true);

        switch (c.expect)
        {
            case Expect::refused:
                EXPECT_FALSE (outcome.opened);
                EXPECT_EQ (outcome.reason, c.reason);
                break;

            case Expect::stopsPartWay:
                EXPECT_TRUE (outcome.opened);
                EXPECT_FALSE (outcome.readToEnd);
                EXPECT_EQ (outcome.reason, c.reason);
                break;

            case Expect::readsToEnd:
                ASSERT_TRUE (outcome.readToEnd) << outcome.reason;
                ASSERT_EQ (outcome.length, c.readLength);
                // Damaged files that still read must give the undamaged samples exactly over
                // readLength, e.g. the first 15000 when the length is announced shorter.
                EXPECT_EQ (maxDifference (outcome.samples, good.samples, (int) c.readLength), 0.0f);
                break;
        }

        // Reads that start anywhere make libFLAC seek, which hands the frame over through another
        // path: the framework's reader followed pointers there that libFLAC never set.
        test::readAsThePlayerSeeks (file, random, 20, noLimit, [&] (juce::int64 position, bool read, const juce::AudioBuffer<float>& block)
        {
            // Refused and stopped files are still opened and read at random places, but no result
            // is checked: they pass as long as nothing crashes or trips the sanitizers.
            if (c.expect != Expect::readsToEnd)
                return;

            // An ASSERT in the lambda only leaves this call, so the failure is recorded and the
            // remaining seeks still run.
            ASSERT_TRUE (read) << "at " << position;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                {
                    const auto at = position + i;
                    // Positions are drawn below readLength, but a block may run past it: at 14800
                    // with a length of 15000, the first 200 samples are real and the other 312
                    // must be zero.
                    ASSERT_EQ (block.getSample (ch, i), at < c.readLength ? good.samples.getSample (ch, (int) at) : 0.0f) << "at " << at;
                }
        });
    }
}
} // namespace kestrovan
