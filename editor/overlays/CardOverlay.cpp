#include "editor/overlays/CardOverlay.h"

#include "editor/look/Skins.h"

namespace kestrovan
{
namespace
{
constexpr juce::uint8 layerAlpha = 153;
constexpr float cornerRadius = 16.0f;
} // namespace

CardOverlay::CardOverlay()
{
    setWantsKeyboardFocus (true);
}

bool CardOverlay::isPlainEscape (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown()
        && ! mods.isAltDown();
}

bool CardOverlay::keyPressed (const juce::KeyPress& key)
{
    if (! isPlainEscape (key))
        return false;

    setVisible (false);
    return true;
}

void CardOverlay::mouseDown (const juce::MouseEvent& e)
{
    // Rectangle::contains leaves the right and bottom edges outside.
    if (! getCardBounds().contains (e.getPosition()))
        setVisible (false);
}

void CardOverlay::present()
{
    setVisible (true);
    toFront (true);
    resized();
    grabKeyboardFocus();

    // The window may get the focus back from another window of this process before it has heard
    // that it lost it, as when a popup menu's item is clicked: the click gives the menu's window
    // the focus, and the card opens from the menu's result. Hearing of it later, the framework
    // would hand the focus to the component that had it before the menu, not to the card. The
    // window's record of its focused component is made the card's now.
    if (auto* peer = getPeer(); peer != nullptr && hasKeyboardFocus (false))
    {
        peer->handleFocusLoss();
        peer->handleFocusGain();
    }
}

void CardOverlay::paintCard (juce::Graphics& g) const
{
    g.fillAll (palette::colour (palette::background).withAlpha (layerAlpha));

    const auto card = getCardBounds().toFloat();
    g.setColour (palette::colour (palette::surface));
    g.fillRoundedRectangle (card, cornerRadius);

    g.setColour (palette::colour (palette::edgeHighlight));
    g.drawRoundedRectangle (card.getX() + 0.5f, card.getY() + 0.5f, juce::jmax (0.0f, card.getWidth() - 1.0f),
                            juce::jmax (0.0f, card.getHeight() - 1.0f), cornerRadius, 1.0f);
}
} // namespace kestrovan
