/*
 * Renders the editor's background on a canvas scaled to the target pixels. renderBaseLayer fills a
 * diagonal gradient, draws the three bands at a quarter size, box-blurs them and stretches the
 * result back up. It then strokes each band's outline and its lines on top. renderBackground makes
 * a frosted copy of that layer, shrunk by 4, blurred and saturated, and draws each glass panel
 * with it. All band geometry is in canvas units and comes from curveY, sampled by makeBandShape
 * and makeBandLine. Colours are read from the palette and the skin index on every call.
 */
#include "editor/BackgroundRenderer.h"

#include "editor/Skins.h"

#include <cmath>
#include <cstring>

namespace kestrovan
{
namespace
{
// The glow is drawn and blurred at a quarter of the canvas whatever the scale, then stretched.
constexpr int glowWidth = 360;
// 360 x 225 is 1440 x 900 divided by glowScale.
constexpr int glowHeight = 225;
constexpr float glowScale = 4.0f;
// A 19-pixel window at glow size, which becomes 76 canvas units once stretched.
constexpr int glowBlurRadius = 9;

// The frost has a quarter of the base image's width and height, whatever the scale.
constexpr int frostFactor = 4;
constexpr int frostBlurRadius = 5;
// Each channel moves to 1.5 times its distance from grey.
constexpr float frostSaturation = 1.5f;

// Band curves are sampled every 20 units from 40 units left of the canvas to 40 right of it.
constexpr float curveOverhang = 40.0f;
constexpr float curveStep = 20.0f;

constexpr float panelCornerRadius = 22.0f;

// Alphas of the fine lines of a band, for |i| = 0..9 of the 19 lines: 255 x (0.42 - 0.03 |i|),
// rounded. Spelled out because 76.5 sits exactly on a rounding edge in floating point.
constexpr juce::uint8 fineLineAlphas[] = { 107, 99, 92, 84, 76, 69, 61, 54, 46, 38 };

// The main wave, plus a faster wave at 0.42 of its height, plus the offset scaled by a factor that
// swings between 0.3 and 1. The band therefore thins and swells along x: at offset halfWidth the
// edge lies 0.3 to 1 times halfWidth from the centre line.
float curveY (const GlowBand& band, float x, float offset)
{
    // 6.283 rather than 2 pi: the look was tuned with it.
    const auto u = x / canvasWidth;
    return band.centreY + band.amplitude * std::sin (6.283f * band.waves * u + band.phase)
         + 0.42f * band.amplitude * std::sin (14.4f * band.waves * u + 1.7f * band.phase)
         + (0.3f + 0.7f * std::abs (std::sin (5.1f * u + band.phase))) * offset;
}

// For width 1440: floor (1520 / 20) + 1 = 77 points, x from -40 to 1480.
int numCurvePoints (float width)
{
    return (int) std::floor ((width + 2.0f * curveOverhang) / curveStep) + 1;
}

float curveX (int index)
{
    return -curveOverhang + curveStep * (float) index;
}

juce::Image makeImage (int width, int height)
{
    // The final true clears the image to transparent.
    return juce::Image (juce::Image::ARGB, width, height, true);
}

void drawBandLines (juce::Graphics& g, const GlowBand& band)
{
    // A faint fill of the whole band sits under the lines.
    g.setColour (band.colour.withAlpha ((juce::uint8) 0x42));
    g.fillPath (makeBandShape (band, canvasWidth));

    const juce::PathStrokeType fine (0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    for (int i = -9; i <= 9; ++i)
    {
        // Alpha falls with distance from the band's centre: 107 on the centre line, 38 on the
        // outer lines at |i| = 9.
        g.setColour (band.colour.withAlpha (fineLineAlphas[std::abs (i)]));
        // i = -9..9 spreads the lines evenly from -halfWidth to +halfWidth.
        g.strokePath (makeBandLine (band, (float) i * band.halfWidth / 9.0f, canvasWidth), fine);
    }

    const juce::PathStrokeType highlight (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.setColour (palette::white.withAlpha ((juce::uint8) 0x8C));
    // A negative offset gives a smaller y, so the highlight runs near the band's upper edge.
    g.strokePath (makeBandLine (band, -0.72f * band.halfWidth, canvasWidth), highlight);
}

juce::Image renderGlow (const std::array<GlowBand, 3>& bands)
{
    // The glow image is the same size at every scale.
    auto glow = makeImage (glowWidth, glowHeight);

    {
        // The scope ends the Graphics before boxBlur writes to the pixels.
        juce::Graphics g (glow);
        // Shrinks canvas units by 4 so the bands fit the 360 x 225 image.
        g.addTransform (juce::AffineTransform::scale (1.0f / glowScale));

        for (const auto& band : bands)
        {
            g.setColour (band.colour.withAlpha ((juce::uint8) 0xBF));
            g.fillPath (makeBandShape (band, canvasWidth));
        }
    }

    boxBlur (glow, glowBlurRadius);
    return glow;
}

// Averages one line of pixels in place, `count` pixels `step` bytes apart, each byte (channel) on
// its own; `buffer` holds a copy of the line so that the window reads the original values.
void blurLine (juce::uint8* first, int count, int step, int bytesPerPixel, int radius, juce::uint8* buffer)
{
    // Each line is copied into a contiguous buffer first, because the running sum must read
    // unblurred values.
    for (int i = 0; i < count; ++i)
        std::memcpy (buffer + i * bytesPerPixel, first + i * step, (size_t) bytesPerPixel);

    const auto window = 2 * radius + 1;
    const auto last = count - 1;

    for (int c = 0; c < bytesPerPixel; ++c)
    {
        // Clamping the index repeats the edge pixel beyond either end.
        const auto at = [&] (int i) { return (int) buffer[juce::jlimit (0, last, i) * bytesPerPixel + c]; };

        int sum = 0;

        // Primes the window for pixel 0. With radius 1 and values 0, 30, 60, the sum is 0 + 0 + 30
        // = 30, and pixel 0 becomes 10.
        for (int i = -radius; i <= radius; ++i)
            sum += at (i);

        for (int i = 0; i < count; ++i)
        {
            // Integer division truncates toward zero.
            first[i * step + c] = (juce::uint8) (sum / window);
            // Slides the window one pixel: the next value enters and the oldest leaves.
            sum += at (i + radius + 1) - at (i - radius);
        }
    }
}
} // namespace

// Fields in order: centreY, amplitude, phase, halfWidth, waves, colour.
std::array<GlowBand, 3> getGlowBands()
{
    const auto skin = getSkinIndex();

    return { {
        { 140.0f, 70.0f, 0.6f, 62.0f, 1.1f, getSkinColour (skin, palette::glow2) },
        { 470.0f, 105.0f, 2.4f, 84.0f, 0.9f, getSkinColour (skin, palette::glow3) },
        { 760.0f, 80.0f, 4.3f, 70.0f, 1.25f, getSkinColour (skin, palette::glow1) },
    } };
}

juce::Image renderBackground (float scale, const std::vector<juce::Rectangle<int>>& panels)
{
    auto base = renderBaseLayer (scale);
    // The frost is taken before any panel is drawn, so the panels show the bands and never each
    // other.
    const auto frosted = makeFrostedCopy (base);

    juce::Graphics g (base);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

    for (const auto& panel : panels)
        drawGlassPanel (g, panel.toFloat(), frosted, scale);

    return base;
}

juce::Image renderBaseLayer (float scale)
{
    jassert (scale > 0.0f);

    // At scale 1.5 this gives 2160 x 1350 pixels.
    auto base = makeImage (juce::roundToInt (canvasWidth * scale), juce::roundToInt (canvasHeight * scale));
    const auto bands = getGlowBands();

    juce::Graphics g (base);
    g.addTransform (juce::AffineTransform::scale (scale));

    g.setGradientFill (juce::ColourGradient (palette::colour (palette::background), 0.0f, 0.0f,
                                             palette::colour (palette::background2), canvasWidth, canvasHeight,
                                             false));
    g.fillRect (0.0f, 0.0f, canvasWidth, canvasHeight);

    // Image drawing uses the context's opacity, set here to full.
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The stretch by 4 brings the 360 x 225 glow back to 1440 x 900 canvas units.
    g.drawImageTransformed (renderGlow (bands), juce::AffineTransform::scale (glowScale));

    for (const auto& band : bands)
        drawBandLines (g, band);

    return base;
}

juce::Image makeFrostedCopy (const juce::Image& base)
{
    // At scale 2, a 2880 x 1800 base gives a 720 x 450 frost.
    const auto width = base.getWidth() / frostFactor;
    const auto height = base.getHeight() / frostFactor;

    // An invalid image is returned here, and drawGlassPanel then skips the frost.
    if (width <= 0 || height <= 0)
        return {};

    auto copy = makeImage (width, height);

    {
        juce::Graphics g (copy);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        // The scope lets the Graphics end before boxBlur and saturate change the pixels.
        g.drawImageTransformed (base, juce::AffineTransform::scale (1.0f / (float) frostFactor));
    }

    boxBlur (copy, frostBlurRadius);
    saturate (copy, frostSaturation);
    return copy;
}

void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::Image& frosted, float scale)
{
    juce::Path panel;
    panel.addRoundedRectangle (area, panelCornerRadius);

    // The shadow is drawn before clipping, so it shows outside the panel.
    juce::DropShadow (palette::colour (palette::shadow), 26, { 0, 12 }).drawForPath (g, panel);

    {
        // Restores the clip and fill once the glass layers are drawn, so the edge strokes below
        // are not clipped.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (panel);

        if (frosted.isValid() && ! g.isClipEmpty())
        {
            // The shadow left its colour in the context; the glass shows the frost at full strength.
            g.setOpacity (1.0f);
            // Maps frost pixels back to canvas units: at scale 2, one frost pixel spans 2 units,
            // which is 4 base pixels.
            g.drawImageTransformed (frosted, juce::AffineTransform::scale ((float) frostFactor / scale));
        }

        g.setColour (palette::colour (palette::glassTint));
        g.fillPath (panel);

        const auto sheen = palette::colour (palette::sheen);
        // The sheen fades from the top-left corner to transparent at 0.34 of the way along the
        // diagonal.
        g.setGradientFill (juce::ColourGradient (sheen, area.getTopLeft(), sheen.withAlpha ((juce::uint8) 0),
                                                 area.getTopLeft() + juce::Point<float> (0.34f * area.getWidth(),
                                                                                         0.34f * area.getHeight()),
                                                 false));
        g.fillPath (panel);
    }

    const auto edge = palette::colour (palette::edgeHighlight);
    g.setColour (edge);
    g.strokePath (panel, juce::PathStrokeType (1.0f));

    // An inset of one unit on each side, with width and height held at zero or more.
    const auto inner = juce::Rectangle<float> (area.getX() + 1.0f, area.getY() + 1.0f,
                                               juce::jmax (0.0f, area.getWidth() - 2.0f),
                                               juce::jmax (0.0f, area.getHeight() - 2.0f));
    juce::Path innerEdge;
    innerEdge.addRoundedRectangle (inner, panelCornerRadius - 1.0f);
    // The inner edge fades from full colour to nothing over the top 26 units.
    g.setGradientFill (juce::ColourGradient::vertical (edge, area.getY(), edge.withAlpha ((juce::uint8) 0),
                                                       area.getY() + 26.0f));
    g.strokePath (innerEdge, juce::PathStrokeType (1.0f));
}

juce::Path makeBandShape (const GlowBand& band, float width)
{
    const auto count = numCurvePoints (width);
    juce::Path shape;
    // The path runs along the -halfWidth curve left to right, then back along +halfWidth, and
    // closes.
    shape.startNewSubPath (curveX (0), curveY (band, curveX (0), -band.halfWidth));

    for (int i = 1; i < count; ++i)
        shape.lineTo (curveX (i), curveY (band, curveX (i), -band.halfWidth));

    for (int i = count - 1; i >= 0; --i)
        shape.lineTo (curveX (i), curveY (band, curveX (i), band.halfWidth));

    shape.closeSubPath();
    return shape;
}

juce::Path makeBandLine (const GlowBand& band, float offset, float width)
{
    const auto count = numCurvePoints (width);
    juce::Path line;
    line.startNewSubPath (curveX (0), curveY (band, curveX (0), offset));

    for (int i = 1; i < count; ++i)
        line.lineTo (curveX (i), curveY (band, curveX (i), offset));

    return line;
}

void boxBlur (juce::Image& image, int radius)
{
    // An invalid image or a radius of zero or less leaves the image unchanged.
    if (! image.isValid() || radius <= 0)
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto bytesPerPixel = data.pixelStride;
    // Sized for the longer of a row and a column, so one buffer serves both directions.
    std::vector<juce::uint8> buffer ((size_t) (juce::jmax (data.width, data.height) * bytesPerPixel));

    // Three box passes approximate a Gaussian blur.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < data.height; ++y)
            blurLine (data.getLinePointer (y), data.width, bytesPerPixel, bytesPerPixel, radius, buffer.data());

        for (int x = 0; x < data.width; ++x)
            blurLine (data.getPixelPointer (x, 0), data.height, data.lineStride, bytesPerPixel, radius,
                      buffer.data());
    }
}

void saturate (juce::Image& image, float amount)
{
    if (! image.isValid())
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    const auto toByte = [] (float channel) { return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, channel) * 255.0f); };

    for (int y = 0; y < data.height; ++y)
    {
        for (int x = 0; x < data.width; ++x)
        {
            const auto colour = data.getPixelColour (x, y);
            const auto red = colour.getFloatRed();
            const auto green = colour.getFloatGreen();
            const auto blue = colour.getFloatBlue();
            // The weights add up to 1. For red 0.8, green 0.4, blue 0.2, grey is 0.498, and at
            // amount 1.5 red becomes 0.951.
            const auto grey = 0.3f * red + 0.59f * green + 0.11f * blue;

            // Results are clamped to 0..1 before rounding, and alpha is copied unchanged.
            data.setPixelColour (x, y, juce::Colour (toByte (grey + (red - grey) * amount),
                                                     toByte (grey + (green - grey) * amount),
                                                     toByte (grey + (blue - grey) * amount), colour.getAlpha()));
        }
    }
}
} // namespace kestrovan
