// The live displays of the editor while audio runs: one tick of the meters, the rider display,
// the readout, the gain history and the activity display together, and the paint of each at the
// editor's default size (90 %). Message thread. Between the timed ticks the processor runs 33 ms
// of a singing-like signal whose level changes every tick, so every widget has moved.
#include "editor/displays/ActivityDisplay.h"
#include "editor/displays/GainHistoryDisplay.h"
#include "editor/displays/LevelMeter.h"
#include "editor/displays/RiderDisplay.h"
#include "editor/displays/RiderReadout.h"
#include "editor/shell/CanvasLayout.h"
#include "engine/processor/KestrovanAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace
{
using namespace kestrovan;

constexpr double displayRate = 48000.0;
constexpr int samplesPerTick = 1584; // 33 ms
constexpr float defaultScale = 0.9f;

// The processor with the five kinds of display at their places in the plug-in's layout.
struct Displays
{
    Displays()
    {
        processor.prepareToPlay (displayRate, samplesPerTick);
        const auto layout = CanvasLayout::compute (false, true);
        riderDisplay.setBounds (layout.riderDisplay);
        riderReadout.setBounds (layout.riderReadout);
        history.setBounds (layout.gainHistoryDisplay);
        activity.setBounds (layout.activityDisplay);
        inputMeter.setBounds (layout.inputMeter);
        outputMeter.setBounds (layout.outputMeter);
    }

    // 33 ms of a 220 Hz tone whose level steps between -40 and -10 dBFS from tick to tick.
    void runAudio()
    {
        const float level = std::pow (10.0f, (-40.0f + 30.0f * (float) (tickCount++ % 7) / 6.0f) / 20.0f);

        for (int i = 0; i < samplesPerTick; ++i, ++sampleCount)
        {
            const auto s = level * (float) std::sin (2.0 * std::numbers::pi * 220.0 * (double) sampleCount / displayRate);
            block.setSample (0, i, s);
            block.setSample (1, i, s);
        }

        processor.processBlock (block, midi);
    }

    void tick()
    {
        for (auto* widget : widgets)
            widget->tick();
    }

    KestrovanAudioProcessor processor { false };
    RiderDisplay riderDisplay { processor };
    RiderReadout riderReadout { processor.rider };
    GainHistoryDisplay history { processor.rider.history };
    ActivityDisplay activity { processor.rider };
    LevelMeter inputMeter { processor.meters, false };
    LevelMeter outputMeter { processor.meters, true };
    const std::array<Animated*, 6> widgets { &riderDisplay, &history, &riderReadout, &activity, &inputMeter, &outputMeter };
    juce::AudioBuffer<float> block { 2, samplesPerTick };
    juce::MidiBuffer midi;
    juce::int64 sampleCount = 0;
    int tickCount = 0;
};

void displaysTickWhileAudioRuns (benchmark::State& state)
{
    Displays displays;

    for (auto _ : state)
    {
        displays.runAudio();
        const auto start = std::chrono::steady_clock::now();
        displays.tick();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK (displaysTickWhileAudioRuns)->UseManualTime()->Unit (benchmark::kMicrosecond);

void displaysTickIdle (benchmark::State& state)
{
    Displays displays;
    displays.tick();

    for (auto _ : state)
        displays.tick();
}
BENCHMARK (displaysTickIdle)->Unit (benchmark::kMicrosecond);

// Paints one display into an image at the default size, after 20 seconds of audio so that the
// history holds a full ring of voiced, moving points.
void displayPaint (benchmark::State& state)
{
    Displays displays;

    for (int i = 0; i < 20 * 1000 / 33; ++i)
    {
        displays.runAudio();
        displays.tick();
    }

    juce::Component* const components[] = { &displays.riderDisplay, &displays.history, &displays.riderReadout,
                                            &displays.activity, &displays.inputMeter, &displays.outputMeter };
    const char* const names[] = { "RiderDisplay", "GainHistoryDisplay", "RiderReadout", "ActivityDisplay",
                                  "LevelMeter input", "LevelMeter output" };
    auto& component = *components[state.range (0)];
    state.SetLabel (names[state.range (0)]);

    const auto size = (component.getLocalBounds().toFloat() * defaultScale).getSmallestIntegerContainer();
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (defaultScale));
        component.paint (g);
    }
}
BENCHMARK (displayPaint)->DenseRange (0, 5)->Unit (benchmark::kMicrosecond);
} // namespace
