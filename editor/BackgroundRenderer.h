#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace kestrovan
{
// The editor's pre-rendered background: a diagonal gradient, three glowing wave bands with fine
// lines, and frosted glass panels behind the sections. Rendering is expensive, so the editor keeps
// the image and renders again only when the skin, the scale or the panel layout changes. Every
// function here reads the live palette and the skin index without locks: message thread only.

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

// The three bands in drawing order, coloured from the current skin's glow columns.
std::array<GlowBand, 3> getGlowBands();

// The background of 1440 x scale by 900 x scale pixels (each rounded) with a glass panel for every
// rectangle of `panels` (canvas units), drawn in order. The editor draws it scaled by 1 / scale.
// `scale` must be above zero.
juce::Image renderBackground (float scale, const std::vector<juce::Rectangle<int>>& panels);

// The gradient, the glow and the bands, without panels.
juce::Image renderBaseLayer (float scale);

// A blurred, saturated copy of `base` at a quarter of its size, seen through the glass panels;
// invalid when `base` is smaller than 4 pixels either way.
juce::Image makeFrostedCopy (const juce::Image& base);

// One glass panel over `area` (canvas units). `g` draws into the base image with the transform
// scale (scale); `frosted` is the base's frosted copy, skipped when invalid.
void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::Image& frosted, float scale);

// The band's area between the curves at offsets -halfWidth and +halfWidth, closed.
juce::Path makeBandShape (const GlowBand& band, float width);

// The open curve of the band at `offset`, sampled every 20 units from -40 to width + 40.
juce::Path makeBandLine (const GlowBand& band, float offset, float width);

// Three passes of a running-sum box blur of `radius` pixels over the (premultiplied) pixels, in
// place; pixels beyond the edges repeat the edge pixel.
void boxBlur (juce::Image& image, int radius);

// Moves every pixel's red, green and blue away from its grey value by `amount`, in place; alpha
// stays.
void saturate (juce::Image& image, float amount);
} // namespace kestrovan
