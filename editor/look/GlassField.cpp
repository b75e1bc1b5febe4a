/*
 * Paints the shared glass background of a control: fills the rounded area with the live sheen
 * colour and outlines it in the edge highlight colour, both made more opaque when highlighted.
 */
#include "editor/look/GlassField.h"

#include "editor/look/Skins.h"

namespace kestrovan
{
namespace
{
juce::Colour strengthened (juce::Colour colour, float factor)
{
    // Only the alpha is scaled and it is capped at 255, so an alpha of 200 strengthened by 1.5
    // gives 255, not 300.
    return colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * factor)));
}
} // namespace

void drawGlassField (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, bool highlighted)
{
    const auto sheen = palette::colour (palette::sheen);
    const auto edge = palette::colour (palette::edgeHighlight);

    g.setColour (highlighted ? strengthened (sheen, 1.8f) : sheen);
    g.fillRoundedRectangle (area, cornerRadius);

    g.setColour (highlighted ? strengthened (edge, 1.5f) : edge);
    g.drawRoundedRectangle (area, cornerRadius, 1.0f);
}
} // namespace kestrovan
