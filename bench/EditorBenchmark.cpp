// Cost of opening the editor and of a full interface rebuild (a skin or language change), beside
// the cost of constructing the processor alone; and one tick of the editor's 33 ms timer, idle and
// while audio runs, which must stay far below a frame. Message thread. The background is rendered
// on a worker: openEditorUntilBackground is the time until its image has arrived, mostly spent
// waiting.
#include "editor/shell/KestrovanAudioProcessorEditor.h"
#include "editor/look/Skins.h"

#include "BenchMessages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace
{
using kestrovan::KestrovanAudioProcessor;
using kestrovan::KestrovanAudioProcessorEditor;

void waitForBackground (const KestrovanAudioProcessorEditor& editor)
{
    while (editor.getCanvas().isBackgroundPending())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::yield();
}

void constructProcessor (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<KestrovanAudioProcessor> (true);
        benchmark::DoNotOptimize (processor.get());
    }
}
BENCHMARK (constructProcessor)->Unit (benchmark::kMillisecond);

void openEditor (benchmark::State& state)
{
    KestrovanAudioProcessor processor (true);

    for (auto _ : state)
    {
        auto editor = std::make_unique<KestrovanAudioProcessorEditor> (processor);
        benchmark::DoNotOptimize (editor.get());
        state.PauseTiming(); // closing is measured apart from opening
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (openEditor)->Unit (benchmark::kMillisecond)->Iterations (20);

void openEditorUntilBackground (benchmark::State& state)
{
    KestrovanAudioProcessor processor (true);

    for (auto _ : state)
    {
        auto editor = std::make_unique<KestrovanAudioProcessorEditor> (processor);
        waitForBackground (*editor);
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (openEditorUntilBackground)->Unit (benchmark::kMillisecond)->Iterations (20);

void closeEditor (benchmark::State& state)
{
    KestrovanAudioProcessor processor (true);

    for (auto _ : state)
    {
        state.PauseTiming();
        auto editor = std::make_unique<KestrovanAudioProcessorEditor> (processor);
        state.ResumeTiming();
        editor.reset();
    }
}
BENCHMARK (closeEditor)->Unit (benchmark::kMillisecond)->Iterations (20); // paused opening would otherwise repeat thousands of times

void rebuildInterface (benchmark::State& state)
{
    KestrovanAudioProcessor processor (true);
    KestrovanAudioProcessorEditor editor (processor);
    editor.stopTimer();

    for (auto _ : state)
    {
        // Applying the same skin again moves the generation, as another editor opening does.
        kestrovan::applySkin (kestrovan::getSkinIndex());
        editor.timerCallback();
    }
}
BENCHMARK (rebuildInterface)->Unit (benchmark::kMillisecond);

void rebuildInterfaceUntilBackground (benchmark::State& state)
{
    KestrovanAudioProcessor processor (true);
    KestrovanAudioProcessorEditor editor (processor);
    editor.stopTimer();
    waitForBackground (editor);

    for (auto _ : state)
    {
        kestrovan::applySkin (kestrovan::getSkinIndex());
        editor.timerCallback();
        waitForBackground (editor);
    }
}
BENCHMARK (rebuildInterfaceUntilBackground)->Unit (benchmark::kMillisecond);

void idleTick (benchmark::State& state)
{
    KestrovanAudioProcessor processor (true);
    KestrovanAudioProcessorEditor editor (processor);
    editor.stopTimer();

    for (int i = 0; i < 12; ++i) // past the background's deferred rendering
        editor.timerCallback();

    for (auto _ : state)
        editor.timerCallback();
}
BENCHMARK (idleTick)->Unit (benchmark::kMicrosecond);

// One tick of the whole editor while audio runs: 33 ms of a tone whose level steps from tick to
// tick are processed (untimed) before each, so the meters, the rider display, the readout, the
// history and the activity lamps all have something new to show.
void tickWhileAudioRuns (benchmark::State& state)
{
    constexpr int samplesPerTick = 1584;
    KestrovanAudioProcessor processor (true);
    processor.prepareToPlay (48000.0, samplesPerTick);
    KestrovanAudioProcessorEditor editor (processor);
    editor.stopTimer();
    juce::AudioBuffer<float> block (2, samplesPerTick);
    juce::MidiBuffer midi;
    int tick = 0;

    for (int i = 0; i < 12; ++i)
        editor.timerCallback();

    for (auto _ : state)
    {
        const float level = std::pow (10.0f, (-40.0f + 5.0f * (float) (tick++ % 7)) / 20.0f);

        for (int i = 0; i < samplesPerTick; ++i)
            block.setSample (0, i, level * std::sin (0.0288f * (float) i));

        block.copyFrom (1, 0, block, 0, 0, samplesPerTick);
        processor.processBlock (block, midi);

        const auto start = std::chrono::steady_clock::now();
        editor.timerCallback();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK (tickWhileAudioRuns)->UseManualTime()->Unit (benchmark::kMicrosecond);
} // namespace
