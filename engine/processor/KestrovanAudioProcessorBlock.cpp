// The work done on the audio thread for every block.
#include "engine/processor/KestrovanAudioProcessor.h"

#include "engine/processor/SampleLoops.h"

#include <cmath>

namespace kestrovan
{
namespace
{
// Main and sidechain buses are mono or stereo; anything wider is measured and processed on its
// first channels only, so nothing is ever allocated here.
constexpr int maxBusChannels = 8;

// Infinite and NaN samples become silence.
void replaceNonFinite (juce::AudioBuffer<float>& bus, int fromChannel, int numSamples) noexcept
{
    for (int channel = fromChannel; channel < bus.getNumChannels(); ++channel)
        sampleLoops::replaceNonFiniteAndPeak (bus.getWritePointer (channel), numSamples);
}

void storePeaks (std::atomic<float> (&meter)[2], const juce::AudioBuffer<float>& bus, const float (&peaks)[2]) noexcept
{
    for (int channel = 0; channel < std::min (bus.getNumChannels(), 2); ++channel)
        meter[channel].store (peaks[channel], std::memory_order_relaxed);
}
} // namespace

float KestrovanAudioProcessor::softClip (float x) noexcept
{
    const float magnitude = std::abs (x);

    if (magnitude <= softClipKnee)
        return x;

    // In single precision the curve reaches 1.0 itself from about 1.8 (+5 dBFS) on; it is held
    // at the largest value below full scale instead.
    constexpr float belowFullScale = 1.0f - 0x1.0p-24f;
    return std::copysign (std::min (0.9f + 0.1f * std::tanh ((magnitude - 0.9f) / 0.1f), belowFullScale), x);
}

// Any layout, bypass mix and output gain: applies the ramp, the output gain, and while the bypass
// mix is not 0 the clip guard and the mix. Returns the largest magnitude of each
// channel after the gain.
void KestrovanAudioProcessor::applyGainInGeneral (float* const* main, int numMain, int start, int length, int first,
                                                  bool guardOn, float* peaks) noexcept
{
    float* gain = segmentGain.data();
    const auto ramp = rider.ramp;

    if (outputGainSmoothed.isSmoothing())
    {
        for (int i = 0; i < length; ++i)
            gain[i] = ramp.at (first + i) * outputGainSmoothed.getNextValue();
    }
    else
    {
        const float outputGain = outputGainSmoothed.getTargetValue();

        for (int i = 0; i < length; ++i)
            gain[i] = ramp.at (first + i) * outputGain;
    }

    const bool fading = bypassMixSmoothed.isSmoothing();
    const float steadyMix = bypassMixSmoothed.getTargetValue();

    if (! fading && steadyMix == 0.0f)
    {
        // Fully processed: y + (x - y) * 0 is y; the caller applies the clip guard.
        for (int channel = 0; channel < numMain; ++channel)
            peaks[channel] = sampleLoops::applyGain (main[channel] + start, gain, length);

        return;
    }

    float* mix = segmentMix.data();

    if (fading)
        for (int i = 0; i < length; ++i)
            mix[i] = bypassMixSmoothed.getNextValue();
    else
        std::fill (mix, mix + length, steadyMix);

    for (int channel = 0; channel < numMain; ++channel)
    {
        float* data = main[channel] + start;
        float peak = 0.0f;

        for (int i = 0; i < length; ++i)
        {
            const float x = data[i];
            float y = x * gain[i];
            peak = std::max (peak, std::abs (y));

            if (guardOn)
                y = softClip (y);

            data[i] = y + (x - y) * mix[i];
        }

        peaks[channel] = peak;
    }
}

void KestrovanAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    bool refused = false;

    for (auto* notice : refusalNotices)
        refused = notice->takeRefusal() || refused;

    if (valuesToAnnounce.exchange (false) || refused)
        announceValuesToHost();

    auto mainBus = getBusBuffer (buffer, false, 0);
    auto sideBus = getBusCount (true) > 1 ? getBusBuffer (buffer, true, 1) : juce::AudioBuffer<float>();
    const int numSamples = buffer.getNumSamples();

    const bool playingFile = filePlayer != nullptr
                             && (inputSource.load (std::memory_order_relaxed) == InputSource::audioFile
                                 || filePlayer->isFadingOut());

    if (playingFile)
        filePlayer->render (buffer, std::min (2, buffer.getNumChannels()), numSamples);

