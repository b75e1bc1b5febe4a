// How long pause (0) and stop (1) keep the message thread when no device renders the file, after
// the audio thread has rendered it once, in microseconds:
//   ./build/bench/kestrovan_bench --benchmark_filter=FilePlayer
#include "engine/files/FilePlayer.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace kestrovan;

constexpr double playerRate = 48000.0;
constexpr int playerBlockSize = 512;

// Writes a one-second 220 Hz stereo tone to a temporary WAV and loads it into a player. Each
// iteration then plays and renders one block untimed, and times only the halt that follows.
void FilePlayerHaltsWithoutADevice (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("kestrovan-bench");
    folder.createDirectory();
    const auto file = folder.getChildFile ("tone.wav");
    {
        // One second of audio: 48000 frames at 48 kHz.
        juce::AudioBuffer<float> audio (2, (int) playerRate);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                audio.setSample (channel, i, 0.1f * std::sin (juce::MathConstants<float>::twoPi * 220.0f * (float) i / (float) playerRate));

        juce::WavAudioFormat wav;
        // The enclosing block ends the writer before the player loads the file, so the WAV is
        // complete on disk.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), playerRate, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    {
        FilePlayer player;
        player.prepareToPlay (playerBlockSize, playerRate);

        // A skip before the loop means the state loop runs no iterations.
        if (! player.loadFile (file))
            state.SkipWithError ("the file did not load");

        juce::AudioBuffer<float> block (2, playerBlockSize);

        for (auto _ : state)
        {
            state.PauseTiming();
            player.play();
            player.render (block, 2, playerBlockSize);
            state.ResumeTiming();

            // Argument 0 times pause, 1 times stop.
            if (state.range (0) == 0)
                player.pause();
            else
                player.stop();
        }
    }

    // The inner block destroys the player before its folder is removed.
    folder.deleteRecursively();
}
} // namespace

BENCHMARK (FilePlayerHaltsWithoutADevice)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
