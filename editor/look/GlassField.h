#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kestrovan
{
// The standard background of fields, buttons and toggles: a rounded area in the skin's sheen
// with a 1-pixel edge highlight, both stronger when `highlighted` (mouse over or pressed).
void drawGlassField (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, bool highlighted);
} // namespace kestrovan
