#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kestrovan
{
// An image enlarged by a fixed factor with the bilinear interpolation that JUCE's software
// renderer uses at medium and high resampling quality: each target pixel's centre is mapped
// into the source and blended from the four nearest source pixels with 8-bit weights, the edge
// pixels repeated beyond the edges. JUCE does this for every pixel through a general transform;
// here each source row is interpolated across once and target rows are mixed from two of them,
// which gives the same values (JUCE steps its positions along a span, so now and then one
// differs by a level) at a fraction of the cost.
//
// The background's renderer uses it for the glow, the frost under the glass panels and the
// panels' shadows. Works on images it is given: safe on any thread that owns them.
class BackgroundStretch
{
public:
    // `source`, ARGB or single-channel, enlarged `factor` times, its top-left corner at `origin`
    // (target pixels).
    BackgroundStretch (const juce::Image& source, float factor, juce::Point<float> origin);

    // The target pixels `pixels` as an image in the source's format; those inside `skip` stay
    // clear.
    juce::Image render (juce::Rectangle<int> pixels, juce::Rectangle<int> skip = {});

    // Blends the target pixels `pixels` of an ARGB source over the same pixels of `target`, an
    // ARGB image, as drawing it at full opacity would.
    void blendOnto (juce::Image& target, juce::Rectangle<int> pixels);

    // Draws `image` through `g`, which draws with the transform scale (scale), so that each of
    // its pixels lands on one image pixel, its top-left one on `topLeft`. `fillAlphaChannel` as
    // for juce::Graphics::drawImageTransformed.
    static void drawOnPixels (juce::Graphics& g, const juce::Image& image, juce::Point<int> topLeft, float scale,
                              bool fillAlphaChannel);

    // The largest rectangle of whole units inside `area`; empty when there is none.
    static juce::Rectangle<int> wholeUnitsWithin (juce::Rectangle<float> area);

private:
    // Where a target pixel's centre falls in the source along one axis: the first of the two
    // source pixels to blend and the weight (0..256) of the second.
    struct Tap
    {
        int index;
        juce::uint32 weight;
    };

    std::vector<Tap> tapsFor (int first, int count, float originOnAxis, int sourceSize) const;
    void prepare (juce::Rectangle<int> pixels);
    const juce::uint16* sourceRowAcross (int sourceRow);
    void mixRow (int targetRow, juce::uint8* out, int from, int to);

    juce::Image source;
    juce::Image::BitmapData sourceData;
    int channels;
    float factor;
    juce::Point<float> origin;

    // For the pixels being made: the column taps, and two source rows interpolated across them
    // (channel values x 256), with the source rows they hold.
    std::vector<Tap> columns;
    std::vector<Tap> rows;
    int firstRow = 0;
    std::vector<juce::uint16> across[2];
    int acrossRow[2] = { -1, -1 };
};
} // namespace kestrovan
