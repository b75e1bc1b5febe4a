#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan
{
// One parameter's value in a preset or an A/B snapshot.
struct ParameterValue
{
    juce::String id;
    float value = 0.0f; // the parameter's own units (dB, ms, %, choice index, 0/1), not normalised
};
} // namespace kestrovan
