// The player's reader source over a real WAV file whose samples count up, so every sample read
// tells which position it came from.
#include "engine/files/LoopingReaderSource.h"

#include "FilePlayerFixtures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
constexpr int fileLength = 100;

// Sample i of the file holds i / 1000: exact enough in 24 bits to name its position.
float valueAt (int position) { return (float) position / 1000.0f; }

std::unique_ptr<LoopingReaderSource> openRamp (const juce::File& folder, bool looping)
{
    test::Channels channels (1, std::vector<float> (fileLength));

    for (int i = 0; i < fileLength; ++i)
        channels[0][(size_t) i] = valueAt (i);

    auto file = folder.getChildFile ("ramp.wav");
    test::writeWav (file, 48000.0, channels);
    auto reader = test::openAudioFile (file);
    return reader == nullptr ? nullptr : std::make_unique<LoopingReaderSource> (std::move (reader), looping);
}
} // namespace

TEST (LoopingReaderSource, ReadsWrapToTheStartOnlyWhileLooping)
{
    const struct { bool looping; juce::int64 start; int numSamples; juce::int64 nextPosition; } cases[] = {
        { true, 90, 25, 15 },    // across the end
        { false, 90, 25, 115 },  // past the end: silence, and the position counts on
        { true, 250, 10, 60 },   // a position passes beyond the end after a few passes
        { true, 0, 250, 50 },    // a block longer than the file wraps as often as it needs
        { true, 40, 0, 40 },     // an empty block reads nothing
    };

    test::TemporaryFolder temp;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " + " + juce::String (c.numSamples) + (c.looping ? " looping" : ""));
        auto source = openRamp (temp.folder, c.looping);
        ASSERT_NE (source, nullptr);

        juce::AudioBuffer<float> buffer (1, c.numSamples + 2);
        buffer.clear();
        source->setNextReadPosition (c.start);
        source->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 1, c.numSamples));

        for (int i = 0; i < c.numSamples; ++i)
        {
            const auto position = c.start + i;
            const float expected = c.looping ? valueAt ((int) (position % fileLength))
                                             : (position < fileLength ? valueAt ((int) position) : 0.0f);
            ASSERT_NEAR (buffer.getSample (0, 1 + i), expected, 1e-6) << "sample " << i;
        }

        EXPECT_EQ (buffer.getSample (0, 0), 0.0f) << "nothing before the block";
        EXPECT_EQ (buffer.getSample (0, c.numSamples + 1), 0.0f) << "nothing after the block";
        EXPECT_EQ (source->getNextReadPosition(), c.nextPosition);
    }
}

// Looping switched off or on later changes how the same position is reported and read.
TEST (LoopingReaderSource, LoopingCanBeSwitchedAfterTheStart)
{
    test::TemporaryFolder temp;
    auto source = openRamp (temp.folder, true);
    ASSERT_NE (source, nullptr);
    EXPECT_TRUE (source->isLooping());
    EXPECT_EQ (source->getTotalLength(), fileLength);

    source->setNextReadPosition (230);
    EXPECT_EQ (source->getNextReadPosition(), 30);

    source->setLooping (false);
    EXPECT_FALSE (source->isLooping());
    EXPECT_EQ (source->getNextReadPosition(), 230);

    source->setLooping (true);
    juce::AudioBuffer<float> buffer (1, 4);
    source->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, 4));
    EXPECT_NEAR (buffer.getSample (0, 0), valueAt (30), 1e-6);
}

TEST (LoopingReaderSource, AFileOfNoSamplesNeverLoops)
{
    test::TemporaryFolder temp;
    auto file = temp.folder.getChildFile ("empty.wav");
    test::writeWav (file, 48000.0, test::Channels (1));
    auto reader = test::openAudioFile (file);
    ASSERT_NE (reader, nullptr);

    LoopingReaderSource source (std::move (reader), true);
    EXPECT_FALSE (source.isLooping());
    source.setLooping (true);
    EXPECT_FALSE (source.isLooping());

    juce::AudioBuffer<float> buffer (1, 64);
    buffer.clear();
    source.setNextReadPosition (10);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, 64));
    EXPECT_EQ (buffer.getMagnitude (0, 0, 64), 0.0f);
    EXPECT_EQ (source.getNextReadPosition(), 74);
}
} // namespace kestrovan
