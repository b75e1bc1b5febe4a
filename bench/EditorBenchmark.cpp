// Cost of opening the editor and of a full interface rebuild (a skin or language change), beside
// the cost of constructing the processor alone; and one idle tick of the editor's 33 ms timer,
// which must stay far below a frame. Message thread. The background is rendered on a worker:
// openEditorUntilBackground is the time until its image has arrived, mostly spent waiting.
#include "editor/shell/KestrovanAudioProcessorEditor.h"
#include "editor/look/Skins.h"

#include "BenchMessages.h"

#include <benchmark/benchmark.h>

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
} // namespace
