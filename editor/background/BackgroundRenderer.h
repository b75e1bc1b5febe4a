#pragma once

#include "editor/background/BackgroundColours.h"
#include "editor/background/BackgroundFilters.h"
#include "editor/background/BackgroundGlassPanel.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <vector>

namespace kestrovan
{
// The editor's pre-rendered background: a diagonal gradient, three glowing wave bands with fine
// lines, and frosted glass panels behind the sections. Rendering is expensive, so the editor keeps
// the image and renders again only when the skin, the scale or the panel layout changes.
//
// The functions that take BackgroundColours draw in those and touch nothing shared, so they run
// on any thread; those without read the live palette and skin index without locks: message
// thread only.

// The canvas that the background covers, in canvas units.
constexpr float canvasWidth = 1440.0f;
constexpr float canvasHeight = 900.0f;

// One wave band; lengths in canvas units.
struct GlowBand
{
    float centreY;    // the centre line's mean height
    float amplitude;  // height of the main wave
    float phase;      // radians
    float halfWidth;  // half the band's thickness where it is widest
    float waves;      // main waves across the canvas
    juce::Colour colour;
};

// The three bands in drawing order, coloured from the skin's glow columns.
std::array<GlowBand, 3> getGlowBands (const BackgroundColours& colours);
std::array<GlowBand, 3> getGlowBands();

// The background of 1440 x scale by 900 x scale pixels (each rounded) with a glass panel for every
// rectangle of `panels` (canvas units), drawn in order. The editor draws it scaled by 1 / scale.
// `scale` must be above zero.
juce::Image renderBackground (float scale, const std::vector<juce::Rectangle<int>>& panels);

// The same in `colours`. `abandon` is asked between the steps; once it answers true the
// rendering stops and returns an invalid image (a worker's request that a newer one replaced).
juce::Image renderBackground (float scale, const std::vector<juce::Rectangle<int>>& panels,
                              const BackgroundColours& colours, const std::function<bool()>& abandon = {});

// The gradient, the glow and the bands, without panels.
juce::Image renderBaseLayer (float scale, const BackgroundColours& colours);
juce::Image renderBaseLayer (float scale);

// A blurred, saturated copy of `base` at a quarter of its size, seen through the glass panels;
// invalid when `base` is smaller than 4 pixels either way.
juce::Image makeFrostedCopy (const juce::Image& base);

// The band's area between the curves at offsets -halfWidth and +halfWidth, closed.
juce::Path makeBandShape (const GlowBand& band, float width);

// The open curve of the band at `offset`, sampled every 20 units from -40 to width + 40.
juce::Path makeBandLine (const GlowBand& band, float offset, float width);
} // namespace kestrovan
