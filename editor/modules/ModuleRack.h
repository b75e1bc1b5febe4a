#pragma once

#include "editor/modules/ModuleCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace kestrovan
{
// Lines the module cards up from left to right, shares the row's width among the open cards in
// proportion to their preferred widths, collapses the card opened longest ago when the row is too
// narrow, lets the user reorder the cards by dragging and animates every move. Its arrangement is
// a layout string such as "range:1,music:0,protection:1" (card id, 1 open, 0 collapsed). The rack
// does not own the cards; their owner keeps them alive as long as the rack. Message thread only.
class ModuleRack : public juce::Component
{
public:
    static constexpr int collapsedWidth = 44;
    static constexpr int gap = 8;
    static constexpr int animationMs = 170;

    // Appends the card and routes its toggle and drag callbacks here; lays nothing out.
    void add (ModuleCard& card);

    void resized() override;

    void layout (bool animate);
    void setCardOpen (ModuleCard& card, bool open);
    void dragCard (ModuleCard& card, int dx);
    void endDrag();

    juce::String getLayoutString() const;
    // Order and collapse states from a layout string, laid out at once; ids that name no card are
    // ignored and cards it leaves out end up collapsed. Does not call onLayoutChanged.
    void applyLayoutString (const juce::String& layoutString);

    // True when the string names at least one card of this rack.
    bool namesAnyCard (const juce::String& layoutString) const;

    const std::vector<ModuleCard*>& getCards() const noexcept { return cards; }

    // After every toggle and every drag.
    std::function<void()> onLayoutChanged;

private:
    std::vector<juce::Rectangle<int>> computeCardBounds() const;
    int findIndex (const ModuleCard& card) const;

    std::vector<ModuleCard*> cards;     // display order, left to right
    std::vector<ModuleCard*> openOrder; // least recently opened first
    ModuleCard* draggedCard = nullptr;
    int dragStartX = 0;
};
} // namespace kestrovan
