#include "editor/BackgroundRenderer.h"

#include "editor/BackgroundShadow.h"
#include "editor/BackgroundStretch.h"
#include "editor/Skins.h"

#include <cmath>
#include <cstring>

namespace kestrovan
{
namespace
{
// The glow is drawn and blurred at a quarter of the canvas whatever the scale, then stretched.
constexpr int glowWidth = 360;
constexpr int glowHeight = 225;
constexpr float glowScale = 4.0f;
constexpr int glowBlurRadius = 9;

constexpr int frostFactor = 4;
constexpr int frostBlurRadius = 5;
constexpr float frostSaturation = 1.5f;

// Band curves are sampled every 20 units from 40 units left of the canvas to 40 right of it.
constexpr float curveOverhang = 40.0f;
constexpr float curveStep = 20.0f;

constexpr float panelCornerRadius = 22.0f;
constexpr float sheenExtent = 0.34f; // of the panel's diagonal
constexpr int panelShadowRadius = 26;
const juce::Point<int> panelShadowOffset { 0, 12 };

// A rectangle this far inside a panel lies at least 3 units inside its rounded edge, corners
// included (sqrt 2 x (22 - 9) < 22 - 3): at every scale whole pixels of glass cover it.
constexpr int panelSolidInset = 9;
constexpr float panelSolidMargin = 3.0f;

// Alphas of the fine lines of a band, for |i| = 0..9 of the 19 lines: 255 x (0.42 - 0.03 |i|),
// rounded. Spelled out because 76.5 sits exactly on a rounding edge in floating point.
constexpr juce::uint8 fineLineAlphas[] = { 107, 99, 92, 84, 76, 69, 61, 54, 46, 38 };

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
    return (int) std::floor ((width + 2.0f * curveOverhang) / curveStep) + 1;
}

float curveX (int index)
{
    return -curveOverhang + curveStep * (float) index;
}

juce::Image makeImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

void drawBandLines (juce::Graphics& g, const GlowBand& band)
{
    g.setColour (band.colour.withAlpha ((juce::uint8) 0x42));
    g.fillPath (makeBandShape (band, canvasWidth));

    const juce::PathStrokeType fine (0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    for (int i = -9; i <= 9; ++i)
    {
        g.setColour (band.colour.withAlpha (fineLineAlphas[std::abs (i)]));
        g.strokePath (makeBandLine (band, (float) i * band.halfWidth / 9.0f, canvasWidth), fine);
    }

    const juce::PathStrokeType highlight (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.setColour (palette::white.withAlpha ((juce::uint8) 0x8C));
    g.strokePath (makeBandLine (band, -0.72f * band.halfWidth, canvasWidth), highlight);
}

// The part of a panel, in whole canvas units, that its opaque frost will cover completely; empty
// when the frost is missing or not opaque there. Whatever is drawn there before the frost cannot
// show, so the shadow skips it.
juce::Rectangle<int> coveredByFrost (juce::Rectangle<float> area, const juce::Image& frosted, float scale)
{
    if (! frosted.isValid())
        return {};

    // The frost reaches (frost size x 4) pixels; the clip to its bounds has no soft edge there.
    const auto reach = juce::Rectangle<float> ((float) (frosted.getWidth() * frostFactor) / scale,
                                               (float) (frosted.getHeight() * frostFactor) / scale)
                           .reduced (panelSolidMargin);
    const auto inside = area.reduced ((float) panelSolidInset).getIntersection (reach);
    const auto solid = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (inside.getX()), (int) std::ceil (inside.getY()),
                                                                 (int) std::floor (inside.getRight()),
                                                                 (int) std::floor (inside.getBottom()));
    if (solid.isEmpty())
        return {};

    // The frost pixels that the pixels of `solid` are interpolated from, with a pixel to spare.
    const auto source = (solid.toFloat() * (scale / (float) frostFactor)).getSmallestIntegerContainer().expanded (1)
                            .getIntersection (frosted.getBounds());
    const juce::Image::BitmapData data (frosted, juce::Image::BitmapData::readOnly);

    for (int y = source.getY(); y < source.getBottom(); ++y)
        for (int x = source.getX(); x < source.getRight(); ++x)
            if (reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getAlpha() != 255)
                return {};

    return solid;
}

// The part of a panel that its sheen reaches: the gradient fades from the top-left corner to
// nothing at 0.34 of the way to the opposite corner and stays transparent beyond, where filling
// leaves every pixel as it was. Rounded out by 2 units so no pixel it touches is missed.
juce::Rectangle<int> sheenReach (juce::Rectangle<float> area)
{
    const auto w = area.getWidth(), h = area.getHeight();

    if (w <= 0.0f || h <= 0.0f)
        return area.getSmallestIntegerContainer();

    // Along the top edge the fade ends at 0.34 (w^2 + h^2) / w, down the left edge at ... / h.
    const auto reach = sheenExtent * (w * w + h * h);
    return area.withWidth (juce::jmin (w, reach / w + 2.0f))
        .withHeight (juce::jmin (h, reach / h + 2.0f))
        .getSmallestIntegerContainer();
}

juce::Image renderGlow (const std::array<GlowBand, 3>& bands)
{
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

    boxBlur (glow, glowBlurRadius);
    return glow;
}

// Truncating division by the window width as a multiplication: with m = floor (2^32 / d) + 1,
// (n x m) >> 32 equals n / d exactly while n x d < 2^32, which holds for the sums of bytes here.
struct WindowDivider
{
    explicit WindowDivider (int window)
        : multiplier ((juce::uint64) (0x100000000ull / (juce::uint64) window) + 1)
    {
        jassert (window > 0 && window < 4096);
    }

    juce::uint8 operator() (int sum) const noexcept
    {
        return (juce::uint8) (((juce::uint64) sum * multiplier) >> 32);
    }

    juce::uint64 multiplier;
};

// Averages one line of pixels in place, `count` pixels `step` bytes apart, each byte (channel) on
// its own; `buffer` holds a copy of the line so that the window reads the original values. The
// pixel size is a template argument so that the channel loops unroll.
template <int bytesPerPixel>
void blurLine (juce::uint8* first, int count, int step, int radius, juce::uint8* buffer, const WindowDivider& divide)
{
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < bytesPerPixel; ++c)
            buffer[i * bytesPerPixel + c] = first[i * step + c];

    const auto last = count - 1;
    const auto at = [&] (int i) { return buffer + juce::jlimit (0, last, i) * bytesPerPixel; };

    // Every channel slides along at once.
    int sum[bytesPerPixel] = {};

    for (int i = -radius; i <= radius; ++i)
        for (int c = 0; c < bytesPerPixel; ++c)
            sum[c] += at (i)[c];

    for (int i = 0; i < count; ++i)
    {
        auto* out = first + i * step;
        const auto* entering = at (i + radius + 1);
        const auto* leaving = at (i - radius);

        for (int c = 0; c < bytesPerPixel; ++c)
        {
            out[c] = divide (sum[c]);
            sum[c] += entering[c] - leaving[c];
        }
    }
}

template <int bytesPerPixel>
void boxBlurPasses (juce::Image::BitmapData& data, int radius)
{
    std::vector<juce::uint8> buffer ((size_t) (juce::jmax (data.width, data.height) * bytesPerPixel));
    const WindowDivider divide (2 * radius + 1);

    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < data.height; ++y)
            blurLine<bytesPerPixel> (data.getLinePointer (y), data.width, bytesPerPixel, radius, buffer.data(), divide);

