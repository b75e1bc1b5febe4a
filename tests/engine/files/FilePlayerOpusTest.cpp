// Opus files, made at test time with libopus and libogg, read through libopusfile.
#include "engine/files/FilePlayer.h"
#include "engine/files/OpusAudioFormat.h"

#include "FilePlayerFixtures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrovan
{
namespace
{
constexpr int opusFrames = 48000 + 1234; // not a whole number of packets

const std::vector<float> tone = test::sine (48000.0, 440.0, -12.0f, opusFrames);

juce::File makeOpusFile (const juce::File& folder, int numChannels)
{
    test::Channels channels ((size_t) numChannels, tone);

    for (size_t c = 1; c < channels.size(); ++c)
        for (auto& s : channels[c])
            s *= 0.5f;

    auto file = folder.getChildFile ("voice.opus");
    EXPECT_TRUE (test::writeOpusFile (file, channels));
    return file;
}

double rms (const float* data, int numSamples)
{
    double sum = 0.0;

    for (int i = 0; i < numSamples; ++i)
        sum += (double) data[i] * data[i];

    return std::sqrt (sum / std::max (1, numSamples));
}
} // namespace

TEST (OpusAudioFormat, ReadsTheExactLengthChannelsAndLevel)
{
    test::TemporaryFolder temp;

    for (int numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        auto reader = test::openAudioFile (makeOpusFile (temp.folder, numChannels));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getFormatName(), "Opus file");
        EXPECT_EQ (reader->sampleRate, 48000.0);
        EXPECT_EQ (reader->lengthInSamples, opusFrames);
        EXPECT_EQ ((int) reader->numChannels, numChannels);

        juce::AudioBuffer<float> all (numChannels, opusFrames);
        ASSERT_TRUE (reader->read (&all, 0, opusFrames, 0, true, true));

        // A sine of -12 dB power has an RMS of 0.251; the lossy codec keeps it within 1 dB.
        const double expected = std::sqrt (std::pow (10.0, -1.2));

        for (int c = 0; c < numChannels; ++c)
            EXPECT_NEAR (juce::Decibels::gainToDecibels (rms (all.getReadPointer (c, 4800), 40000) / (expected * (c == 0 ? 1.0 : 0.5))),
                         0.0, 1.0);

        // Reading a piece on its own (a seek) lands on the right samples: it matches the
        // original tone better than the tone one sample earlier or later. (The decoder needs a
        // while after a seek to reach the level it has when reading straight through.)
        juce::AudioBuffer<float> piece (numChannels, 3000);
        ASSERT_TRUE (reader->read (&piece, 0, 3000, 30001, true, true));

        auto mismatch = [&] (int shift)
        {
            double sum = 0.0;

            for (int s = 100; s < 2900; ++s)
                sum += std::pow (piece.getSample (0, s) - tone[(size_t) (30001 + s + shift)], 2.0);

            return sum;
        };

        for (int shift : { -1, 1 })
            EXPECT_LT (mismatch (0) * 1.5, mismatch (shift)) << shift;

        // Past the end the reader gives silence.
        juce::AudioBuffer<float> tail (numChannels, 1000);
        ASSERT_TRUE (reader->read (&tail, 0, 1000, opusFrames - 200, true, true));
        EXPECT_EQ (tail.getMagnitude (0, 200, 800), 0.0f);
    }
}

TEST (OpusAudioFormat, RefusesWhatIsNotOpus)
{
    test::TemporaryFolder temp;
    auto fake = temp.folder.getChildFile ("fake.opus");
    fake.replaceWithText ("OggS but not really");
    EXPECT_EQ (test::openAudioFile (fake), nullptr);

    // A Vorbis file under the Opus name is not an Opus stream either.
    auto vorbis = temp.folder.getChildFile ("vorbis.opus");
    juce::OggVorbisAudioFormat ogg;
    test::writeAudioFile (vorbis, ogg, 48000.0, test::constantChannels (2, 4800, 0.1f), 16);
    ASSERT_GT (vorbis.getSize(), 0);
    EXPECT_EQ (test::openAudioFile (vorbis), nullptr);
}

TEST (FilePlayer, OpensAndPlaysAnOpusFile)
{
    test::TemporaryFolder temp;
    FilePlayer player;
    player.prepareToPlay (512, 44100.0);

    juce::String error;
    ASSERT_TRUE (player.loadFile (makeOpusFile (temp.folder, 2), &error)) << error;
    EXPECT_NEAR (player.getLengthInSeconds(), opusFrames / 48000.0, 1e-4);
    EXPECT_TRUE (player.getFormatManager().getWildcardForAllFormats().contains ("*.opus"));
}
} // namespace kestrovan
