// Pausing, stopping and loading another file while a file plays: with a test rendering block by
// block as a device would, and with an audio thread of its own that never stops rendering.
#include "engine/files/FilePlayer.h"

#include "PlayerRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>
#include <thread>

namespace kestrovan
{
using test::blockSize;
using test::makeFile;
using test::PlayerRig;

namespace
{
// What a command does to the position: keeps it, or goes back to the start.
struct Command
{
    const char* name;
    std::function<void (PlayerRig&)> run;
    bool keepsPosition;
};

std::vector<Command> commands()
{
    return {
        { "pause", [] (PlayerRig& rig) { rig.player.pause(); }, true },
        { "stop", [] (PlayerRig& rig) { rig.player.stop(); }, false },
        { "load", [] (PlayerRig& rig) { ASSERT_TRUE (rig.player.loadFile (makeFile (rig.temp.folder, "next.wav", 48000.0, 2.0))); }, false },
    };
}
} // namespace

// Nothing pulls audio between the command and the next block, as when no device renders the
// file: the command holds at once, the next block fades out the last one heard without a step,
// and nothing more is taken from the file.
TEST (FilePlayerStopping, TakesHoldAtOnceAndFadesOutWhatWasHeard)
{
    for (const auto& command : commands())
    {
        SCOPED_TRACE (command.name);
        PlayerRig rig;
        ASSERT_TRUE (rig.player.loadFile (makeFile (rig.temp.folder, "first.wav", 48000.0, 2.0, 2)));
        rig.player.play();
        ASSERT_TRUE (rig.renderUntilSound());
        rig.renderBlock(); // a whole block at the file's level

        const float heard[] = { rig.block.getSample (0, blockSize - 1), rig.block.getSample (1, blockSize - 1) };
        ASSERT_NEAR (heard[0], 0.1f, 1e-4);
        const double heardAt = rig.player.getPosition();
        const double expected = command.keepsPosition ? heardAt : 0.0;

        command.run (rig);
        EXPECT_FALSE (rig.player.isPlaying());
        EXPECT_EQ (rig.player.getPosition(), expected);

        rig.renderBlock();

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* out = rig.block.getReadPointer (channel);
            EXPECT_NEAR (out[0], heard[channel], heard[channel] / 128.0f) << "goes on from the last sample heard";

            for (int i = 1; i < blockSize; ++i)
                ASSERT_LE (out[i], out[i - 1]) << "sample " << i;

            EXPECT_EQ (rig.block.getMagnitude (channel, 256, blockSize - 256), 0.0f) << "silent after the fade";
        }

        rig.renderBlock();
        EXPECT_EQ (rig.block.getMagnitude (0, blockSize), 0.0f);
        EXPECT_EQ (rig.player.getPosition(), expected) << "nothing more was taken from the file";

        rig.player.play();
        ASSERT_TRUE (rig.renderUntilSound());
        EXPECT_NEAR (rig.player.getPosition(), expected + blockSize / rig.deviceRate, 8.0 / rig.deviceRate) << "plays on from there";
    }
}

// A device that renders all along: whatever block the audio thread is in when a command comes,
// the position is where the command says the moment it returns, and stays there.
TEST (FilePlayerStopping, HoldsAgainstAnAudioThreadThatKeepsRendering)
{
    PlayerRig rig;
    ASSERT_TRUE (rig.player.loadFile (makeFile (rig.temp.folder, "first.wav", 48000.0, 2.0)));

    std::atomic<bool> rendering { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        while (rendering)
        {
            rig.renderBlock();
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    auto waitForBlocks = [&] (int count)
    {
        const int target = blocks + count;

        while (blocks < target)
            std::this_thread::yield();
    };

    for (const auto& command : commands())
    {
        SCOPED_TRACE (command.name);
        rig.player.setPosition (0.5);
        rig.player.play();

        for (int i = 0; i < 5000 && rig.player.getPosition() < 0.55; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        ASSERT_GE (rig.player.getPosition(), 0.55) << "the file plays";
        command.run (rig);
        const double position = rig.player.getPosition();

        if (command.keepsPosition)
            EXPECT_GE (position, 0.55);
        else
            EXPECT_EQ (position, 0.0);

        EXPECT_FALSE (rig.player.isPlaying());

        waitForBlocks (5);
        EXPECT_EQ (rig.player.getPosition(), position);
        EXPECT_FALSE (rig.player.isPlaying());
    }

    rendering = false;
    audio.join();
}
} // namespace kestrovan
