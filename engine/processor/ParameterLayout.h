#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kestrovan
{
// The 25 parameters in host order, with their ranges, defaults, labels and value texts.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace kestrovan
