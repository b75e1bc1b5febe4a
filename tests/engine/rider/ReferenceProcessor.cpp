/*
 * Runs the reference rider over a block one sample at a time: each call re-reads every parameter
 * through the host-value callback, reduces the main and sidechain channels to mean powers and a
 * mono sum, and multiplies each main sample by the rider's gain times a ramped output gain.
 * prepare must run before process, and the rider's state carries across blocks. The bypass ramp
 * blends back toward the dry sample, and clipped latches once any processed sample passes full
 * scale.
 */
#include "ReferenceProcessor.h"

#include <algorithm>
#include <cmath>

namespace kestrovan::test
{
namespace
{
float clipGuard (float x)
{
    const float size = std::abs (x);
    if (size <= 0.9f)
        return x;

    const float curved = 0.9f + 0.1f * std::tanh ((size - 0.9f) / 0.1f);
    return x < 0.0f ? -curved : curved;
}

bool isOn (float value)
{
    return value >= 0.5f;
}
} // namespace

ReferenceRider::Settings ReferenceProcessor::readSettings (const HostValue& value)
{
    ReferenceRider::Settings s;
    s.targetDb = value ("target");
    s.vocalSensDb = value ("vocalSens");
    s.holdMs = value ("holdTime");
    s.attackMs = value ("attack");
    s.releaseMs = value ("release");
    s.idleMs = value ("idleTime");
    s.dynamics = value ("dynamics") * 0.01f;
    s.rangeMinDb = value ("rangeMin");
    s.rangeMaxDb = value ("rangeMax");
    s.idleGainDb = value ("idleGain");
    s.riderGainDb = value ("riderGain");
    s.manualOn = isOn (value ("manualOn"));
    // Choices are rounded and clamped first, so an autoMode of 5 counts as index 2, the only index
    // that sets automationRead.
    s.automationRead = std::clamp (juce::roundToInt (value ("autoMode")), 0, 2) == 2;
    s.speedMode = std::clamp (juce::roundToInt (value ("speedMode")), 0, 3);
    s.musicOn = isOn (value ("musicOn"));
    s.musicSens = value ("musicSens") * 0.01f;
    s.musicRefDb = value ("musicRef");
    s.breathOn = isOn (value ("breathOn"));
    s.breathSens = value ("breathSens") * 0.01f;
    s.breathHoldMs = value ("breathHold");
    s.sibilanceOn = isOn (value ("sibilanceOn"));
    s.sibilanceSens = value ("sibilanceSens") * 0.01f;
    return s;
}

void ReferenceProcessor::prepare (double sampleRate, const HostValue& value)
{
    outputGain.reset (sampleRate, 0.02);
    bypassMix.reset (sampleRate, 0.02);
    outputGain.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (value ("outputGain")));
    bypassMix.setCurrentAndTargetValue (isOn (value ("bypass")) ? 1.0f : 0.0f);
    // Settings go in before prepare because the rider's reset takes its range and starting gain
    // from them.
    rider.setSettings (readSettings (value));
    rider.prepare (sampleRate);
}

void ReferenceProcessor::process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& side,
                                  const HostValue& value)
{
    const int numMain = main.getNumChannels();
    const int numSide = side.getNumChannels();
    outputGain.setTargetValue (juce::Decibels::decibelsToGain (value ("outputGain")));
    bypassMix.setTargetValue (isOn (value ("bypass")) ? 1.0f : 0.0f);
    rider.setSettings (readSettings (value));
    const bool guardOn = isOn (value ("guard"));
    const float mainScale = numMain >= 1 ? 1.0f / (float) numMain : 1.0f;
    const float sideScale = numSide >= 1 ? 1.0f / (float) numSide : 1.0f;

    for (int s = 0; s < main.getNumSamples(); ++s)
    {
        float sumSq = 0.0f, sum = 0.0f;

        for (int c = 0; c < numMain; ++c)
        {
            float x = main.getSample (c, s);
            // Zeroing the sample in the buffer keeps it out of both the rider's power and the gain
            // loop below, which reads the cleaned value.
            if (! std::isfinite (x))
                main.setSample (c, s, x = 0.0f);
            sumSq += x * x;
            sum += x;
        }

        float sideSumSq = 0.0f;
        // The const sidechain cannot be cleaned, so non-finite samples are skipped, while the mean
        // still divides by every channel.
        for (int c = 0; c < numSide; ++c)
            if (const float x = side.getSample (c, s); std::isfinite (x))
                sideSumSq += x * x;

        const float og = outputGain.getNextValue();
        const float g = rider.sample (sumSq * mainScale, sideSumSq * sideScale, sum * mainScale);
        const float z = g * og;
        const float mix = bypassMix.getNextValue();

        for (int c = 0; c < numMain; ++c)
        {
            const float x = main.getSample (c, s);
            float y = x * z;
            // Clipping is judged before the guard and the bypass blend, and the flag is never
            // cleared here.
            clipped = clipped || std::abs (y) > 1.0f;
            if (guardOn)
                y = clipGuard (y);
            main.setSample (c, s, y + (x - y) * mix);
        }
    }
}
} // namespace kestrovan::test
