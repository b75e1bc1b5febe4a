// Module cards driven with real mouse events through the desktop, inside a real rack.
#include "editor/modules/ModuleRack.h"

#include "support/editor/EditorTestSupport.h"
#include "support/editor/UiDriver.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
// Fixture: the three cards sit in a rack that fills a 1134 x 160 window, and the mouse driver
// sends its events to that window. At this width the open cards are 425, 246 and 447 px wide.
class CardsOnScreen : public ::testing::Test
{
protected:
    CardsOnScreen()
    {
        // The rack gets its size only after it holds all three cards.
        for (auto* card : { &range, &music, &protection })
            rack.add (*card);

        window.addAndMakeVisible (rack);
        window.setBounds (0, 0, 1134, 160);
        rack.setBounds (window.getLocalBounds());
        // The handler is set after the bounds, so only layout reports made by a test itself are
        // counted.
        rack.onLayoutChanged = [this] { ++layoutChanges; };
        mouse = std::make_unique<test::MouseDriver> (window);
    }

    // The driver goes first. The shared desktop animator is then stopped where it stands, so no
    // animation outlives the cards it moves.
    ~CardsOnScreen() override
    {
        mouse.reset();
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    }

    // Stopping with `true` puts every animated component at its final bounds. The checks then see
    // where the cards settle, without waiting.
    void finishAnimations() { juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true); }

    // A point on a card, in the window's coordinates.
    static juce::Point<float> on (const ModuleCard& card, float x, float y)
    {
        // The rack fills the window from (0, 0), so a card's position in the rack is also its
        // position in the window.
        return card.getPosition().toFloat() + juce::Point<float> (x, y);
    }

    juce::Component window;
    ModuleCard range { "range", "Gain Range", juce::Colours::cyan, 380 };
    ModuleCard music { "music", "Sidechain", juce::Colours::pink, 220 };
    ModuleCard protection { "protection", "Protection", juce::Colours::green, 400 };
    ModuleRack rack;
    std::unique_ptr<test::MouseDriver> mouse;
    int layoutChanges = 0;
};

TEST_F (CardsOnScreen, TheCollapseButtonCollapsesAndAClickAnywhereOnTheStripOpens)
{
    // The collapse button sits near the header's right end, 18 px in from the right and 18 px
    // down.
    mouse->click (on (music, (float) music.getWidth() - 18.0f, 18.0f));
    finishAnimations();
    EXPECT_TRUE (music.isCollapsed());
    EXPECT_EQ (music.getWidth(), ModuleRack::collapsedWidth);
    EXPECT_EQ (rack.getLayoutString(), "range:1,music:0,protection:1");

    // Once collapsed, the card is only a strip, and a press low on it, at y 120, still opens it.
    mouse->click (on (music, 20.0f, 120.0f));
    finishAnimations();
    EXPECT_FALSE (music.isCollapsed());
    // One report for each toggle: the collapse and the reopening.
    EXPECT_EQ (layoutChanges, 2);
}

TEST_F (CardsOnScreen, DoubleClickingTheHeaderCollapsesButNotBelowIt)
{
    // A double click at y 100 is below the header, so the card stays open.
    mouse->doubleClick (on (protection, 200.0f, 100.0f));
    EXPECT_FALSE (protection.isCollapsed());

    mouse->doubleClick (on (protection, 200.0f, 20.0f));
    finishAnimations();
    EXPECT_TRUE (protection.isCollapsed());
}

TEST_F (CardsOnScreen, DraggingAHeaderPastANeighbourReordersTheCardsAndReportsOnce)
{
    // The card moves 400 px, so its centre reaches 0 + 400 + 212 = 612. That is past music's
    // centre at 433 + 123 = 556, so the two swap.
    mouse->drag (on (range, 100.0f, 15.0f), on (range, 500.0f, 15.0f));
    finishAnimations();

    EXPECT_EQ (rack.getLayoutString(), "music:1,range:1,protection:1");
    EXPECT_EQ (music.getX(), 0);
    EXPECT_EQ (range.getX(), music.getRight() + ModuleRack::gap);
    EXPECT_EQ (layoutChanges, 1);
    EXPECT_FALSE (range.isDragging());
}