        for (int x = 0; x < data.width; ++x)
            blurLine<bytesPerPixel> (data.getPixelPointer (x, 0), data.height, data.lineStride, radius, buffer.data(),
                                     divide);
    }
}
} // namespace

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

    auto base = makeImage (juce::roundToInt (canvasWidth * scale), juce::roundToInt (canvasHeight * scale));
    const auto bands = getGlowBands();

    {
        juce::Graphics g (base);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setGradientFill (juce::ColourGradient (palette::colour (palette::background), 0.0f, 0.0f,
                                                 palette::colour (palette::background2), canvasWidth, canvasHeight,
                                                 false));
        g.fillRect (0.0f, 0.0f, canvasWidth, canvasHeight);
    }

    // The glow stretched over the whole canvas with high-quality (bilinear) interpolation.
    BackgroundStretch (renderGlow (bands), glowScale * scale, {}).blendOnto (base, base.getBounds());

    juce::Graphics g (base);
    g.addTransform (juce::AffineTransform::scale (scale));

    for (const auto& band : bands)
        drawBandLines (g, band);

    return base;
}

juce::Image makeFrostedCopy (const juce::Image& base)
{
    const auto width = base.getWidth() / frostFactor;
    const auto height = base.getHeight() / frostFactor;

    if (width <= 0 || height <= 0)
        return {};

    auto copy = makeImage (width, height);

    {
        juce::Graphics g (copy);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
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

    BackgroundShadow (palette::colour (palette::shadow), panelShadowRadius, panelShadowOffset)
        .drawForPath (g, panel, scale, coveredByFrost (area, frosted, scale));

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (panel);

        if (frosted.isValid() && ! g.isClipEmpty())
        {
            // The frost enlarged to the image's pixels (4 per frost pixel at every scale) under the
            // panel, then copied in through the panel's clip.
            const auto pixels = (area * scale).getSmallestIntegerContainer()
                                    .getIntersection ((g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer())
                                    .getIntersection ({ frosted.getWidth() * frostFactor, frosted.getHeight() * frostFactor });
            g.setOpacity (1.0f);
            BackgroundStretch::drawOnPixels (g, BackgroundStretch (frosted, (float) frostFactor, {}).render (pixels),
                                             pixels.getPosition(), scale, false);
        }

        g.setColour (palette::colour (palette::glassTint));
        g.fillPath (panel);

        const auto sheen = palette::colour (palette::sheen);
        g.reduceClipRegion (sheenReach (area));
        g.setGradientFill (juce::ColourGradient (sheen, area.getTopLeft(), sheen.withAlpha ((juce::uint8) 0),
                                                 area.getTopLeft() + juce::Point<float> (sheenExtent * area.getWidth(),
                                                                                         sheenExtent * area.getHeight()),
                                                 false));
        g.fillPath (panel);
    }

    const auto edge = palette::colour (palette::edgeHighlight);
    g.setColour (edge);
    g.strokePath (panel, juce::PathStrokeType (1.0f));

    const auto inner = juce::Rectangle<float> (area.getX() + 1.0f, area.getY() + 1.0f,
                                               juce::jmax (0.0f, area.getWidth() - 2.0f),
                                               juce::jmax (0.0f, area.getHeight() - 2.0f));
    juce::Path innerEdge;
    innerEdge.addRoundedRectangle (inner, panelCornerRadius - 1.0f);
    g.setGradientFill (juce::ColourGradient::vertical (edge, area.getY(), edge.withAlpha ((juce::uint8) 0),
                                                       area.getY() + 26.0f));
    g.strokePath (innerEdge, juce::PathStrokeType (1.0f));
}

juce::Path makeBandShape (const GlowBand& band, float width)
{
    const auto count = numCurvePoints (width);
    juce::Path shape;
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
    if (! image.isValid() || radius <= 0)
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    switch (data.pixelStride)
    {
        case 1: boxBlurPasses<1> (data, radius); break;
        case 3: boxBlurPasses<3> (data, radius); break;
        case 4: boxBlurPasses<4> (data, radius); break;
        default: jassertfalse; break;
    }
}

void saturate (juce::Image& image, float amount)
{
    if (! image.isValid())
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    const auto toByte = [] (float channel) { return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, channel) * 255.0f); };

    // Red, green and blue of the un-premultiplied colour, 0..255, made more colourful.
    const auto saturated = [&] (int red255, int green255, int blue255) {
        const auto red = (float) red255 / 255.0f;
        const auto green = (float) green255 / 255.0f;
        const auto blue = (float) blue255 / 255.0f;
        const auto grey = 0.3f * red + 0.59f * green + 0.11f * blue;
        return std::array<juce::uint8, 3> { toByte (grey + (red - grey) * amount), toByte (grey + (green - grey) * amount),
                                            toByte (grey + (blue - grey) * amount) };
    };

    if (data.pixelFormat == juce::Image::ARGB)
    {
        // The same steps as reading and writing juce::Colour, on the pixels in place.
        for (int y = 0; y < data.height; ++y)
        {
            for (int x = 0; x < data.width; ++x)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
                const auto colour = pixel->getUnpremultiplied();
                const auto [red, green, blue] = saturated (colour.getRed(), colour.getGreen(), colour.getBlue());
                pixel->setARGB (colour.getAlpha(), red, green, blue);
                pixel->premultiply();
            }
        }

        return;
    }

    for (int y = 0; y < data.height; ++y)
    {
        for (int x = 0; x < data.width; ++x)
        {
            const auto colour = data.getPixelColour (x, y);
            const auto [red, green, blue] = saturated (colour.getRed(), colour.getGreen(), colour.getBlue());
            data.setPixelColour (x, y, juce::Colour (red, green, blue, colour.getAlpha()));
        }
    }
}
} // namespace kestrovan
