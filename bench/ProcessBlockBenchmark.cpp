// Cost of processBlock per sample frame: stereo, 48 kHz, blocks of 512, against a loop that only
// copies and scales the buffer. Each iteration copies fresh input into the buffer first, in the
// processor runs and in the baseline alike.
#include "engine/processor/KestrovanAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// Four seconds of input at 48 kHz: 192000 samples.
constexpr int inputLength = 48000 * 4;

// A vocal-like signal: phrases of a tone with noise, so the gate opens and closes.
std::vector<float> makeInput()
{
    std::vector<float> samples ((size_t) inputLength);
    // Seeded with 1, so every run gets the same noise.
    juce::Random random (1);

    for (int i = 0; i < inputLength; ++i)
    {
        const double t = i / sampleRate;
        // Each second is 0.7 s loud at 0.2, then 0.3 s near silence at 0.001.
        const double envelope = std::fmod (t, 1.0) < 0.7 ? 0.2 : 0.001;
        samples[(size_t) i] = (float) (envelope * (std::sin (2.0 * std::numbers::pi * 220.0 * t)
                                                   + 0.1 * (random.nextFloat() - 0.5f)));
    }

    return samples;
}

const std::vector<float>& input()
{
    // The samples are built on the first call; later calls only return the stored vector.
    static const auto samples = makeInput();
    return samples;
}

void setParameter (kestrovan::KestrovanAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    // The parameter takes a 0..1 value, so the plain value is first mapped from the parameter's
    // own range.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void report (benchmark::State& state)
{
    const auto frames = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) frames);
    // kIsRate divides by elapsed seconds and kInvert flips the result, giving seconds / (frames x
    // 1e-9): 1 s for 1e6 frames reads as 1000 ns per frame.
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio per second of wall time: 100 means a hundred times faster than real time.
    state.counters["x_realtime"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

enum class Setup { guardsOff, guardsOn, sidechain };

void processBlock (benchmark::State& state, Setup setup)
{
    kestrovan::KestrovanAudioProcessor processor (false);

    if (setup == Setup::sidechain)
    {
        // Turns the second input bus on as stereo, which adds its channels to the buffer.
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
        processor.setBusesLayout (layout);
        setParameter (processor, "musicOn", 1.0f);
    }

    if (setup == Setup::guardsOn)
        for (const auto* id : { "breathOn", "sibilanceOn", "guard" })
            setParameter (processor, id, 1.0f);

    // The rate and block size are set before prepareToPlay, which reads them.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // Read after any layout change, so a sidechain's channels are counted.
    const int numChannels = processor.getTotalNumInputChannels();
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        // Every channel, sidechain included, gets the same slice of input.
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.copyFrom (channel, 0, input().data() + position, blockSize);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        // Wrapping by inputLength - blockSize keeps each slice in range: 191488 / 512 = 374
        // blocks, then the position returns to 0.
        position = (position + blockSize) % (inputLength - blockSize);
    }

    report (state);
}

void copyAndScaleBaseline (benchmark::State& state)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    int position = 0;

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, input().data() + position, blockSize);

        // The gain stands in for the cheapest possible processing.
        buffer.applyGain (0.8f);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        // Makes the compiler treat the buffer writes as seen, so the loop cannot be dropped.
        benchmark::ClobberMemory();
        position = (position + blockSize) % (inputLength - blockSize);
    }

    report (state);
}
} // namespace

BENCHMARK (copyAndScaleBaseline);
BENCHMARK_CAPTURE (processBlock, guardsOff, Setup::guardsOff);
BENCHMARK_CAPTURE (processBlock, guardsOn, Setup::guardsOn);
BENCHMARK_CAPTURE (processBlock, sidechain, Setup::sidechain);
