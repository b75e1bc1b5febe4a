/*
 * Builds the editor background in stages. renderBase fills the diagonal gradient at the requested
 * scale. It then blends in the glow of the three band shapes, drawn small, blurred and stretched
 * back up with BackgroundStretch, and strokes each band's fine lines and highlight on top.
 * renderBackground takes a frosted, reduced copy of that base and draws one glass panel per
 * rectangle over it. The band geometry comes from curveY, sampled along x by numCurvePoints and
 * curveX, and makeBandShape and makeBandLine both build on it. The abandon callback is polled
 * between stages, so a superseded render stops early.
 */
#include "editor/background/BackgroundRenderer.h"

#include "editor/background/BackgroundFilters.h"
#include "editor/background/BackgroundStretch.h"
#include "editor/look/Skins.h"

#include <cmath>

namespace kestrovan
{
namespace
{
// The glow is drawn and blurred at a quarter of the canvas whatever the scale, then stretched.
constexpr int glowWidth = 360;
constexpr int glowHeight = 225;
constexpr float glowScale = 4.0f;
constexpr int glowBlurRadius = 9;

constexpr int frostBlurRadius = 5;
constexpr float frostSaturation = 1.5f;

// Band curves are sampled every 20 units from 40 units left of the canvas to 40 right of it.
constexpr float curveOverhang = 40.0f;
constexpr float curveStep = 20.0f;

// Alphas of the fine lines of a band, for |i| = 0..9 of the 19 lines: 255 x (0.42 - 0.03 |i|),
// rounded. Spelled out because 76.5 sits exactly on a rounding edge in floating point.
constexpr juce::uint8 fineLineAlphas[] = { 107, 99, 92, 84, 76, 69, 61, 54, 46, 38 };

// Height of the band's curve at x. It adds a main sine of `waves` periods across the canvas and a
// faster ripple at 0.42 of the amplitude. The offset is scaled between 0.3 and 1 by a slow sine of
// x, so the band narrows and widens along its length.
float curveY (const GlowBand& band, float x, float offset)
{
    // 6.283 rather than 2 pi: the look was tuned with it.
    const auto u = x / canvasWidth;
    return band.centreY + band.amplitude * std::sin (6.283f * band.waves * u + band.phase)
         + 0.42f * band.amplitude * std::sin (14.4f * band.waves * u + 1.7f * band.phase)
         + (0.3f + 0.7f * std::abs (std::sin (5.1f * u + band.phase))) * offset;
}

int numCurvePoints (float width)
{
    // For a width of 1440 this gives floor (1520 / 20) + 1 = 77 points, with x running from -40 to
    // 1480, so the curve's ends lie outside the canvas.
    return (int) std::floor ((width + 2.0f * curveOverhang) / curveStep) + 1;
}

float curveX (int index)
{
    return -curveOverhang + curveStep * (float) index;
}

juce::Image makeImage (int width, int height)
{
    // The last argument clears the pixels to transparent, which the glow relies on since only the
    // bands are drawn into it.
    return juce::Image (juce::Image::ARGB, width, height, true);
}

void drawBandLines (juce::Graphics& g, const GlowBand& band)
{
    // A faint fill of the whole band sits beneath its lines.
    g.setColour (band.colour.withAlpha ((juce::uint8) 0x42));
    g.fillPath (makeBandShape (band, canvasWidth));

    const juce::PathStrokeType fine (0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    // There are 19 lines, evenly spaced from -halfWidth to +halfWidth. The centre line is the most
    // opaque and the alpha falls off symmetrically through |i|.
    for (int i = -9; i <= 9; ++i)
    {
        g.setColour (band.colour.withAlpha (fineLineAlphas[std::abs (i)]));
        g.strokePath (makeBandLine (band, (float) i * band.halfWidth / 9.0f, canvasWidth), fine);
    }

    const juce::PathStrokeType highlight (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.setColour (palette::white.withAlpha ((juce::uint8) 0x8C));
    // A brighter white line at 0.72 of the half width on the negative-offset side of the band.
    g.strokePath (makeBandLine (band, -0.72f * band.halfWidth, canvasWidth), highlight);
}

juce::Image renderGlow (const std::array<GlowBand, 3>& bands)
{
    // 360 x 225 is the canvas divided by glowScale each way, so the 1/4 transform maps the whole
    // canvas onto it and the blur stays cheap at any scale.
    auto glow = makeImage (glowWidth, glowHeight);

    {
        juce::Graphics g (glow);
        g.addTransform (juce::AffineTransform::scale (1.0f / glowScale));

        for (const auto& band : bands)
        {
            g.setColour (band.colour.withAlpha ((juce::uint8) 0xBF));
            g.fillPath (makeBandShape (band, canvasWidth));
        }
    }

    // The inner scope has already ended the Graphics, so its drawing is finished before the pixels
    // are blurred.
    boxBlur (glow, glowBlurRadius);
    return glow;
}

// The base layer; stops between its steps, with the image unfinished, once `abandoned` is true.
template <typename Abandoned>
juce::Image renderBase (float scale, const BackgroundColours& colours, Abandoned&& abandoned)
{
    jassert (scale > 0.0f);

    // For example, scale 1.5 gives a base of 2160 x 1350 pixels.
    auto base = makeImage (juce::roundToInt (canvasWidth * scale), juce::roundToInt (canvasHeight * scale));
    const auto bands = getGlowBands (colours);

    {
        juce::Graphics g (base);
        g.addTransform (juce::AffineTransform::scale (scale));
        // The gradient runs from the canvas's top-left corner to its bottom-right corner.
        g.setGradientFill (juce::ColourGradient (colours.background, 0.0f, 0.0f, colours.background2, canvasWidth,
                                                 canvasHeight, false));
        g.fillRect (0.0f, 0.0f, canvasWidth, canvasHeight);
    }

    // The partial image returned here is discarded by renderBackground, which checks abandoned()
    // again.
    if (abandoned())
        return base;

    // The glow stretched over the whole canvas with high-quality (bilinear) interpolation.
    BackgroundStretch (renderGlow (bands), glowScale * scale, {}).blendOnto (base, base.getBounds());

    // A fresh context is opened only after blendOnto has written the glow through BitmapData, so
    // the lines land on top of it.
    juce::Graphics g (base);
    g.addTransform (juce::AffineTransform::scale (scale));

    for (const auto& band : bands)
    {
        if (abandoned())
            return base;

        drawBandLines (g, band);
    }

    return base;
}
} // namespace

// Fields in order: centreY, amplitude, phase, halfWidth, waves, colour. The bands lie top to
// bottom, using glow colours 1, 2 and 0.
std::array<GlowBand, 3> getGlowBands (const BackgroundColours& colours)
{
    return { {
        { 140.0f, 70.0f, 0.6f, 62.0f, 1.1f, colours.glow[1] },
        { 470.0f, 105.0f, 2.4f, 84.0f, 0.9f, colours.glow[2] },
        { 760.0f, 80.0f, 4.3f, 70.0f, 1.25f, colours.glow[0] },
    } };
}

std::array<GlowBand, 3> getGlowBands()
{
    return getGlowBands (BackgroundColours::ofCurrentSkin());
}

juce::Image renderBackground (float scale, const std::vector<juce::Rectangle<int>>& panels)
{
    return renderBackground (scale, panels, BackgroundColours::ofCurrentSkin());
}

juce::Image renderBackground (float scale, const std::vector<juce::Rectangle<int>>& panels,
                              const BackgroundColours& colours, const std::function<bool()>& abandon)
{
    // A null callback means the render is never abandoned.
    const auto abandoned = [&abandon] { return abandon != nullptr && abandon(); };

    auto base = renderBase (scale, colours, abandoned);

    // An abandoned base is unfinished, so an invalid image is returned rather than a partial one.
    if (abandoned())
        return {};

    // The copy is taken before any panel is drawn, so each panel frosts the gradient, glow and
    // bands, never another panel.
    const auto frosted = makeFrostedCopy (base);
    juce::Graphics g (base);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Medium quality makes anything drawGlassPanel draws resampled through g interpolated.
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

    for (const auto& panel : panels)
    {
        if (abandoned())
            return {};

        drawGlassPanel (g, panel.toFloat(), frosted, scale, colours);
    }

    return base;
}

juce::Image renderBaseLayer (float scale)
{
    return renderBaseLayer (scale, BackgroundColours::ofCurrentSkin());
}

juce::Image renderBaseLayer (float scale, const BackgroundColours& colours)
{
    // This lambda never abandons, so the base always runs every step.
    return renderBase (scale, colours, [] { return false; });
}

juce::Image makeFrostedCopy (const juce::Image& base)
{
    // Integer division: 2160 x 1350 gives 540 x 337.
    const auto width = base.getWidth() / frostReduction;
    const auto height = base.getHeight() / frostReduction;

    if (width <= 0 || height <= 0)
        return {};

    auto copy = makeImage (width, height);

    {
        juce::Graphics g (copy);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        // The transform shrinks the whole base onto the copy by a factor of frostReduction.
        g.drawImageTransformed (base, juce::AffineTransform::scale (1.0f / (float) frostReduction));
    }

    boxBlur (copy, frostBlurRadius);
    // The copy is blurred first, then saturated.
    saturate (copy, frostSaturation);
    return copy;
}

juce::Path makeBandShape (const GlowBand& band, float width)
{
    const auto count = numCurvePoints (width);
    juce::Path shape;
    // The outline runs left to right along the -halfWidth curve, then back right to left along
    // +halfWidth, so closing it encloses the band.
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

} // namespace kestrovan
