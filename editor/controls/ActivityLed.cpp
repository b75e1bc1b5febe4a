/*
 * Paints a lamp whose brightness follows a stored level: an optional glow disc, a lamp disc
 * centred vertically at x 6, and the caption starting at x 13. setLevel updates the level and asks
 * for a repaint, and paint reads the level back.
 */
#include "editor/controls/ActivityLed.h"

#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"

#include <cmath>

namespace kestrovan
{
namespace
{
constexpr float lampCentreX = 6.0f;
constexpr float lampDiameter = 7.0f;
constexpr float glowDiameter = 13.0f;
constexpr float captionLeft = 13.0f;

// The colour with its alpha replaced by `alpha` (clamped to 0..1), rounded half to even.
juce::Colour withAlphaReplaced (juce::Colour colour, float alpha)
{
    const auto clamped = juce::jlimit (0.0f, 1.0f, alpha);
    // Alpha is scaled to 0..255 and rounded before the cast; for example, 0.5 gives 128.
    return colour.withAlpha ((juce::uint8) std::nearbyint (clamped * 255.0f));
}

juce::Rectangle<float> disc (float diameter, float centreY)
{
    return { lampCentreX - diameter / 2.0f, centreY - diameter / 2.0f, diameter, diameter };
}
} // namespace

ActivityLed::ActivityLed (const juce::String& labelText, juce::Colour lampColour)
    : label (labelText), colour (lampColour)
{
}

void ActivityLed::setLevel (float newLevel)
{
    // The level is not clamped here; the alpha helper clamps it when painting.
    if (std::abs (newLevel - level) > 0.01f)
    {
        level = newLevel;
        repaint();
    }
}

void ActivityLed::paint (juce::Graphics& g)
{
    const auto centreY = (float) getHeight() / 2.0f;

    // The glow appears only above 0.02, at up to 35 % opacity.
    if (level > 0.02f)
    {
        g.setColour (withAlphaReplaced (colour, level * 0.35f));
        g.fillEllipse (disc (glowDiameter, centreY));
    }

    // The lamp is never fully dark: level 0 gives an alpha of 0.18 and level 1 gives 1.0, while
    // 0.5 gives 0.59.
    g.setColour (withAlphaReplaced (colour, 0.18f + 0.82f * level));
    g.fillEllipse (disc (lampDiameter, centreY));

    g.setColour (palette::colour (palette::textDim));
    g.setFont (makeInterfaceFont (10.0f, true));
    g.drawText (label, juce::Rectangle<float> (captionLeft, 0.0f, juce::jmax (0.0f, (float) getWidth() - captionLeft),
                                               (float) getHeight()),
                juce::Justification::centredLeft, false);
}
} // namespace kestrovan
