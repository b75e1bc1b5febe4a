#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// What the About and Help overlays share: one card on a darkened layer over the whole canvas,
// closed by a plain Escape or by a press outside the card, and otherwise inert. Created hidden;
// it wants the keyboard focus. Message thread only.
class CardOverlay : public juce::Component
{
public:
    // The card in the overlay's coordinates.
    virtual juce::Rectangle<int> getCardBounds() const = 0;

    // Escape without Shift, Ctrl or Alt hides the overlay; every other key goes on.
    bool keyPressed (const juce::KeyPress&) override;

    // A press outside the card (its right and bottom edges count as outside) hides the overlay.
    void mouseDown (const juce::MouseEvent&) override;

protected:
    CardOverlay();

    // Visible, above its siblings with the keyboard focus, laid out.
    void present();

    // The darkened layer and the card with its outline.
    void paintCard (juce::Graphics&) const;

    static bool isPlainEscape (const juce::KeyPress&);
};
} // namespace kestrovan
