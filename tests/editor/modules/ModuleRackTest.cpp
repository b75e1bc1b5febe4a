// The module rack: widths, collapsing for space, the layout string and dragging, on real cards.
#include "editor/modules/ModuleRack.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace kestrovan
{
namespace
{
// Helper: the same three cards in a rack 160 px high, with no window. Widths are set directly on
// the rack.
struct Rack
{
    explicit Rack (int width)
    {
        for (auto* card : { &range, &music, &protection })
            rack.add (*card);

        rack.setBounds (0, 0, width, 160);
        // The handler is set after the first layout, so that layout is not counted.
        rack.onLayoutChanged = [this] { ++layoutChanges; };
    }

    // Animations are stopped where they stand, so the shared animator keeps no hold on these
    // cards.
    ~Rack() { juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false); }

    // Where every card ends up once the running animations have finished.
    void finishAnimations() { juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true); }

    // The widths come in the rack's current card order, which follows the layout string rather
    // than the order of adding.
    std::vector<int> widths() const
    {
        std::vector<int> result;
        for (auto* card : rack.getCards())
            result.push_back (card->getWidth());
        return result;
    }

    ModuleCard range { "range", "Gain Range", juce::Colours::cyan, 380 };
    ModuleCard music { "music", "Sidechain", juce::Colours::pink, 220 };
    ModuleCard protection { "protection", "Protection", juce::Colours::green, 400 };
    ModuleRack rack;
    int layoutChanges = 0;
};

struct WidthCase
{
    int rackWidth;
    const char* applied; // nullptr: nothing applied, only the first card counts as opened
    const char* layoutAfter;
    // The expected width of each card, in the rack's order after layout.
    std::vector<int> widths;
};

class RackWidths : public ::testing::TestWithParam<WidthCase>
{
};

// Traced at 1134: 1134 - 2 * 8 = 1118 px is shared by natural widths 380 : 220 : 400, giving 425,
// 246 and 447 after rounding. At 1015 with nothing applied, 999 px falls one short of 1000, and
// the last card loses that pixel. Once the string is applied, range, the first named, collapses to
// 44. The remaining 955 px split 339 : 616. With "music:0,range:1", protection is unnamed: it goes
// last, collapsed, and range takes 1134 - 16 - 88 = 1030.
TEST_P (RackWidths, ShareTheRowInProportionAndCollapseTheOldestForSpace)
{
    const auto& c = GetParam();
    Rack r (c.rackWidth);

    if (c.applied != nullptr)
        r.rack.applyLayoutString (c.applied);

    EXPECT_EQ (r.widths(), c.widths);
    EXPECT_EQ (r.rack.getLayoutString(), c.layoutAfter);

    // Cards stand side by side with 8 px between them and fill the row.
    int x = 0;
    // Each card starts where the previous one ended plus the gap. Removing the trailing gap must
    // leave the rack width, so the row has no slack.
    for (auto* card : r.rack.getCards())
    {
        EXPECT_EQ (card->getX(), x);
        EXPECT_EQ (card->getHeight(), 160);
        x += card->getWidth() + ModuleRack::gap;
    }
    EXPECT_EQ (x - ModuleRack::gap, c.rackWidth);
}

INSTANTIATE_TEST_SUITE_P (
    ModuleRack, RackWidths,
    ::testing::Values (WidthCase { 1016, nullptr, "range:1,music:1,protection:1", { 380, 220, 400 } },
                       WidthCase { 1134, nullptr, "range:1,music:1,protection:1", { 425, 246, 447 } },
                       WidthCase { 1015, "range:1,music:1,protection:1", "range:0,music:1,protection:1", { 44, 339, 616 } },
                       WidthCase { 1015, nullptr, "range:1,music:1,protection:1", { 380, 220, 399 } },
                       WidthCase { 300, "music:1,protection:1,range:1", "music:0,protection:0,range:1", { 44, 44, 196 } },
                       WidthCase { 1134, "music:0,range:1", "music:0,range:1,protection:0", { 44, 1030, 44 } }));

