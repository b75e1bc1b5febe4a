#pragma once

#include "engine/presets/ParameterValue.h"

#include <vector>

namespace kestrovan
{
// One entry of the preset list: "Init", a factory preset or a user preset file.
struct Preset
{
    juce::String name;                 // at most 64 characters for user presets
    juce::String category { "User" };
    bool isFactory = true;             // reading a user preset file clears it
    juce::File file;                   // the file of a user preset; empty otherwise
    std::vector<ParameterValue> values; // preset parameters missing here load as their defaults
};
} // namespace kestrovan
