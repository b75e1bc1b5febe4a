#pragma once

#include "editor/controls/IconButton.h"
#include "editor/overlays/CardOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// The user guide of the current language over the whole canvas: its first line as the title
// above a read-only, scrolling text view. It darkens everything behind the card and closes with
// its close button, a plain Escape (also inside the text) or a press outside the card; hiding
// only makes it invisible. Created hidden. Message thread only.
class HelpOverlay : public CardOverlay
{
public:
    static constexpr int maxCardWidth = 900, maxCardHeight = 760;

    HelpOverlay();

    // A guide's first line as its title, the rest without its leading white space as its text;
    // line ends in either form. Without a line break the whole guide is the title.
    struct Guide
    {
        juce::String title, text;
    };

    static Guide splitGuide (const juce::String& guide);

    // Loads the guide of the current language afresh, shows it from its top above every sibling
    // and takes the keyboard focus.
    void show();

    // The card: at most 900 x 760, 30 units clear of every edge, centred.
    juce::Rectangle<int> getCardBounds() const override;

    const juce::String& getTitle() const noexcept { return title; }
    const juce::TextEditor& getTextView() const noexcept { return textView; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String title;
    juce::TextEditor textView;
    IconButton closeButton { IconButton::close, "Close", true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpOverlay)
};
} // namespace kestrovan
