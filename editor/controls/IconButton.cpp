/*
 * Draws one icon button. The constructor sets the translated tooltip and title. The setters store
 * the icon, the active state and the active colour. paintButton lays an optional glass panel, a
 * focus ring and the path from makeIconPath, filled or stroked as isFilledIcon decides, in the
 * colour getIconColour picks from the active, enabled and hover state.
 */
#include "editor/controls/IconButton.h"

#include "editor/look/GlassField.h"
#include "editor/controls/IconPaths.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"

namespace kestrovan
{
namespace
{
constexpr float cornerRadius = 11.0f;
constexpr float strokeThickness = 1.5f; // pixels at every interface size
} // namespace

IconButton::IconButton (int iconId, const juce::String& buttonName, bool drawIconOnly)
    : juce::Button (buttonName), icon (iconId), iconOnly (drawIconOnly),
      activeColour (palette::colour (palette::accentMusic))
{
    setTooltip (tr (buttonName));
    setTitle (tr (buttonName));
    setWantsKeyboardFocus (true);

    // Reachable with Tab, but a mouse click leaves the focus where it was: a button focused by a
    // click would otherwise fire again on the next Return meant for something else.
    setMouseClickGrabsKeyboardFocus (false);
}

void IconButton::setIcon (int newIcon)
{
    if (icon != newIcon)
    {
        icon = newIcon;
        repaint();
    }
}

void IconButton::setActive (bool shouldBeActive)
{
    if (active != shouldBeActive)
    {
        active = shouldBeActive;
        repaint();
    }
}

void IconButton::setActiveColour (juce::Colour newColour)
{
    if (activeColour != newColour)
    {
        activeColour = newColour;
        repaint();
    }
}

// Active wins over disabled, so an active button keeps its active colour even inside a disabled
// parent.
juce::Colour IconButton::getIconColour (bool highlighted) const
{
    if (active)
        return activeColour;

    // isEnabled() is also false inside a disabled parent.
    if (! isEnabled())
        return palette::colour (palette::inactive);

    // Otherwise the text colour: alpha 204 of 255 at rest, opaque under the mouse.
    return palette::colour (palette::text).withAlpha ((juce::uint8) (highlighted ? 255 : 204));
}

void IconButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The half-pixel inset puts 1 px outlines on pixel centres, and the clamp at 0 covers an empty
    // button. A 40 x 30 button gives the area (0.5, 0.5, 39, 29).
    const auto width = (float) juce::jmax (0, getWidth() - 1);
    const auto height = (float) juce::jmax (0, getHeight() - 1);
    const juce::Rectangle<float> area (0.5f, 0.5f, width, height);

    if (! iconOnly)
        drawGlassField (g, area, cornerRadius, shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown);

    if (hasKeyboardFocus (false))
    {
        g.setColour (palette::colour (palette::accent).withAlpha ((juce::uint8) 140));
        g.drawRoundedRectangle (area, cornerRadius, 1.0f);
    }

    // The icon box is a square half the shorter side. For that area it is 14.5 px wide, centred at
    // (20, 15).
    const auto side = 0.5f * juce::jmin (width, height);
    const auto box = juce::Rectangle<float> (side, side).withCentre (area.getCentre());
    const auto path = makeIconPath (icon, box);

    g.setColour (getIconColour (shouldDrawButtonAsHighlighted));

    if (isFilledIcon (icon, active))
        g.fillPath (path);
    else
        g.strokePath (path, juce::PathStrokeType (strokeThickness, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
}
} // namespace kestrovan