    // Infinite and NaN samples become silence before anything reads them: a live input that may
    // need fixing and channels beyond those processed here at once, the rest in the loop below.
    if (filePlayer != nullptr && ! playingFile)
    {
        replaceNonFinite (mainBus, 0, numSamples);
        fixOneSidedInput (buffer, numSamples);
    }
    else
    {
        replaceNonFinite (mainBus, maxBusChannels, numSamples);
    }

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

    float inputPeaks[2] {}, outputPeaks[2] {};
    float gainedPeak = 0.0f; // the largest magnitude after the gain, before the clip guard

    // Hop by hop: the samples up to the end of the block or of the current hop, whichever comes
    // first, are measured into the rider's hop buffers and get the hop's gain ramp.
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (numSamples - start, rider.samplesUntilHop());
        const int first = rider.hopSampleCount;
        float* power = rider.hopVocalPower.data() + first;
        float* mono = rider.hopMono.data() + first;

        if (numSide > 0)
            sampleLoops::measureSidechain (side, numSide, start, length, rider.hopSidePower.data() + first);

        float peaks[maxBusChannels] {}; // after the gain
        const bool fullyProcessed = ! bypassMixSmoothed.isSmoothing() && bypassMixSmoothed.getTargetValue() == 0.0f;

        if (fullyProcessed && ! outputGainSmoothed.isSmoothing() && (numMain == 1 || numMain == 2))
        {
            // The usual case in one pass over the samples.
            sampleLoops::SegmentPeaks segment;
            sampleLoops::measureAndApplyGain (main, numMain, start, length, rider.ramp, first,
                                              outputGainSmoothed.getTargetValue(), power, mono, segment);

            for (int channel = 0; channel < numMain; ++channel)
            {
                inputPeaks[channel] = std::max (inputPeaks[channel], segment.input[channel]);
                peaks[channel] = segment.gained[channel];
            }
        }
        else
        {
            for (int channel = 0; channel < numMain; ++channel)
            {
                const float peak = sampleLoops::replaceNonFiniteAndPeak (main[channel] + start, length);

                if (channel < 2)
                    inputPeaks[channel] = std::max (inputPeaks[channel], peak);
            }

            sampleLoops::measureVocal (main, numMain, start, length, power, mono);
            applyGainInGeneral (main, numMain, start, length, first, guardOn, peaks);
        }

        for (int channel = 0; channel < numMain; ++channel)
        {
            float* data = main[channel] + start;
            gainedPeak = std::max (gainedPeak, peaks[channel]);
            bool changedAfterGain = ! fullyProcessed;

            // Below the knee the clip guard changes nothing.
            if (guardOn && fullyProcessed && peaks[channel] > softClipKnee)
            {
                for (int i = 0; i < length; ++i)
                    data[i] = softClip (data[i]);

                changedAfterGain = true;
            }

            if (channel < 2)
                outputPeaks[channel] = std::max (outputPeaks[channel], changedAfterGain ? sampleLoops::absolutePeak (data, length)
                                                                                        : peaks[channel]);
        }

        rider.completeSamples (length, numSide > 0);
        start += length;
    }

    if (gainedPeak > 1.0f)
        meters.clipped.store (true, std::memory_order_relaxed);

    storePeaks (meters.inputPeak, mainBus, inputPeaks);
    storePeaks (meters.outputPeak, mainBus, outputPeaks);

    if (recorder != nullptr && mainBus.getNumChannels() >= 1)
    {
        const float* channels[2] { mainBus.getReadPointer (0),
                                   mainBus.getReadPointer (mainBus.getNumChannels() > 1 ? 1 : 0) };
        recorder->write (channels, numSamples);
    }

    if (getSampleRate() > 0.0)
        automationWriter->onAudioThread (isWritingAutomation(), rider.appliedGainDb.load (std::memory_order_relaxed),
                                         numSamples / getSampleRate(), isNonRealtime());
}

// A host can restore a state while an earlier change it has not yet read back waits in the VST3
// wrapper (one host sets the program, then restores the state in the same project load), and the
// wrapper passes no change on while a state is being restored: the host would read the program's
// values after the state's. Telling it every value once more from the audio thread replaces what
// waits there. The same tells a host that sent a value that is not a number which value the
// parameter kept. The parameter tree takes an unchanged value as no change.
void KestrovanAudioProcessor::announceValuesToHost() noexcept
{
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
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
