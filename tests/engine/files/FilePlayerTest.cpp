// The file player with real files, its real read-ahead thread and the real transport.
#include "engine/files/FilePlayer.h"
#include "engine/processor/KestrovanAudioProcessor.h"

#include "FilePlayerFixtures.h"
#include "PlayerRig.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace kestrovan
{
using test::PlayerRig;
using test::makeFile;
using test::blockSize;

// Each failed load must leave the good 0.5 s file loaded, whether the error text is asked for or
// not. A folder is reported as not found, like a missing path. A default-constructed file gives
// the same message with an empty path.
TEST (FilePlayer, FailedLoadsGiveTheirReasonAndKeepThePreviousFile)
{
    PlayerRig rig;
    const auto good = makeFile (rig.temp.folder, "good.wav", 48000.0, 0.5);
    ASSERT_TRUE (rig.player.loadFile (good));

    const auto folder = rig.temp.folder.getChildFile ("folder.wav");
    folder.createDirectory();
    const auto text = rig.temp.folder.getChildFile ("notes.wav");
    text.replaceWithText ("these are words, not audio");
    const auto missing = rig.temp.folder.getChildFile ("missing.wav");

    // The list of supported patterns is part of the expected text, so adding or removing a format
    // changes this test.
    const juce::String unsupported = "\"notes.wav\" is not a supported audio file.\n"
                                     "Supported: *.wav  *.bwf  *.aiff  *.aif  *.flac  *.ogg  *.opus  *.mp3";
    const struct { juce::File file; juce::String error; } cases[] = {
        { missing, "File not found: " + missing.getFullPathName() },
        { folder, "File not found: " + folder.getFullPathName() },
        { juce::File(), "File not found: " },
        { text, unsupported },
    };

    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_FALSE (rig.player.loadFile (c.file, &error));
        EXPECT_EQ (error, c.error);
        // A second load without an error string must fail the same way, which checks that the null
        // error pointer is allowed.
        EXPECT_FALSE (rig.player.loadFile (c.file)); // no error text asked for
        EXPECT_TRUE (rig.player.hasFile());
        EXPECT_EQ (rig.player.getFile(), good);
        EXPECT_NEAR (rig.player.getLengthInSeconds(), 0.5, 1e-9);
    }
}

// Rendering before prepareToPlay must write silence, even with a file loaded and playing.
TEST (FilePlayer, RenderBeforePreparationIsSilent)
{
    FilePlayer player;
    test::TemporaryFolder temp;
    ASSERT_TRUE (player.loadFile (makeFile (temp.folder, "a.wav", 48000.0, 1.0)));
    player.play();

    // The block is filled with 0.7 before every render, so a zero magnitude shows that render
    // cleared it rather than leaving it untouched.
    juce::AudioBuffer<float> block (2, blockSize);

    // Twenty blocks with 1 ms pauses give the read-ahead time to deliver, so later blocks would
    // sound if preparation were not required.
    for (int i = 0; i < 20; ++i)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.7f, blockSize);

        player.render (block, 2, blockSize);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        ASSERT_EQ (block.getMagnitude (0, blockSize), 0.0f);
    }
}

// The device gets the file's first two channels; a mono file is heard on both sides.
TEST (FilePlayer, FillsBothChannelsFromMonoStereoAndWiderFiles)
{
    // The expected levels are 0.1 on the left and 0.2 on the right for stereo and six-channel
    // files. Mono gives 0.1 on both sides, and channels past the second are dropped.
    const struct { int fileChannels; float left; float right; } cases[] = {
        { 1, 0.1f, 0.1f },
        { 2, 0.1f, 0.2f },
        { 6, 0.1f, 0.2f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileChannels);
        PlayerRig rig;
        ASSERT_TRUE (rig.player.loadFile (makeFile (rig.temp.folder, "c.wav", 48000.0, 0.25, c.fileChannels)));
        rig.player.play(); // looping by default: the level never runs out
        ASSERT_TRUE (rig.renderUntilSound());

        for (int i = 0; i < 40; ++i)
        {
            rig.renderBlock();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

            // For mono, the two sides must match sample for sample in every block, including
            // blocks where the read-ahead lags and gives partial silence.
            if (c.fileChannels == 1)
                for (int s = 0; s < blockSize; ++s)
                    ASSERT_EQ (rig.block.getSample (0, s), rig.block.getSample (1, s));
        }

        // The read-ahead may lag at times; once it delivers, the levels are the file's.
        ASSERT_TRUE (rig.renderUntilSound());
        EXPECT_NEAR (rig.block.getSample (0, blockSize - 1), c.left, 1e-3);
        EXPECT_NEAR (rig.block.getSample (1, blockSize - 1), c.right, 1e-3);
    }
}

