// The work done on the audio thread for every block.
#include "engine/KestrovanAudioProcessor.h"

#include <cmath>

namespace kestrovan
{
namespace
{
// Main and sidechain buses are mono or stereo; anything wider is measured and processed on its
// first channels only, so nothing is ever allocated here.
constexpr int maxBusChannels = 8;

// Infinite and NaN samples become silence before anything reads the block.
void replaceNonFinite (juce::AudioBuffer<float>& bus, int numSamples) noexcept
{
    for (int channel = 0; channel < bus.getNumChannels(); ++channel)
    {
        auto* data = bus.getWritePointer (channel);

        for (int s = 0; s < numSamples; ++s)
            data[s] = std::isfinite (data[s]) ? data[s] : 0.0f;
    }
}

// Only the first two channels are measured; on a mono bus peaks[1] keeps its old value.
void storePeaks (std::atomic<float> (&peaks)[2], const juce::AudioBuffer<float>& bus, int numSamples)
{
    for (int channel = 0; channel < std::min (bus.getNumChannels(), 2); ++channel)
        peaks[channel].store (bus.getMagnitude (channel, 0, numSamples), std::memory_order_relaxed);
}
} // namespace

float KestrovanAudioProcessor::softClip (float x) noexcept
{
    const float magnitude = std::abs (x);

    if (magnitude <= 0.9f)
        return x;

    return std::copysign (0.9f + 0.1f * std::tanh ((magnitude - 0.9f) / 0.1f), x);
}

void KestrovanAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    auto mainBus = getBusBuffer (buffer, false, 0);
    // Without a second bus this is an empty buffer, so numSide is 0 and the sidechain power stays
    // 0.
    auto sideBus = getBusCount (true) > 1 ? getBusBuffer (buffer, true, 1) : juce::AudioBuffer<float>();
    const int numSamples = buffer.getNumSamples();

    const bool playingFile = filePlayer != nullptr
                             && inputSource.load (std::memory_order_relaxed) == InputSource::audioFile;

    // The file's samples replace the input before the non-finite check, so they pass through the
    // same cleaning.
    if (playingFile)
        filePlayer->render (buffer, std::min (2, buffer.getNumChannels()), numSamples);

    replaceNonFinite (mainBus, numSamples);

    // Only when a file player exists and live input is chosen.
    if (filePlayer != nullptr && ! playingFile)
        fixOneSidedInput (buffer, numSamples);

    storePeaks (meters.inputPeak, mainBus, numSamples);

    if (mainBus.getNumChannels() >= 1)
        scopeFifo.write (mainBus.getReadPointer (0), numSamples);

    // Targets are set once per block; the smoothers then move toward them sample by sample.
    outputGainSmoothed.setTargetValue (outputGainFactor());
    bypassMixSmoothed.setTargetValue (bypassOn() ? 1.0f : 0.0f);
    rider.setParameters (readParameters());
    const bool guardOn = raw.guard->load (std::memory_order_relaxed) >= 0.5f;

    const int numMain = std::min (mainBus.getNumChannels(), maxBusChannels);
    const int numSide = std::min (sideBus.getNumChannels(), maxBusChannels);
    // Turns channel sums into means: stereo gives 0.5.
    const float mainScale = numMain >= 1 ? 1.0f / (float) numMain : 1.0f;
    const float sideScale = numSide >= 1 ? 1.0f / (float) numSide : 1.0f;

    // Fixed arrays keep the audio thread free of allocation; channels past maxBusChannels are
    // neither measured nor processed.
    float* main[maxBusChannels] {};
    const float* side[maxBusChannels] {};

    for (int channel = 0; channel < numMain; ++channel)
        main[channel] = mainBus.getWritePointer (channel);

    for (int channel = 0; channel < numSide; ++channel)
        side[channel] = sideBus.getReadPointer (channel);

    bool clipped = false;

    for (int start = 0; start < numSamples;)
    {
        // Up to the end of the block or of the current hop, whichever comes first.
        const int length = std::min (numSamples - start, rider.samplesUntilHop());

        for (int s = start; s < start + length; ++s)
        {
            float sumSq = 0.0f, sum = 0.0f;

            for (int channel = 0; channel < numMain; ++channel)
            {
                const float x = main[channel][s];
                sumSq += x * x;
                sum += x;
            }

            float sideSumSq = 0.0f;

            for (int channel = 0; channel < numSide; ++channel)
            {
                const float x = side[channel][s];

                // The sidechain is not cleaned by replaceNonFinite, so non-finite samples are
                // skipped here.
                if (std::isfinite (x))
                    sideSumSq += x * x;
            }

            const float outputGain = outputGainSmoothed.getNextValue();
            const float gain = rider.feed (sumSq * mainScale, sideSumSq * sideScale, sum * mainScale);
            const float z = gain * outputGain;
            const float mix = bypassMixSmoothed.getNextValue();

            for (int channel = 0; channel < numMain; ++channel)
            {
                const float x = main[channel][s];
                float y = x * z;

                // Tested before the soft clip and the bypass mix, so the clip meter lights even
                // when the guard is on.
                if (std::abs (y) > 1.0f)
                    clipped = true;

                if (guardOn)
                    y = softClip (y);

                // mix 1 gives the dry input (bypass), 0 the processed sample; values between
                // crossfade while the bypass ramps.
                main[channel][s] = y + (x - y) * mix;
            }
        }

        rider.countSamples (length);
        start += length;
    }

    if (clipped)
        meters.clipped.store (true, std::memory_order_relaxed);

    // Measured after processing and mixing, unlike the input peaks.
    storePeaks (meters.outputPeak, mainBus, numSamples);

    if (recorder != nullptr && mainBus.getNumChannels() >= 1)
    {
        // A mono bus passes channel 0 as both channels.
        const float* channels[2] { mainBus.getReadPointer (0),
                                   mainBus.getReadPointer (mainBus.getNumChannels() > 1 ? 1 : 0) };
        recorder->write (channels, numSamples);
    }
}

// A live input that arrives on one channel only (a microphone on one input of a stereo device)
// is copied to the silent channel: a channel more than 40 dB below the other for about half a
// second counts as unconnected.
void KestrovanAudioProcessor::fixOneSidedInput (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // Needs two channels both on the device and in the buffer.
    if (getTotalNumInputChannels() < 2 || buffer.getNumChannels() < 2)
        return;

    // Peak-hold decay with a 0.5 s time constant: 512 samples at 48 kHz gives exp(-512 / 24000),
    // about 0.979.
    const float decay = (float) std::exp (-numSamples / (getSampleRate() * 0.5));

    for (int channel = 0; channel < 2; ++channel)
        channelPeakHold[channel] = std::max (decay * channelPeakHold[channel],
                                             buffer.getMagnitude (channel, 0, numSamples));

    // 0.01 is 40 dB; the louder channel is copied over the quiet one.
    if (channelPeakHold[0] * 0.01f > channelPeakHold[1])
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
    else if (channelPeakHold[1] * 0.01f > channelPeakHold[0])
        buffer.copyFrom (0, 0, buffer, 1, 0, numSamples);
}
} // namespace kestrovan
