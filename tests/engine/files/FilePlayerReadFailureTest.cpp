// The file player given damaged FLAC files: refused with a reason while the previous file stays,
// or stopped with a reason when the damage lies past what it has played.
#include "engine/files/FilePlayer.h"

#include "DamagedFileFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kestrovan
{
namespace
{
constexpr int playbackBlockSize = 512;
constexpr double playbackRate = 44100.0;

// Renders the player on a thread of its own, as the device does, about in real time (a block of
// 512 samples at 44.1 kHz lasts 11.6 ms).
struct AudioThread
{
    explicit AudioThread (FilePlayer& p) : player (p)
    {
        player.prepareToPlay (playbackBlockSize, playbackRate);
        thread = std::thread ([this]
        {
            juce::AudioBuffer<float> block (2, playbackBlockSize);

            while (! quit.load())
            {
                player.render (block, 2, playbackBlockSize);

                if (block.getMagnitude (0, playbackBlockSize) > 0.01f)
                    heardSound = true;

                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        });
    }

    ~AudioThread()
    {
        quit = true;
        thread.join();
    }

    FilePlayer& player;
    std::atomic<bool> quit { false }, heardSound { false };
    std::thread thread;
};

test::FlacImage makeFlac (const juce::File& folder, int channels, double seconds)
{
    const int numFrames = (int) (playbackRate * seconds);
    return test::makeFlacImage (folder.getChildFile ("good.flac"), playbackRate, test::tones (playbackRate, channels, numFrames), 16);
}
} // namespace

// A mono file whose stream header announces two channels: the framework's reader followed a
// pointer libFLAC never set as soon as a seek handed it a frame.
TEST (FilePlayer, ADamagedFlacFileIsRefusedAndThePreviousFileStays)
{
    test::TemporaryFolder temp;
    FilePlayer player;
    const auto good = temp.folder.getChildFile ("good.wav");
    test::writeWav (good, playbackRate, test::tones (playbackRate, 2, (int) playbackRate));
    ASSERT_TRUE (player.loadFile (good));

    auto image = makeFlac (temp.folder, 1, 0.5);
    image.setChannels (2);
    const auto damaged = temp.folder.getChildFile ("damaged.flac");
    ASSERT_TRUE (image.save (damaged));

    juce::String error;
    EXPECT_FALSE (player.loadFile (damaged, &error));
    EXPECT_EQ (error, "Could not read damaged.flac: a frame does not match the stream header");
    EXPECT_EQ (player.getFile(), good);
    EXPECT_EQ (player.getReadError(), juce::String());

    AudioThread audio (player);
    player.play();
    EXPECT_TRUE (test::runMessagesUntil ([&] { return audio.heardSound.load(); }, 10000)) << "the previous file plays";
}

// The damage lies a second into the file: the player plays what comes before it, then stops by
// itself with the reason, and will not play the damaged file again until it is loaded anew.
TEST (FilePlayer, AFileThatTurnsBadPartWayStopsThePlayerWithTheReason)
{
    test::TemporaryFolder temp;
    FilePlayer player;
    auto image = makeFlac (temp.folder, 2, 3.0);
    image.flipByte (image.frameMiddle (image.numFrames() / 3));
    const auto damaged = temp.folder.getChildFile ("turns bad.flac");
    ASSERT_TRUE (image.save (damaged));
    ASSERT_TRUE (player.loadFile (damaged));
    player.setLooping (false);

    {
        AudioThread audio (player);
        player.play();
        ASSERT_TRUE (player.isPlaying());
        EXPECT_TRUE (test::runMessagesUntil ([&] { return ! player.isPlaying(); }, 10000));
        EXPECT_TRUE (audio.heardSound.load()) << "what lies before the damage plays";
        EXPECT_LT (player.getPosition(), 2.5) << "stopped by the damage, not by the end of the file";
    }

    EXPECT_EQ (player.getReadError(), "Could not read turns bad.flac: its data is damaged");
    EXPECT_EQ (player.getFile(), damaged);
    player.play();
    EXPECT_FALSE (player.isPlaying());

    const auto good = temp.folder.getChildFile ("good.wav");
    test::writeWav (good, playbackRate, test::tones (playbackRate, 2, (int) playbackRate));
    ASSERT_TRUE (player.loadFile (good));
    EXPECT_EQ (player.getReadError(), juce::String());
    player.play();
    EXPECT_TRUE (player.isPlaying());
}
} // namespace kestrovan
