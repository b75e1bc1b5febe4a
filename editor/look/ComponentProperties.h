#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// Names of the component properties through which a widget asks the look and feel for a variant
// of a standard control.
namespace property
{
inline const juce::Identifier accent { "accent" };   // int: the ARGB of the accent colour
inline const juce::Identifier flat { "flat" };       // bool: a button without background
inline const juce::Identifier switchStyle { "switch" }; // bool: a toggle drawn as a sliding switch
inline const juce::Identifier bipolar { "bipolar" }; // bool: a knob whose value arc starts mid-range
} // namespace property

// Stores the accent that `component` and its children are drawn with.
void setAccent (juce::Component& component, juce::Colour colour);

// The accent of `component` or of its nearest ancestor that has one; `fallback` when none has.
juce::Colour getAccent (const juce::Component* component, juce::Colour fallback);

// True when the component's property `name` holds true.
bool hasFlag (const juce::Component& component, const juce::Identifier& name);
} // namespace kestrovan