TEST (FilePlayer, AFileAtAnotherRatePlaysForItsTrueDuration)
{
    // The cases cover upsampling (22050 to 48000), downsampling (96000 to 44100) and equal rates.
    const struct { double fileRate; double deviceRate; } cases[] = {
        { 22050.0, 48000.0 },
        { 96000.0, 44100.0 },
        { 48000.0, 48000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileRate);
        PlayerRig rig (c.deviceRate);
        ASSERT_TRUE (rig.player.loadFile (makeFile (rig.temp.folder, "r.wav", c.fileRate, 0.25)));
        rig.player.setLooping (false);
        EXPECT_NEAR (rig.player.getLengthInSeconds(), 0.25, 1e-4);

        // The whole file fits the read-ahead buffer: once the first block sounds, the reader
        // thread is given time to take in the rest.
        rig.player.play();
        ASSERT_TRUE (rig.renderUntilSound());
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        // The block that first sounded is counted along with what renderToEnd reports. Any silent
        // blocks rendered while waiting for sound are left out.
        const auto rendered = blockSize + rig.renderToEnd();
        EXPECT_FALSE (rig.player.isPlaying());
        // Duration is counted in device samples, so 0.25 s at 48000 expects 12000, within two
        // blocks.
        EXPECT_NEAR ((double) rendered, 0.25 * c.deviceRate, 2 * blockSize);
    }
}

TEST (FilePlayer, AFinishedFileStartsOverAndALoopingOneNeverEnds)
{
    PlayerRig rig;
    ASSERT_TRUE (rig.player.loadFile (makeFile (rig.temp.folder, "e.wav", 48000.0, 0.2)));
    EXPECT_TRUE (rig.player.isLooping());

    rig.player.play();
    // Looping is on by default, so the file must still be playing after rendering to its end.
    rig.renderToEnd (100);
    EXPECT_TRUE (rig.player.isPlaying()) << "a looping file plays on";

    rig.player.setLooping (false);
    rig.renderToEnd();
    ASSERT_FALSE (rig.player.isPlaying());
    // A file that is not looping stops near its end; the 10 ms allowance matches the rewind window
    // tested below.
    EXPECT_GE (rig.player.getPosition(), rig.player.getLengthInSeconds() - 0.01);

    // play() at the end of a file that does not loop rewinds to 0 before playing.
    rig.player.play();
    EXPECT_TRUE (rig.player.isPlaying());
    EXPECT_EQ (rig.player.getPosition(), 0.0);
    rig.renderToEnd();

    rig.player.stop(); // already stopped by itself: no wait for the audio thread
    EXPECT_EQ (rig.player.getPosition(), 0.0);
}

// Switched off in a later pass, looping lets the file play on from where it stands to its end,
// at the file's own rate and at another.
TEST (FilePlayer, LoopingSwitchedOffInALaterPassPlaysOnToTheEnd)
{
    for (const double fileRate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (fileRate);
        PlayerRig rig;
        ASSERT_TRUE (rig.player.loadFile (makeFile (rig.temp.folder, "l.wav", fileRate, 0.25)));
        rig.player.play();
        ASSERT_TRUE (rig.renderUntilSound());

        // Into the second pass, clear of both ends of the file.
        bool wrapped = false;

        // A drop in position marks the wrap into the second pass. Waiting until the position also
        // passes 0.1 keeps it away from the start.
        for (int i = 0; i < 5000 && ! (wrapped && rig.player.getPosition() > 0.1); ++i)
        {
            const double before = rig.player.getPosition();
            rig.renderBlock();
            wrapped = wrapped || rig.player.getPosition() < before;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        ASSERT_TRUE (wrapped);
        const double position = rig.player.getPosition();
        // Below 0.2 in a 0.25 s file, at least 0.05 s remains, so switching looping off cannot
        // land on the end.
        ASSERT_LT (position, 0.2);

        rig.player.setLooping (false);
        // Switching looping off must not move the position by more than two file samples.
        EXPECT_NEAR (rig.player.getPosition(), position, 2.0 / fileRate);
        rig.renderBlock();
        EXPECT_TRUE (rig.player.isPlaying());

        rig.renderToEnd();
        EXPECT_FALSE (rig.player.isPlaying());
        // The file plays on to its real end, within two device blocks, instead of stopping where
        // looping was switched off.
        EXPECT_NEAR (rig.player.getPosition(), 0.25, 2.0 * blockSize / rig.deviceRate);
    }
}

// play() rewinds a file that does not loop when it stands within 10 ms of its end.
TEST (FilePlayer, PlayRewindsOnlyNearTheEndOfAFileThatDoesNotLoop)
{
    // With a 1 s file, 0.995 s and 1.0 s rewind, 0.98 s does not, and a looping file never
    // rewinds.
    const struct { double beforeEnd; bool looping; bool rewinds; } cases[] = {
        { 0.005, false, true },
        { 0.0, false, true },
        { 0.020, false, false },
        { 0.005, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.beforeEnd) + (c.looping ? " looping" : ""));
        PlayerRig rig;
        ASSERT_TRUE (rig.player.loadFile (makeFile (rig.temp.folder, "p.wav", 48000.0, 1.0)));
        rig.player.setLooping (c.looping);
        rig.player.setPosition (1.0 - c.beforeEnd);
        const double before = rig.player.getPosition();

        rig.player.play();
        EXPECT_NEAR (rig.player.getPosition(), c.rewinds ? 0.0 : before, 1e-9);
    }
}