struct LayoutStringCase
{
    const char* applied;
    const char* result;
};

class LayoutStrings : public ::testing::TestWithParam<LayoutStringCase>
{
};

// Applying a layout string never calls onLayoutChanged.
TEST_P (LayoutStrings, SetOrderAndStatesAndIgnoreWhatNamesNoCard)
{
    Rack r (1134);
    r.rack.applyLayoutString (GetParam().applied);
    EXPECT_EQ (r.rack.getLayoutString(), GetParam().result);
    EXPECT_EQ (r.layoutChanges, 0);
}

// Traced against the cases below. On a duplicate name, the first entry wins. Unnamed cards are
// appended collapsed. Empty entries, unknown names, wrongly cased names and states other than 1
// are skipped or read as collapsed. When nothing is left open, the first card in the resulting
// order opens, as music does in "music:0,protection".
INSTANTIATE_TEST_SUITE_P (
    ModuleRack, LayoutStrings,
    ::testing::Values (LayoutStringCase { "range:1,music:0,protection:1", "range:1,music:0,protection:1" },
                       LayoutStringCase { "protection:1,range:0,music:1", "protection:1,range:0,music:1" },
                       LayoutStringCase { "range:1,range:0", "range:1,music:0,protection:0" },
                       // Nothing left open: the first card opens.
                       LayoutStringCase { "", "range:1,music:0,protection:0" },
                       LayoutStringCase { "music:0,protection", "music:1,protection:0,range:0" },
                       LayoutStringCase { ",,Range:1,music:yes,foo:1,protection:1", "music:0,protection:1,range:0" }));

TEST (ModuleRack, TogglingCollapsesAndReopensAndReportsEachChange)
{
    Rack r (1134);
    r.music.onToggle();
    r.finishAnimations();

    EXPECT_EQ (r.rack.getLayoutString(), "range:1,music:0,protection:1");
    // With music at 44, 1118 - 44 = 1074 px is split 380 : 400, giving 523 and 551.
    EXPECT_EQ (r.widths(), (std::vector<int> { 523, 44, 551 }));
    // A collapsed card hides its content.
    EXPECT_FALSE (r.music.content.isVisible());

    r.music.onToggle();
    r.finishAnimations();
    EXPECT_EQ (r.rack.getLayoutString(), "range:1,music:1,protection:1");
    EXPECT_TRUE (r.music.content.isVisible());
    EXPECT_EQ (r.layoutChanges, 2);
}

struct ToggleCase
{
    const char* applied; // nullptr: nothing applied, as after start-up with the default layout
    std::vector<const char*> toggled;
    const char* layoutAfter;
};

class Toggles : public ::testing::TestWithParam<ToggleCase>
{
};

TEST_P (Toggles, ReopenTheFirstCardOnlyWhenNoOtherIsOpen)
{
    const auto& c = GetParam();
    Rack r (1134);

    if (c.applied != nullptr)
        r.rack.applyLayoutString (c.applied);

    // Cards are found by id, so a toggle reaches the card wherever it stands in the order.
    for (const auto* id : c.toggled)
        for (auto* card : r.rack.getCards())
            if (card->getId() == id)
                card->onToggle();

    r.finishAnimations();
    EXPECT_EQ (r.rack.getLayoutString(), c.layoutAfter);
    // Every toggle produces exactly one report, including a toggle that ends up reopening a card.
    EXPECT_EQ (r.layoutChanges, (int) c.toggled.size());
}

