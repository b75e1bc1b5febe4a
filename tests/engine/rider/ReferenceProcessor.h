// The processor's block processing written out plainly around the reference rider: parameters
// read from their host values, non-finite samples cleaned, the output gain and bypass ramps, the
// clip guard, all one sample at a time.
#pragma once

#include "ReferenceRider.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

namespace kestrovan::test
{
class ReferenceProcessor
{
public:
    // A parameter's value in its own units ("target" in dB, "dynamics" in %, switches 0 or 1,
    // choices as their index), as the host sees it.
    using HostValue = std::function<float (const char* id)>;

    static ReferenceRider::Settings readSettings (const HostValue& value);

    void prepare (double sampleRate, const HostValue& value);

    // Processes the main channels in place; `side` may have no channels.
    void process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& side, const HostValue& value);

    ReferenceRider rider;
    bool clipped = false;

private:
    juce::SmoothedValue<float> outputGain { 0.0f }, bypassMix { 0.0f };
};
} // namespace kestrovan::test
