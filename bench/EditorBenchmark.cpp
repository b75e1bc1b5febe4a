// Cost of opening the editor and of a full interface rebuild (a skin or language change), beside
// the cost of constructing the processor alone; and one tick of the editor's 33 ms timer, idle and
// while audio runs, which must stay far below a frame. Message thread. The background is rendered
// on a worker: openEditorUntilBackground is the time until its image has arrived, mostly spent
// waiting.
// The standalone application's source bar: opening a 10-minute file (the message thread's
// share) and the time until its waveform is complete (read on the thumbnail's own thread), and
// the bar's tick and paint with a file and with the live input.
#include "editor/bars/SourceBar.h"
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

// The standalone application's processor, editor and source bar.
struct Standalone
{
    Standalone()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        processor = std::make_unique<KestrovanAudioProcessor> (true);
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        editor = std::make_unique<KestrovanAudioProcessorEditor> (*processor);
        editor->stopTimer();

        for (auto* child : editor->getCanvas().getChildren())
            if (auto* found = dynamic_cast<kestrovan::SourceBar*> (child))
                bar = found;
    }

    void waitForWaveform() const
    {
        while (! bar->isWaveformComplete())
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    std::unique_ptr<KestrovanAudioProcessor> processor;
    std::unique_ptr<KestrovanAudioProcessorEditor> editor;
    kestrovan::SourceBar* bar = nullptr;
};

// A 10-minute stereo song at 44.1 kHz, written once per format into a folder that goes at exit.
struct LongFiles
{
    LongFiles()
    {
        folder.createDirectory();
        constexpr double rate = 44100.0;
        constexpr int frames = (int) (rate * 600.0);
        juce::AudioBuffer<float> audio (2, frames);

        for (int i = 0; i < frames; ++i)
        {
            const float t = (float) i / (float) rate;
            const float x = 0.3f * std::sin (juce::MathConstants<float>::twoPi * 196.0f * t) * (0.6f + 0.4f * std::sin (t));
            audio.setSample (0, i, x);
            audio.setSample (1, i, 0.8f * x);
        }

        juce::WavAudioFormat wav;
        juce::FlacAudioFormat flac;

        for (auto* format : { static_cast<juce::AudioFormat*> (&wav), static_cast<juce::AudioFormat*> (&flac) })
        {
            const auto file = folder.getChildFile ("song" + format->getFileExtensions()[0]);
            std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
            writer->writeFromAudioSampleBuffer (audio, 0, frames);
            files.add (file);
        }
    }

    ~LongFiles() { folder.deleteRecursively(); }

    juce::File folder { juce::File::createTempFile ("kestrovan-bench") };
    juce::Array<juce::File> files; // WAV, FLAC
};

const juce::File& longFile (int index)
{
    static const LongFiles files;
    return files.files.getReference (index);
}

// Arguments: 0 WAV, 1 FLAC.
void openTenMinuteFile (benchmark::State& state)
{
    const auto& file = longFile ((int) state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        Standalone app; // a new bar each time: its thumbnail cache would otherwise answer at once
        state.ResumeTiming();
        app.bar->openFile (file);
        state.PauseTiming();
        app.waitForWaveform();
        state.ResumeTiming();
    }
}
BENCHMARK (openTenMinuteFile)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (5);

void waveformOfTenMinuteFileComplete (benchmark::State& state)
{
    const auto& file = longFile ((int) state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        Standalone app;
        state.ResumeTiming();
        app.bar->openFile (file);
        app.waitForWaveform();
    }
}
BENCHMARK (waveformOfTenMinuteFileComplete)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (5);

// Argument: 1 with the 10-minute file playing, 0 on the live input.
void sourceBarTick (benchmark::State& state)
{
    Standalone app;

    if (state.range (0) == 1)
    {
        app.bar->openFile (longFile (0));
        app.waitForWaveform();
    }

    for (auto _ : state)
        app.bar->tick();
}
BENCHMARK (sourceBarTick)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// The whole bar painted at the editor's default size, 90 %, as on screen.
void sourceBarPaint (benchmark::State& state)
{
    Standalone app;

    if (state.range (0) == 1)
    {
        app.bar->openFile (longFile (0));
        app.waitForWaveform();
    }

    app.bar->tick();
    juce::Image image (juce::Image::ARGB, 1253, 40, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (0.9f));
        app.bar->paintEntireComponent (g, true);
    }
}
BENCHMARK (sourceBarPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
