/*
 * Keeps the cards in display order, plus a list of the open ones from least to most recently
 * opened, and turns both into bounds. Every change (resize, toggle, drag, layout string) first
 * updates the collapse states or the order and then calls layout. Layout collapses the oldest open
 * cards until the row fits and lets computeCardBounds share out the width. The dragged card
 * follows the pointer and swaps with a neighbour once its centre passes that neighbour's centre.
 * Toggles and drag ends report through onLayoutChanged.
 */
#include "editor/modules/ModuleRack.h"

#include <algorithm>

namespace kestrovan
{
namespace
{
// The id is the text before the first colon, or the whole token when there is none: "range:1"
// gives "range".
juce::String idOfToken (const juce::String& token)
{
    const int colon = token.indexOfChar (':');
    return colon < 0 ? token : token.substring (0, colon);
}

juce::StringArray splitLayout (const juce::String& layoutString)
{
    juce::StringArray tokens;
    tokens.addTokens (layoutString, ",", "");
    return tokens;
}
} // namespace

void ModuleRack::add (ModuleCard& card)
{
    cards.push_back (&card);
    addAndMakeVisible (card);

    card.onToggle = [this, &card] { setCardOpen (card, card.isCollapsed()); };
    card.onDrag = [this, &card] (int dx) { dragCard (card, dx); };
    card.onDragEnd = [this] { endDrag(); };
}

void ModuleRack::resized()
{
    layout (false);
}

void ModuleRack::layout (bool animate)
{
    if (cards.empty() || getWidth() <= 0)
        return;

    if (openOrder.empty())
    {
        // Some card is always open: only when none is left does the first one open again. The
        // open card that stands first is otherwise the one remembered, so that the space rule
        // below always has one to keep.
        const auto open = std::find_if (cards.begin(), cards.end(), [] (const auto* c) { return ! c->isCollapsed(); });
        auto* kept = open != cards.end() ? *open : cards.front();
        kept->setCollapsed (false);
        openOrder.push_back (kept);
    }

    // Collapse the least recently opened cards until the row fits; the last one always stays.
    while (openOrder.size() > 1)
    {
        // Example: three open cards of 300, 250 and 200 px need 750 + 2 * 8 = 766 px. In a 600 px
        // rack, if the 300 px card was opened first it collapses, leaving 44 + 250 + 200 + 16 =
        // 510 px, which fits.
        int required = gap * ((int) cards.size() - 1);

        for (auto* card : cards)
            required += card->isCollapsed() ? collapsedWidth : card->getPreferredWidth();

        if (required <= getWidth())
            break;

        openOrder.front()->setCollapsed (true);
        openOrder.erase (openOrder.begin());
    }

    const auto bounds = computeCardBounds();
    auto& animator = juce::Desktop::getInstance().getAnimator();

    for (size_t i = 0; i < cards.size(); ++i)
    {
        auto* card = cards[i];

        if (card == draggedCard)
            continue; // stays under the pointer

        if (animate)
            animator.animateComponent (card, bounds[i], 1.0f, animationMs, false, 1.0, 0.1);
        else
        {
            animator.cancelAnimation (card, false);
            card->setBounds (bounds[i]);
        }
    }
}

std::vector<juce::Rectangle<int>> ModuleRack::computeCardBounds() const
{
    int numCollapsed = 0, preferredSum = 0, lastOpen = -1;

    for (size_t i = 0; i < cards.size(); ++i)
    {
        if (cards[i]->isCollapsed())
            ++numCollapsed;
        else
        {
            preferredSum += cards[i]->getPreferredWidth();
            lastOpen = (int) i;
        }
    }

    // This is the width left after the collapsed strips and the gaps. scale stretches or shrinks
    // every open card by the same factor, and is 1 when no card is open.
    const int available = getWidth() - collapsedWidth * numCollapsed - gap * ((int) cards.size() - 1);
    const float scale = preferredSum > 0 ? (float) available / (float) preferredSum : 1.0f;

    std::vector<juce::Rectangle<int>> bounds;
    int x = 0, openWidthSoFar = 0;

    for (size_t i = 0; i < cards.size(); ++i)
    {
        // Example: three open cards of 100 px sharing 200 px give a scale of 0.667, so the first
        // two get 67 px each and the last gets 200 - 134 = 66.
        int width = collapsedWidth;

        if (! cards[i]->isCollapsed())
        {
            // The last open card takes what is left, so the open widths add up exactly.
            width = (int) i == lastOpen ? available - openWidthSoFar
                                        : juce::roundToInt ((float) cards[i]->getPreferredWidth() * scale);
            openWidthSoFar += width;
        }

        bounds.emplace_back (x, 0, width, getHeight());
        x += width + gap;
    }

    return bounds;
}

void ModuleRack::setCardOpen (ModuleCard& card, bool open)
{
    card.setCollapsed (! open);
    // The card leaves openOrder whichever way it goes, and an opened card rejoins at the back as
    // the most recent, so it is the last to be collapsed for space.
    openOrder.erase (std::remove (openOrder.begin(), openOrder.end(), &card), openOrder.end());

    if (open)
        openOrder.push_back (&card);

    // Closing the only open card empties openOrder, so layout opens the first card in display
    // order, which may be this same card.
    layout (true);

    if (onLayoutChanged)
        onLayoutChanged();
}

int ModuleRack::findIndex (const ModuleCard& card) const
{
    const auto it = std::find (cards.begin(), cards.end(), &card);
    return it == cards.end() ? -1 : (int) (it - cards.begin());
}

void ModuleRack::dragCard (ModuleCard& card, int dx)
{
    int i = findIndex (card);

    if (i < 0)
        return;

    if (&card != draggedCard)
    {
        draggedCard = &card;
        dragStartX = card.getX();
    }

    // An animation still running on this card (from a toggle or an earlier drag's end) would
    // fight the pointer for its position.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (&card, false);

    // The position is clamped inside the rack: a 44 px card in a 600 px rack keeps x between 0 and
    // 556.
    const int newX = std::max (0, std::min (dragStartX + dx, getWidth() - card.getWidth()));
    card.setBounds (newX, 0, card.getWidth(), card.getHeight());

    const int centre = newX + card.getWidth() / 2;
    const auto centreOf = [] (const ModuleCard* c) { return c->getX() + c->getWidth() / 2; };
    bool swapped = false;

    // Swapping one neighbour at a time lets a fast drag pass several cards in a single call. The
    // neighbours' centres come from their current bounds, which may still be mid-animation.
    while (i + 1 < (int) cards.size() && centre > centreOf (cards[(size_t) i + 1]))
    {
        std::swap (cards[(size_t) i], cards[(size_t) i + 1]);
        ++i;
        swapped = true;
    }

    while (i > 0 && centre < centreOf (cards[(size_t) i - 1]))
    {
        std::swap (cards[(size_t) i], cards[(size_t) i - 1]);
        --i;
        swapped = true;
    }

    if (swapped)
        layout (true);
}

void ModuleRack::endDrag()
{
    // The pointer is cleared before layout so that the released card animates from where it was
    // dropped into its slot.
    draggedCard = nullptr;
    layout (true);

    if (onLayoutChanged)
        onLayoutChanged();
}

juce::String ModuleRack::getLayoutString() const
{
    juce::StringArray parts;

    for (const auto* card : cards)
        parts.add (card->getId() + (card->isCollapsed() ? ":0" : ":1"));

    return parts.joinIntoString (",");
}

void ModuleRack::applyLayoutString (const juce::String& layoutString)
{
    // openOrder follows the order in which the string lists the open cards, so the first one
    // listed is the first to be collapsed for space.
    openOrder.clear();
    std::vector<ModuleCard*> newOrder;

    for (const auto& token : splitLayout (layoutString))
    {
        const auto id = idOfToken (token);

        for (auto* card : cards)
        {
            // A card that is already placed is skipped, so a repeated id keeps its first position
            // and state.
            if (card->getId() != id || std::find (newOrder.begin(), newOrder.end(), card) != newOrder.end())
                continue;

            newOrder.push_back (card);
            // Only the suffix ":1" opens a card; ":0", any other suffix or none at all collapses
            // it.
            card->setCollapsed (! token.endsWith (":1"));

            if (! card->isCollapsed())
                openOrder.push_back (card);
        }
    }

    for (auto* card : cards)
    {
        if (std::find (newOrder.begin(), newOrder.end(), card) == newOrder.end())
        {
            card->setCollapsed (true);
            newOrder.push_back (card);
        }
    }

    cards = std::move (newOrder);
    layout (false);
}

bool ModuleRack::namesAnyCard (const juce::String& layoutString) const
{
    // Tokens are matched by id alone, so "range:7" still names the range card.
    for (const auto& token : splitLayout (layoutString))
        for (const auto* card : cards)
            if (card->getId() == idOfToken (token))
                return true;

    return false;
}
} // namespace kestrovan