TEST (FilePlayer, SeekingIsClampedToTheFile)
{
    PlayerRig rig;
    ASSERT_TRUE (rig.player.loadFile (makeFile (rig.temp.folder, "s.wav", 44100.0, 2.0)));
    rig.player.setLooping (false); // the end of a looping file is its start

    // The cases cover negative input and NaN, which go to the start, and huge or infinite input,
    // which goes to the 2 s end. The tolerance is one sample at 44100 Hz.
    const struct { double seconds; double expected; } cases[] = {
        { 0.5, 0.5 }, { -1.0, 0.0 }, { 1.0e9, 2.0 }, { std::nan (""), 0.0 }, { INFINITY, 2.0 },
    };

    for (const auto& c : cases)
    {
        rig.player.setPosition (c.seconds);
        EXPECT_NEAR (rig.player.getPosition(), c.expected, 1.0 / 44100.0) << c.seconds;
    }
}

TEST (FilePlayer, WithoutAFileNothingPlays)
{
    // Every transport call and a render must be harmless with no file. Position and length stay 0
    // and the output stays silent.
    PlayerRig rig;
    rig.player.play();
    rig.player.pause();
    rig.player.stop();
    rig.player.setPosition (3.0);
    rig.renderBlock();

    EXPECT_FALSE (rig.player.hasFile());
    EXPECT_FALSE (rig.player.isPlaying());
    EXPECT_EQ (rig.player.getPosition(), 0.0);
    EXPECT_EQ (rig.player.getLengthInSeconds(), 0.0);
    EXPECT_EQ (rig.block.getMagnitude (0, blockSize), 0.0f);
}

// A file of no samples loops by default like any other; wrapping its position must not divide
// by its length.
TEST (FilePlayer, AnEmptyFilePlaysSilenceAndStops)
{
    PlayerRig rig;
    const auto empty = rig.temp.folder.getChildFile ("empty.wav");
    // Two empty channel vectors make writeAudioFile write a WAV of zero frames.
    test::writeWav (empty, 48000.0, test::Channels (2));
    ASSERT_TRUE (rig.player.loadFile (empty));
    EXPECT_TRUE (rig.player.isLooping());

    rig.player.play();
    // Even though it loops, a file of no samples must stop by itself and produce only silence.
    rig.renderToEnd (50);
    EXPECT_FALSE (rig.player.isPlaying());
    EXPECT_EQ (rig.block.getMagnitude (0, blockSize), 0.0f);
}

TEST (FilePlayer, OnlyTheStandaloneProcessorHasAPlayerAndARecorder)
{
    // Only a standalone wrapper created with the flag set gets a player and recorder. A VST3 or
    // undefined wrapper gets neither, whatever the flag.
    const struct { juce::AudioProcessor::WrapperType type; bool flag; bool hasHelpers; } cases[] = {
        { juce::AudioProcessor::wrapperType_Standalone, true, true },
        { juce::AudioProcessor::wrapperType_Standalone, false, false },
        { juce::AudioProcessor::wrapperType_VST3, true, false },
        { juce::AudioProcessor::wrapperType_Undefined, true, false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.type);
        KestrovanAudioProcessor processor (c.flag);
        // The wrapper type is global and applies to the next processor created, so it is reset
        // right after construction to keep it from reaching later processors.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        EXPECT_EQ (processor.filePlayer != nullptr, c.hasHelpers);
        EXPECT_EQ (processor.recorder != nullptr, c.hasHelpers);
    }
}

// The standalone processor prepares its player and plays the file through the rider.
TEST (FilePlayer, TheStandaloneProcessorProcessesTheFileInPlaceOfTheInput)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    KestrovanAudioProcessor processor (true);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    test::TemporaryFolder temp;
    ASSERT_TRUE (processor.filePlayer->loadFile (makeFile (temp.folder, "in.wav", 48000.0, 0.5)));
    processor.prepareToPlay (48000.0, blockSize);
    // The audio-file input source makes processBlock take the player's output in place of the
    // incoming block. The block is cleared before each call, so any input peak comes from the
    // file.
    processor.inputSource = KestrovanAudioProcessor::InputSource::audioFile;
    processor.filePlayer->play();

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    bool heard = false;

    for (int i = 0; i < 5000 && ! heard; ++i)
    {
        block.clear();
        processor.processBlock (block, midi);
        // Both channels' input peaks must pass 0.09, so the file must reach each side, not just
        // one.
        heard = processor.meters.inputPeak[0].load() > 0.09f && processor.meters.inputPeak[1].load() > 0.09f;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    EXPECT_TRUE (heard);

    // After releaseResources the player is unprepared again and renders silence, so the input peak
    // falls to exactly 0.
    processor.releaseResources();
    block.clear();
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.meters.inputPeak[0].load(), 0.0f) << "an unprepared player renders silence";
}
} // namespace kestrovan
