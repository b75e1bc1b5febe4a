#pragma once

#include "editor/background/BackgroundColours.h"

#include <juce_graphics/juce_graphics.h>

namespace kestrovan
{
// The frosted copy of the background is this many times smaller than the base image each way.
constexpr int frostReduction = 4;

// One frosted glass panel of the editor's background over `area` (canvas units): its soft
// shadow, the frost seen through it, the tint, the sheen and the edge highlights. `g` draws into
// the base image with the transform scale (scale); `frosted` is the base's frosted copy, skipped
// when invalid. Drawn in `colours`; on any thread that owns the image.
void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::Image& frosted, float scale,
                     const BackgroundColours& colours);

// The same in the current skin's colours. Message thread only.
void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::Image& frosted, float scale);
} // namespace kestrovan
