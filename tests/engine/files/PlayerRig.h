// A file player prepared as a device would prepare it, rendered block by block by the test.
#pragma once

#include "engine/files/FilePlayer.h"

#include "FilePlayerFixtures.h"
#include "support/TestSignals.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace kestrovan::test
{
inline constexpr int blockSize = 512;

// A player prepared like a device at `rate` and a two-channel block to render into.
struct PlayerRig
{
    explicit PlayerRig (double rate = 48000.0) : deviceRate (rate) { player.prepareToPlay (blockSize, deviceRate); }

    void renderBlock()
    {
        block.clear();
        player.render (block, 2, blockSize);
    }

    // Renders until the player stops by itself; returns the samples rendered until then. The
    // read-ahead buffer does not advance while it has nothing for a block, so the pauses give the
    // reader thread time to keep up as it would in front of a real device.
    juce::int64 renderToEnd (int maxBlocks = 2000)
    {
        juce::int64 rendered = 0;

        for (int i = 0; i < maxBlocks && player.isPlaying(); ++i)
        {
            renderBlock();
            rendered += blockSize;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return rendered;
    }

    // Renders at roughly real speed until the read-ahead thread delivers sound; false on timeout.
    bool renderUntilSound()
    {
        for (int i = 0; i < 5000; ++i)
        {
            renderBlock();

            if (block.getMagnitude (0, 0, blockSize) > 0.0f)
                return true;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return false;
    }

    double deviceRate;
    FilePlayer player;
    juce::AudioBuffer<float> block { 2, blockSize };
    TemporaryFolder temp;
};

// A file of `seconds` at `rate` with a constant level on each channel.
inline juce::File makeFile (const juce::File& folder, const juce::String& name, double rate, double seconds, int channels = 1)
{
    auto file = folder.getChildFile (name);
    writeWav (file, rate, constantChannels (channels, (int) std::lround (rate * seconds), 0.1f));
    return file;
}
} // namespace kestrovan::test
