#pragma once

#include "editor/controls/IconButton.h"
#include "editor/modules/SectionHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kestrovan
{
// A collapsible card of the module rack. Its header (the top 34 px of an open card, all of a
// collapsed one) can be dragged to reorder the cards; a collapsed card shrinks to a narrow strip
// with its title written upwards. The editor places the controls in `content` and registers the
// card's title line among its sections. Message thread only.
class ModuleCard : public juce::Component
{
public:
    static constexpr int headerHeight = 34;
    static constexpr int dragThreshold = 4; // px the pointer moves before a press becomes a drag

    ModuleCard (const juce::String& id, const juce::String& title, juce::Colour accent, int preferredWidth);

    // Does not call onToggle.
    void setCollapsed (bool shouldBeCollapsed);
    bool isCollapsed() const noexcept { return collapsed; }
    bool isDragging() const noexcept { return dragging; }

    const juce::String& getId() const noexcept { return id; }
    int getPreferredWidth() const noexcept { return preferredWidth; }
    juce::Colour getAccentColour() const noexcept { return accent; }

    // Drawn along a collapsed card only; repaints only on a change.
    void setBadge (const juce::String& text);
    const juce::String& getBadge() const noexcept { return badge; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    // Covers the whole card; hidden while collapsed. Clicks on its empty area reach the card.
    SectionHost content;

    std::function<void (juce::Rectangle<int>)> layoutContent; // places the controls of an open card
    std::function<void()> onToggle;                          // asks the rack to open or collapse
    std::function<void()> onDragEnd;
    std::function<void (int)> onDrag; // px from the press point, horizontally

private:
    bool isInHeader (juce::Point<float> position) const;
    void paintCollapsedText (juce::Graphics&, float w, float h);

    const juce::String id;
    const juce::String title;
    const juce::Colour accent;
    const int preferredWidth;

    IconButton collapseButton;
    juce::String badge;
    bool collapsed = false;
    bool dragging = false;
    bool pressedInHeader = false;
    bool hover = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleCard)
};
} // namespace kestrovan
