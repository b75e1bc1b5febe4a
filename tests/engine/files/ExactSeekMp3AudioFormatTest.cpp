// MP3 files read as the player reads them: straight on for a while, then from another place, as
// after a seek or when a loop starts over.
#include "DamagedFileFixtures.h"
#include "Mp3FileFixture.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
constexpr int blockSize = 512;

// Reads `reader` from `from` up to `to` in blocks; false when a read fails.
bool readRange (juce::AudioFormatReader& reader, juce::int64 from, juce::int64 to, juce::AudioBuffer<float>* into = nullptr)
{
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto pos = from; pos < to; pos += blockSize)
    {
        const int n = (int) std::min<juce::int64> (blockSize, to - pos);

        if (! reader.read (&block, 0, n, pos, true, true))
            return false;

        if (into != nullptr)
            for (int c = 0; c < 2; ++c)
                into->copyFrom (c, (int) pos, block, c, 0, n);
    }

    return true;
}
} // namespace

// Wherever a read jumps to, after however much was read before, it gives exactly what reading
// the file straight through gives there, on to the end of the file.
TEST (ExactSeekMp3AudioFormat, AJumpLandsExactlyAndReadsOnToTheEnd)
{
    test::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("take.mp3");
    ASSERT_TRUE (test::writeMp3File (file, 44100, test::tones (44100.0, 2, 66150)));

    juce::String reason;
    auto straight = test::openWithTheApplicationsFormats (file, reason);
    ASSERT_NE (straight, nullptr);
    const auto length = straight->lengthInSamples;
    juce::AudioBuffer<float> whole (2, (int) length);
    ASSERT_TRUE (readRange (*straight, 0, length, &whole));

    const struct { juce::int64 readBefore; juce::int64 target; } cases[] = {
        { 0, 40000 },              // a reader that has not read yet
        { 32768, 10000 },          // back
        { 32768, 60000 },          // ahead, close to the end
        { 5000, length - 2000 },   // a few frames in, then to the last frames
        { length, 3000 },          // from the end of the file back to its start
        { length, 30000 },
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
                if (jumped.getSample (ch, (int) s) != whole.getSample (ch, (int) s))
                    firstDifference = s;

        EXPECT_EQ (firstDifference, -1) << "the first sample that differs from reading straight through";
    }
}
} // namespace kestrovan
