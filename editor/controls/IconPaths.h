#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kestrovan
{
// The vector icons of the icon buttons, built from proportions of a square box so that they scale
// with the button. Ids are the values of IconButton::Icon; an unknown id gives an empty path.
// Message thread (painting code).
juce::Path makeIconPath (int icon, juce::Rectangle<float> box);

// True for the icons that are filled rather than stroked. The favourite heart is filled only while
// its button is active.
bool isFilledIcon (int icon, bool active);
} // namespace kestrovan
