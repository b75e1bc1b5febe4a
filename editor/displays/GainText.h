#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kestrovan
{
// A gain in dB as the rider display, the readout and the activity display show it: one decimal,
// "+" in front of gains that round above zero, and never "-0.0" (-0.04 dB reads 0.0).
juce::String formatGain (float gainDb);

// A level in dB with one decimal and no sign for positive values; never "-0.0".
juce::String formatDecibels (float levelDb);

// Green at or above 0 dB (gain added), amber below (gain taken away).
juce::Colour gainColour (float gainDb);
} // namespace kestrovan