INSTANTIATE_TEST_SUITE_P (
    ModuleRack, Toggles,
    ::testing::Values (ToggleCase { nullptr, { "range" }, "range:0,music:1,protection:1" },
                       ToggleCase { nullptr, { "music", "music", "range", "music" }, "range:0,music:0,protection:1" },
                       ToggleCase { nullptr, { "range", "range" }, "range:1,music:1,protection:1" },
                       ToggleCase { "range:0,music:1,protection:1", { "music" }, "range:0,music:0,protection:1" },
                       // Collapsing the last open card: the first card opens, even the one just collapsed.
                       ToggleCase { nullptr, { "range", "music", "protection" }, "range:1,music:0,protection:0" },
                       ToggleCase { "range:0,music:1,protection:0", { "music" }, "range:1,music:0,protection:0" },
                       ToggleCase { "music:1,range:0,protection:0", { "music" }, "music:1,range:0,protection:0" }));

TEST (ModuleRack, DraggingPastANeighbourSwapsThemAndStaysInsideTheRack)
{
    Rack r (1134);
    // Offsets count from the card's place when the drag starts. Going left of zero is clamped to
    // the rack's edge.
    r.rack.dragCard (r.range, -50);
    EXPECT_EQ (r.range.getX(), 0);

    r.rack.dragCard (r.range, 250); // centre 462, short of music's centre 556
    EXPECT_EQ (r.rack.getLayoutString(), "range:1,music:1,protection:1");

    r.rack.dragCard (r.range, 400); // centre 612 > 556: swapped with music
    EXPECT_EQ (r.rack.getLayoutString(), "music:1,range:1,protection:1");
    // While dragging, the card follows the offset itself rather than snapping to its new slot.
    EXPECT_EQ (r.range.getX(), 400);

    r.rack.dragCard (r.range, 5000);
    EXPECT_EQ (r.range.getRight(), 1134);
    EXPECT_EQ (r.rack.getLayoutString(), "music:1,protection:1,range:1");
    // Reordering during the drag reports nothing. The single report comes from endDrag.
    EXPECT_EQ (r.layoutChanges, 0);

    r.rack.endDrag();
    r.finishAnimations();
    EXPECT_EQ (r.layoutChanges, 1);
    EXPECT_EQ (r.range.getRight(), 1134);
    EXPECT_EQ (r.music.getX(), 0);
}

TEST (ModuleRack, ADraggedCardIsNotMovedByAnAnimationStillRunningOnIt)
{
    Rack r (1134);
    auto& animator = juce::Desktop::getInstance().getAnimator();

    // Collapsing "music" starts animations of the other cards; "protection" slides left.
    r.music.onToggle();
    ASSERT_TRUE (animator.isAnimating (&r.protection));

    const int startX = r.protection.getX();
    // Dragging a card stops the animation on it. Finishing the others afterwards leaves the card
    // at its drag position, 30 px left of where the drag began.
    r.rack.dragCard (r.protection, -30);
    EXPECT_FALSE (animator.isAnimating (&r.protection));

    r.finishAnimations();
    EXPECT_EQ (r.protection.getX(), startX - 30);
}

TEST (ModuleRack, KnowsWhetherAStringNamesAnyOfItsCards)
{
    Rack r (1134);
    // One known id is enough, and unknown ids do not spoil it. Ids are matched with their exact
    // case, so "Range" names nothing.
    EXPECT_TRUE (r.rack.namesAnyCard ("foo:1,music:0"));
    EXPECT_FALSE (r.rack.namesAnyCard ("garbage"));
    EXPECT_FALSE (r.rack.namesAnyCard (""));
    EXPECT_FALSE (r.rack.namesAnyCard ("Range:1"));
}

TEST (ModuleRack, EmptyOrZeroWidthRackLaysOutNothing)
{
    ModuleRack empty;
    empty.setBounds (0, 0, 500, 160);
    EXPECT_EQ (empty.getLayoutString(), "");

    Rack r (0);
    // A zero-width rack gives every card zero width. Resizing later lays them out at their natural
    // widths, since 1016 fits 1000 + 16 exactly.
    EXPECT_EQ (r.range.getWidth(), 0);
    r.rack.setBounds (0, 0, 1016, 160);
    EXPECT_EQ (r.widths(), (std::vector<int> { 380, 220, 400 }));
}
} // namespace
} // namespace kestrovan
