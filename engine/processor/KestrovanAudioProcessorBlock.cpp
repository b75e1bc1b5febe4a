// The work done on the audio thread for every block.
#include "engine/processor/KestrovanAudioProcessor.h"

#include <cmath>

#if JUCE_INTEL
 #include <emmintrin.h>
#endif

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

        // x - x is 0 exactly for finite x and NaN otherwise; unlike isfinite it vectorises.
        for (int s = 0; s < numSamples; ++s)
            data[s] = data[s] - data[s] == 0.0f ? data[s] : 0.0f;
    }
}

// The largest magnitude of a channel of finite samples.
float absolutePeak (const float* data, int numSamples) noexcept
{
    float peak = 0.0f;
    int i = 0;

#if JUCE_INTEL
    // The compiler will not vectorise a float maximum on its own.
    const __m128 magnitudeBits = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();

    for (; i + 8 <= numSamples; i += 8)
    {
        a = _mm_max_ps (a, _mm_and_ps (_mm_loadu_ps (data + i), magnitudeBits));
        b = _mm_max_ps (b, _mm_and_ps (_mm_loadu_ps (data + i + 4), magnitudeBits));
    }

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, _mm_max_ps (a, b));
    peak = std::max ({ lanes[0], lanes[1], lanes[2], lanes[3] });
#endif

    for (; i < numSamples; ++i)
        peak = std::max (peak, std::abs (data[i]));

    return peak;
}

void storePeaks (std::atomic<float> (&peaks)[2], const juce::AudioBuffer<float>& bus, int numSamples)
{
    for (int channel = 0; channel < std::min (bus.getNumChannels(), 2); ++channel)
        peaks[channel].store (absolutePeak (bus.getReadPointer (channel), numSamples),
                              std::memory_order_relaxed);
}

// The vocal's mean power over its channels and its mono mix, per sample. Summed from 0 in channel
// order, so mono and stereo give exactly what a loop over the channels would.
void measureVocal (float* const* main, int numMain, int start, int length, float* power, float* mono) noexcept
{
    if (numMain == 2)
    {
        const float* left = main[0] + start;
        const float* right = main[1] + start;

        for (int i = 0; i < length; ++i)
        {
            power[i] = RiderEngine::limitPower ((left[i] * left[i] + right[i] * right[i]) * 0.5f);
            mono[i] = (left[i] + right[i]) * 0.5f;
        }
    }
    else if (numMain == 1)
    {
        const float* x = main[0] + start;

        for (int i = 0; i < length; ++i)
        {
            power[i] = RiderEngine::limitPower (x[i] * x[i]);
            mono[i] = x[i];
        }
    }
    else
    {
        const float scale = numMain >= 1 ? 1.0f / (float) numMain : 1.0f;

        for (int i = 0; i < length; ++i)
        {
            float sumSq = 0.0f, sum = 0.0f;

            for (int channel = 0; channel < numMain; ++channel)
            {
                const float x = main[channel][start + i];
                sumSq += x * x;
                sum += x;
            }

            power[i] = RiderEngine::limitPower (sumSq * scale);
            mono[i] = sum * scale;
        }
    }
}

// The sidechain's mean power per sample; infinite and NaN samples add nothing and stay as they
// are. x - x is 0 exactly for finite x, and unlike isfinite it vectorises.
void measureSidechain (const float* const* side, int numSide, int start, int length, float* power) noexcept
{
    auto square = [] (float x) { return x - x == 0.0f ? x * x : 0.0f; };

    if (numSide == 2)
    {
        const float* left = side[0] + start;
        const float* right = side[1] + start;

        for (int i = 0; i < length; ++i)
            power[i] = RiderEngine::limitPower ((square (left[i]) + square (right[i])) * 0.5f);
    }
    else if (numSide == 1)
    {
        const float* x = side[0] + start;

        for (int i = 0; i < length; ++i)
            power[i] = RiderEngine::limitPower (square (x[i]));
    }
    else
    {
        const float scale = 1.0f / (float) numSide;

        for (int i = 0; i < length; ++i)
        {
            float sumSq = 0.0f;

            for (int channel = 0; channel < numSide; ++channel)
                sumSq += square (side[channel][start + i]);

            power[i] = RiderEngine::limitPower (sumSq * scale);
        }
    }
}
} // namespace

float KestrovanAudioProcessor::softClip (float x) noexcept
{
    const float magnitude = std::abs (x);

    if (magnitude <= 0.9f)
        return x;

    // In single precision the curve reaches 1.0 itself from about 1.8 (+5 dBFS) on; it is held
    // at the largest value below full scale instead.
    constexpr float belowFullScale = 1.0f - 0x1.0p-24f;
    return std::copysign (std::min (0.9f + 0.1f * std::tanh ((magnitude - 0.9f) / 0.1f), belowFullScale), x);
}

void KestrovanAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    auto mainBus = getBusBuffer (buffer, false, 0);
    auto sideBus = getBusCount (true) > 1 ? getBusBuffer (buffer, true, 1) : juce::AudioBuffer<float>();
    const int numSamples = buffer.getNumSamples();

    const bool playingFile = filePlayer != nullptr
                             && (inputSource.load (std::memory_order_relaxed) == InputSource::audioFile
                                 || filePlayer->isFadingOut());

    if (playingFile)
        filePlayer->render (buffer, std::min (2, buffer.getNumChannels()), numSamples);

    replaceNonFinite (mainBus, numSamples);

    if (filePlayer != nullptr && ! playingFile)
        fixOneSidedInput (buffer, numSamples);

    storePeaks (meters.inputPeak, mainBus, numSamples);

    if (mainBus.getNumChannels() >= 1)
        scopeFifo.write (mainBus.getReadPointer (0), numSamples);

    outputGainSmoothed.setTargetValue (outputGainFactor());
    bypassMixSmoothed.setTargetValue (isBypassed());
    rider.setParameters (readParameters());
    const bool guardOn = raw.guard.read() >= 0.5f;

    const int numMain = std::min (mainBus.getNumChannels(), maxBusChannels);
    const int numSide = std::min (sideBus.getNumChannels(), maxBusChannels);
    float* main[maxBusChannels] {};
    const float* side[maxBusChannels] {};

    for (int channel = 0; channel < numMain; ++channel)
        main[channel] = mainBus.getWritePointer (channel);

    for (int channel = 0; channel < numSide; ++channel)
        side[channel] = sideBus.getReadPointer (channel);

    int overOne = 0;

    // Hop by hop: the samples up to the end of the block or of the current hop, whichever comes
    // first, are measured into the rider's hop buffers and get the hop's gain ramp.
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (numSamples - start, rider.samplesUntilHop());
        const int first = rider.hopSampleCount;

        measureVocal (main, numMain, start, length, rider.hopVocalPower.data() + first, rider.hopMono.data() + first);

        if (numSide > 0)
            measureSidechain (side, numSide, start, length, rider.hopSidePower.data() + first);

        float* gain = segmentGain.data();
        const auto ramp = rider.ramp;

        for (int i = 0; i < length; ++i)
            gain[i] = ramp.at (first + i);

        if (outputGainSmoothed.isSmoothing())
            for (int i = 0; i < length; ++i)
                gain[i] *= outputGainSmoothed.getNextValue();
        else
            juce::FloatVectorOperations::multiply (gain, outputGainSmoothed.getTargetValue(), length);

        const bool fading = bypassMixSmoothed.isSmoothing();
        const float steadyMix = bypassMixSmoothed.getTargetValue();
        const bool fullyProcessed = ! fading && steadyMix == 0.0f;
        float* mix = segmentMix.data();

        if (fading)
            for (int i = 0; i < length; ++i)
                mix[i] = bypassMixSmoothed.getNextValue();
        else if (! fullyProcessed)
            std::fill (mix, mix + length, steadyMix);

        for (int channel = 0; channel < numMain; ++channel)
        {
            float* data = main[channel] + start;

            if (fullyProcessed)
            {
                // Fully processed: y + (x - y) * 0 is y.
                for (int i = 0; i < length; ++i)
                {
                    const float y = data[i] * gain[i];
                    overOne |= (int) (std::abs (y) > 1.0f);
                    data[i] = y;
                }

                if (guardOn)
                    for (int i = 0; i < length; ++i)
                        data[i] = softClip (data[i]);
            }
            else
            {
                for (int i = 0; i < length; ++i)
                {
                    const float x = data[i];
                    float y = x * gain[i];
                    overOne |= (int) (std::abs (y) > 1.0f);

                    if (guardOn)
                        y = softClip (y);

                    data[i] = y + (x - y) * mix[i];
                }
            }
        }

        rider.completeSamples (length, numSide > 0);
        start += length;
    }

    if (overOne != 0)
        meters.clipped.store (true, std::memory_order_relaxed);

    storePeaks (meters.outputPeak, mainBus, numSamples);

    if (recorder != nullptr && mainBus.getNumChannels() >= 1)
    {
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
    if (getTotalNumInputChannels() < 2 || buffer.getNumChannels() < 2)
        return;

    const float decay = (float) std::exp (-numSamples / (getSampleRate() * 0.5));

    for (int channel = 0; channel < 2; ++channel)
        channelPeakHold[channel] = std::max (decay * channelPeakHold[channel],
                                             buffer.getMagnitude (channel, 0, numSamples));

    if (channelPeakHold[0] * 0.01f > channelPeakHold[1])
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
    else if (channelPeakHold[1] * 0.01f > channelPeakHold[0])
        buffer.copyFrom (0, 0, buffer, 1, 0, numSamples);
}
} // namespace kestrovan
