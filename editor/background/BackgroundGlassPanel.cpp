#include "editor/background/BackgroundGlassPanel.h"

#include "editor/background/BackgroundShadow.h"
#include "editor/background/BackgroundStretch.h"

namespace kestrovan
{
namespace
{
constexpr float panelCornerRadius = 22.0f;
constexpr float sheenExtent = 0.34f; // of the panel's diagonal
constexpr int panelShadowRadius = 26;
const juce::Point<int> panelShadowOffset { 0, 12 };

// A rectangle this far inside a panel lies at least 3 units inside its rounded edge, corners
// included (sqrt 2 x (22 - 9) < 22 - 3): at every scale whole pixels of glass cover it.
constexpr int panelSolidInset = 9;
constexpr float panelSolidMargin = 3.0f;

// The part of a panel, in whole canvas units, that its opaque frost will cover completely; empty
// when the frost is missing or not opaque there. Whatever is drawn there before the frost cannot
// show, so the shadow skips it.
juce::Rectangle<int> coveredByFrost (juce::Rectangle<float> area, const juce::Image& frosted, float scale)
{
    if (! frosted.isValid())
        return {};

    // The frost reaches (frost size x 4) pixels; the clip to its bounds has no soft edge there.
    const auto reach = juce::Rectangle<float> ((float) (frosted.getWidth() * frostReduction) / scale,
                                               (float) (frosted.getHeight() * frostReduction) / scale)
                           .reduced (panelSolidMargin);
    const auto inside = area.reduced ((float) panelSolidInset).getIntersection (reach);
    const auto solid = BackgroundStretch::wholeUnitsWithin (inside);

    if (solid.isEmpty())
        return {};

    // The frost pixels that the pixels of `solid` are interpolated from, with a pixel to spare.
    const auto source = (solid.toFloat() * (scale / (float) frostReduction)).getSmallestIntegerContainer().expanded (1)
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
} // namespace

void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::Image& frosted, float scale)
{
    drawGlassPanel (g, area, frosted, scale, BackgroundColours::ofCurrentSkin());
}

void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::Image& frosted, float scale,
                     const BackgroundColours& colours)
{
    juce::Path panel;
    panel.addRoundedRectangle (area, panelCornerRadius);

    BackgroundShadow (colours.shadow, panelShadowRadius, panelShadowOffset)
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
                                    .getIntersection ({ frosted.getWidth() * frostReduction, frosted.getHeight() * frostReduction });
            g.setOpacity (1.0f);
            BackgroundStretch::drawOnPixels (g, BackgroundStretch (frosted, (float) frostReduction, {}).render (pixels),
                                             pixels.getPosition(), scale, false);
        }

        g.setColour (colours.glassTint);
        g.fillPath (panel);

        const auto sheen = colours.sheen;
        g.reduceClipRegion (sheenReach (area));
        g.setGradientFill (juce::ColourGradient (sheen, area.getTopLeft(), sheen.withAlpha ((juce::uint8) 0),
                                                 area.getTopLeft() + juce::Point<float> (sheenExtent * area.getWidth(),
                                                                                         sheenExtent * area.getHeight()),
                                                 false));
        g.fillPath (panel);
    }

    const auto edge = colours.edgeHighlight;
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
} // namespace kestrovan
