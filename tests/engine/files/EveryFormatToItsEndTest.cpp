// Every format the application opens, in a file written by its real encoder, played to its end,
// from a seek close to its end and exported to its end. The player's read-ahead reaches past the
// end of a file that does not loop; what lies there is silence, never a damaged file.
#include "engine/files/FilePlayer.h"
#include "engine/files/OfflineRenderer.h"
#include "engine/processor/KestrovanAudioProcessor.h"

#include "DamagedFileFixtures.h"
#include "Mp3FileFixture.h"
#include "OfflineRendererFixtures.h"
#include "PlayerRig.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace kestrovan
{
namespace
{
using test::PlayerRig;

// Longer than the player's read-ahead of 32768 samples, so the end is met while the file plays,
// as it is in the application, and not in the first fill.
constexpr double fileSeconds = 1.5;

struct Format
{
    const char* name;
    double rate;
    std::function<bool (const juce::File&, double rate, const test::Channels&)> write;
};

bool writeWith (juce::AudioFormat&& format, const juce::File& file, double rate, const test::Channels& channels, int bits)
{
    test::writeAudioFile (file, format, rate, channels, bits);
    return file.getSize() > 0;
}

const Format formats[] = {
    { "take.wav", 48000.0, [] (auto& f, double r, auto& c) { return writeWith (juce::WavAudioFormat(), f, r, c, 24); } },
    { "take.aiff", 44100.0, [] (auto& f, double r, auto& c) { return writeWith (juce::AiffAudioFormat(), f, r, c, 16); } },
    { "take.flac", 44100.0, [] (auto& f, double r, auto& c) { return writeWith (juce::FlacAudioFormat(), f, r, c, 16); } },
    { "take.ogg", 44100.0, [] (auto& f, double r, auto& c) { return writeWith (juce::OggVorbisAudioFormat(), f, r, c, 16); } },
    { "take.opus", 48000.0, [] (auto& f, double, auto& c) { return test::writeOpusFile (f, c); } },
    { "take.mp3", 44100.0, [] (auto& f, double r, auto& c) { return test::writeMp3File (f, (int) r, c); } },
};

juce::File makeSource (const juce::File& folder, const Format& format)
{
    auto file = folder.getChildFile (format.name);
    const auto channels = test::tones (format.rate, 2, (int) (format.rate * fileSeconds));
    return format.write (file, format.rate, channels) ? file : juce::File();
}

// Renders as a device does while the message loop runs, so a failed read stops the player as it
// does in the application; `blocks` at most.
void renderWithMessages (PlayerRig& rig, int blocks, const std::function<bool()>& until)
{
    for (int i = 0; i < blocks && ! until(); ++i)
    {
        rig.renderBlock();
        test::runPendingMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

// What the export should write: the whole source as the application reads it, run through a
// fresh processor at the source's rate in blocks of 512 samples.
juce::AudioBuffer<float> processedSource (const juce::File& source)
{
    auto samples = test::readAudioFile (source);
    auto reader = test::openAudioFile (source);
    KestrovanAudioProcessor processor (false);
    test::setParameter (processor, "bypass", 0.0f);
    processor.prepareToPlay (reader->sampleRate, 512);
    juce::MidiBuffer midi;

    for (int pos = 0; pos < samples.getNumSamples(); pos += 512)
    {
        juce::AudioBuffer<float> block (samples.getArrayOfWritePointers(), 2, pos, std::min (512, samples.getNumSamples() - pos));
        processor.processBlock (block, midi);
    }

    return samples;
}
} // namespace

TEST (EveryFormat, PlaysToItsEndAndExportsToItsEnd)
{
    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.name);
        PlayerRig rig;
        const auto source = makeSource (rig.temp.folder, format);
        ASSERT_TRUE (source.existsAsFile());

        juce::String error;
        ASSERT_TRUE (rig.player.loadFile (source, &error)) << error;
        rig.player.setLooping (false);
        rig.player.play();
        renderWithMessages (rig, 2000, [&] { return ! rig.player.isPlaying(); });

        EXPECT_FALSE (rig.player.hasReadError()) << rig.player.getReadError();
        EXPECT_FALSE (rig.player.isPlaying());
        EXPECT_GE (rig.player.getPosition(), rig.player.getLengthInSeconds() - 0.01) << "stopped at the end";

        rig.player.play();
        EXPECT_TRUE (rig.player.isPlaying());
        EXPECT_EQ (rig.player.getPosition(), 0.0) << "starts again from the beginning";
        EXPECT_TRUE (rig.renderUntilSound());

        test::ExportRig exportRig;
        const auto destination = exportRig.temp.folder.getChildFile ("export.wav");
        const auto result = exportRig.render ({ source, destination, {} });
        EXPECT_TRUE (result.success) << result.message;

        const auto sourceReader = test::openAudioFile (source);
        const auto exportedReader = test::openAudioFile (destination);
        ASSERT_NE (exportedReader, nullptr);
        EXPECT_EQ (exportedReader->lengthInSamples, sourceReader->lengthInSamples);
        EXPECT_EQ (exportedReader->sampleRate, sourceReader->sampleRate);

        const auto expected = processedSource (source);
        const auto exported = test::readAudioFile (destination);
        ASSERT_EQ (exported.getNumSamples(), expected.getNumSamples());
        EXPECT_GT (expected.getMagnitude (0, 0, expected.getNumSamples()), 0.01f);

        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < expected.getNumSamples(); ++s)
                ASSERT_NEAR (exported.getSample (c, s), expected.getSample (c, s), 1.0e-6f) << c << " " << s;
    }
}

// A seek close to the end of the file while it plays, after the player has read a good part of
// it: without looping it plays on to the end and stops there; with looping it wraps to the start
// and plays on.
TEST (EveryFormat, ASeekCloseToTheEndPlaysOnWithAndWithoutLooping)
{
    for (const auto& format : formats)
    {
        for (const bool looping : { false, true })
        {
            SCOPED_TRACE (juce::String (format.name) + (looping ? " looping" : " not looping"));
            PlayerRig rig;
            const auto source = makeSource (rig.temp.folder, format);
            ASSERT_TRUE (rig.player.loadFile (source));
            rig.player.setLooping (looping);
            rig.player.play();
            ASSERT_TRUE (rig.renderUntilSound());

            const double length = rig.player.getLengthInSeconds();
            rig.player.setPosition (length - 0.05);
            bool wrapped = false;
            double last = rig.player.getPosition();

            renderWithMessages (rig, 2000, [&]
            {
                wrapped = wrapped || rig.player.getPosition() < last;
                last = rig.player.getPosition();
                return rig.player.hasReadError() || (looping ? wrapped : ! rig.player.isPlaying());
            });

            EXPECT_FALSE (rig.player.hasReadError()) << rig.player.getReadError();
            EXPECT_EQ (rig.player.isPlaying(), looping);

            if (looping)
            {
                EXPECT_TRUE (wrapped);
                EXPECT_TRUE (rig.renderUntilSound()) << "plays on from the start";
                EXPECT_LT (rig.player.getPosition(), 0.5);
            }
            else
            {
                EXPECT_GE (rig.player.getPosition(), length - 0.01) << "stopped at the end";
            }
        }
    }
}
} // namespace kestrovan
