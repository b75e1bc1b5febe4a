#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace kestrovan
{
// The soft shadow under a glass panel of the background: the look of juce::DropShadow at a cost
// that does not grow with the radius. JUCE blurs the shape's mask with 2 x radius rounds of a
// three-tap average per direction (O(radius) per pixel); this one blurs the same mask, at the
// same resolution (canvas units) and over the same area, with three running-sum box passes per
// direction whose combined variance is that of JUCE's filter, so it is O(1) per pixel.
//
// JUCE then stretches the mask onto the image through the scaled Graphics, interpolating every
// pixel of the shadow's area. This one interpolates the mask itself, the same way, into a mask
// at the image's resolution, and leaves out the part that an opaque panel will cover anyway.
//
// Pure drawing on the given Graphics and images: safe on any thread that owns them.
class BackgroundShadow
{
public:
    BackgroundShadow (juce::Colour colour, int radius, juce::Point<int> offset);

    // Fills the blurred shape of `path` (canvas units), moved by the offset, in the colour. `g`
    // draws into the image with the transform scale (scale). Like juce::DropShadow, nothing is
    // drawn beyond radius + 1 units of the moved shape, nor beyond radius + 1 units of the clip.
    // `covered` (canvas units) is painted over opaquely afterwards, so the shadow skips it.
    void drawForPath (juce::Graphics& g, const juce::Path& path, float scale, juce::Rectangle<int> covered = {}) const;

    // The single-channel mask that drawForPath draws at `area`'s top-left corner: the shape of
    // `path` moved by the offset, filled white within `area` and blurred.
    juce::Image renderMask (const juce::Path& path, juce::Rectangle<int> area) const;

    // The widths of the three box passes (2 r + 1, odd) whose variances add up nearest to that
    // of JUCE's 2 x radius rounds of [1, 1, 1] / 3, which is 2 x radius x 2/3 pixels squared.
    static std::array<int, 3> boxWidthsFor (int radius);

private:
    juce::Colour colour;
    int radius;
    juce::Point<int> offset;
    std::array<int, 3> boxWidths;
};
} // namespace kestrovan
