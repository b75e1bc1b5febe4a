// Export speed of a 60 s stereo 48 kHz WAV file, in times real time, next to a plain WAV
// read-and-write copy of the same file as the floor set by the disk and the codec:
//   ./build/bench/kestrovan_bench --benchmark_filter=Export
#include "engine/files/AudioFileFormats.h"
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/files/OfflineRenderer.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace kestrovan;

constexpr double exportRate = 48000.0;
constexpr double seconds = 60.0;
constexpr int blockSize = 512;

// The source file, written once into a temporary folder that goes at exit.
struct SourceFile
{
    SourceFile()
    {
        folder.createDirectory();
        const int numFrames = (int) (exportRate * seconds);
        juce::AudioBuffer<float> audio (2, numFrames);
        juce::Random random (1);

        for (int i = 0; i < numFrames; ++i)
        {
            // A 220 Hz tone that sounds for 0.8 s of every 1.2 s, over quiet noise.
            const bool sounding = (i / (int) (exportRate * 0.4)) % 3 != 2;
            const float tone = sounding ? 0.05f * std::sin (juce::MathConstants<float>::twoPi * 220.0f * (float) i / (float) exportRate) : 0.0f;
            audio.setSample (0, i, tone + 0.001f * (random.nextFloat() - 0.5f));
            audio.setSample (1, i, 0.7f * audio.getSample (0, i));
        }

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), exportRate, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, numFrames);
    }

    ~SourceFile() { folder.deleteRecursively(); }

    juce::File folder { juce::File::createTempFile ("kestrovan-bench") };
    juce::File file { folder.getChildFile ("source.wav") };
    juce::File destination { folder.getChildFile ("export.wav") };
};

const SourceFile& source()
{
    static const SourceFile file;
    return file;
}

juce::MemoryBlock stateWithGuards (bool on)
{
    KestrovanAudioProcessor processor (false);

    for (auto* id : { "breathOn", "sibilanceOn", "guard" })
        processor.parameters.getParameter (id)->setValueNotifyingHost (on ? 1.0f : 0.0f);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void setRealTimeCounter (benchmark::State& state)
{
    state.counters["xRealTime"] = benchmark::Counter (seconds, benchmark::Counter::kIsIterationInvariantRate);
}

// Guards on: breath and sibilance protection (the band filters run) and the clip guard.
void BM_Export (benchmark::State& state)
{
    const auto& file = source();
    const OfflineRenderer::Job job { file.file, file.destination, stateWithGuards (state.range (0) != 0) };
    juce::AudioFormatManager formats;
    registerAudioFileFormats (formats);
    std::atomic<float> progress { 0.0f };

    for (auto _ : state)
    {
        KestrovanAudioProcessor processor (false);
        juce::String message;

        if (! OfflineRenderer::render (job, processor, formats, progress, [] { return false; }, message))
            state.SkipWithError (message.toRawUTF8());
    }

    setRealTimeCounter (state);
}

void BM_ExportWavCopy (benchmark::State& state)
{
    const auto& file = source();
    juce::WavAudioFormat wav;

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.file.createInputStream().release(), true));
        file.destination.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file.destination, 32768), exportRate, 2, 24, {}, 0));
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (juce::int64 pos = 0; pos < reader->lengthInSamples; pos += blockSize)
        {
            const int n = (int) std::min<juce::int64> (blockSize, reader->lengthInSamples - pos);
            reader->read (&buffer, 0, n, pos, true, true);
            writer->writeFromAudioSampleBuffer (buffer, 0, n);
        }
    }

    setRealTimeCounter (state);
}
} // namespace

BENCHMARK (BM_Export)->ArgName ("guards")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);
BENCHMARK (BM_ExportWavCopy)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);
