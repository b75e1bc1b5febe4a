#pragma once

#include "editor/controls/IconButton.h"
#include "editor/overlays/CardOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// The product card over the whole canvas: name, subtitle, version, the maker's web site and
// support address. It darkens everything behind the card and closes with its close button, a
// plain Escape or a press outside the card; hiding only makes it invisible. Created hidden.
// Message thread only.
class AboutOverlay : public CardOverlay
{
public:
    static constexpr int cardWidth = 480, cardHeight = 364;

    AboutOverlay();

    // Shows the card above every sibling and takes the keyboard focus.
    void show();

    // The card, centred in the overlay.
    juce::Rectangle<int> getCardBounds() const override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::HyperlinkButton websiteLink;
    juce::HyperlinkButton supportLink;
    IconButton closeButton { IconButton::close, "Close", true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
} // namespace kestrovan