TEST_F (CardsOnScreen, APressBelowTheHeaderOrAMoveOfFourPixelsStartsNoDrag)
{
    // A press at y 80 is below the header, so even a 500 px move leaves the card where it was.
    mouse->drag (on (range, 100.0f, 80.0f), on (range, 600.0f, 80.0f));
    EXPECT_EQ (range.getX(), 0);

    mouse->pause();
    mouse->press (on (range, 100.0f, 15.0f));
    // A 4 px move is still under the drag threshold. The next step, to 5 px, starts the drag.
    mouse->dragTo (on (range, 104.0f, 15.0f));
    EXPECT_FALSE (range.isDragging());
    mouse->dragTo (on (range, 105.0f, 15.0f));
    EXPECT_TRUE (range.isDragging());
    mouse->release (on (range, 105.0f, 15.0f));

    finishAnimations();
    // A 5 px move puts range's centre nowhere near music's, so the card falls back to x 0 and the
    // order is unchanged.
    EXPECT_EQ (range.getX(), 0);
    EXPECT_EQ (rack.getLayoutString(), "range:1,music:1,protection:1");
}

TEST_F (CardsOnScreen, ACollapsedCardDragsFromAnywhere)
{
    rack.applyLayoutString ("range:1,music:1,protection:0");
    // The press is low on the collapsed strip, at y 120. The drop at window x 10 lands before
    // range, so protection goes first.
    mouse->drag (on (protection, 22.0f, 120.0f), { 10.0f, 120.0f });
    finishAnimations();

    EXPECT_EQ (rack.getLayoutString(), "protection:0,range:1,music:1");
    EXPECT_TRUE (protection.isCollapsed()); // a drag is no click
}

TEST_F (CardsOnScreen, AClickOnAHeaderLeavesTheKeyboardFocusWhereItWas)
{
    window.setWantsKeyboardFocus (true);
    window.grabKeyboardFocus();
    ASSERT_TRUE (window.hasKeyboardFocus (false)) << "the test window did not get the focus";

    // One press on range's header and one low on music's body: neither may take the keyboard
    // focus.
    for (const auto& point : { on (range, 100.0f, 15.0f), on (music, 60.0f, 100.0f) })
    {
        mouse->click (point);
        EXPECT_TRUE (window.hasKeyboardFocus (false));
        EXPECT_FALSE (rack.hasKeyboardFocus (true));
    }

    // So Return, which a focused collapse button would take as a click, toggles nothing.
    window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    // An unchanged layout and zero reports show that Return reached no collapse button.
    EXPECT_EQ (rack.getLayoutString(), "range:1,music:1,protection:1");
    EXPECT_EQ (layoutChanges, 0);
}

TEST (ModuleCard, DrawsItsBadgeOnlyWhileCollapsed)
{
    ModuleCard card ("music", "Sidechain", juce::Colours::hotpink, 220);
    card.setBounds (0, 0, 220, 160);

    const auto open = test::render (card, juce::Colours::black);
    card.setBadge ("ON");
    // While the card is open, setting a badge changes no pixel.
    EXPECT_TRUE (test::sameImage (open, test::render (card, juce::Colours::black)));

    card.setCollapsed (true);
    // Collapsed, the card gets the 44 px width that the rack gives collapsed cards in its width
    // cases.
    card.setBounds (0, 0, 44, 160);
    const auto withBadge = test::render (card, juce::Colours::black);
    card.setBadge ({});
    const auto withoutBadge = test::render (card, juce::Colours::black);

    EXPECT_FALSE (test::sameImage (withBadge, withoutBadge));
    // The test accepts colours near the card's hot pink. Such pixels appear only while the badge
    // is set.
    const auto pink = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 120 && c.getBlue() > 90; };
    EXPECT_GT (test::countPixels (withBadge, pink), 5);
    EXPECT_EQ (test::countPixels (withoutBadge, pink), 0);
}
} // namespace
} // namespace kestrovan
