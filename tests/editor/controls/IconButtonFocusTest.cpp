// Keyboard focus of icon buttons in a real window: Tab reaches them and shows the focus ring, a
// mouse click does not move the focus to them.
#include "editor/controls/IconButton.h"
#include "editor/look/Skins.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
// Takes the Return presses that reach the component it listens to, before the component itself
// (a button would click on them).
struct ReturnCatcher : public juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (key != juce::KeyPress::returnKey)
            return false;

        ++caught;
        return true;
    }

    int caught = 0;
};

// The window is driven through its peer only, never through the message loop, so that a window
// of another test process taking the X focus cannot interfere.
class IconButtonFocus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button.onClick = [this] { ++clicks; };
        button.addKeyListener (&returns);
        button.setBounds (10, 10, 40, 40);
        other.setBounds (60, 10, 40, 40);
        window.addAndMakeVisible (button);
        window.addAndMakeVisible (other);
        window.setBounds (100, 100, 120, 60);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void click (juce::Point<float> position)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto time = juce::Time::currentTimeMillis();

        for (int modifiers : { (int) juce::ModifierKeys::leftButtonModifier, 0 })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                    juce::ModifierKeys (modifiers), juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);

        // Move away so that no other test starts with the mouse over a button.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { -10.0f, -10.0f }, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    // Return as the window receives it: it goes to the component with the keyboard focus.
    void pressReturn() { window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)); }

    ReturnCatcher returns;
    juce::Component window;
    IconButton button { IconButton::play, "Play", true };
    IconButton other { IconButton::stop, "Stop", true };
    int clicks = 0;
};

TEST_F (IconButtonFocus, MouseClickDoesNotTakeTheFocusSoReturnDoesNotReachTheButton)
{
    click ({ 30.0f, 30.0f });
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (button.hasKeyboardFocus (false));

    pressReturn();
    EXPECT_EQ (returns.caught, 0);
}

TEST_F (IconButtonFocus, KeyboardFocusStillReachesTheButtonAndReturnGoesToIt)
{
    button.grabKeyboardFocus();
    ASSERT_TRUE (button.hasKeyboardFocus (false)) << "the test window did not get the focus";

    pressReturn();
    EXPECT_EQ (returns.caught, 1);

    // A click on another button leaves the focus where the keyboard put it.
    click ({ 80.0f, 30.0f });
    EXPECT_TRUE (button.hasKeyboardFocus (false));
}

TEST_F (IconButtonFocus, FocusedIconOnlyButtonShowsTheFocusRing)
{
    const auto background = palette::colour (palette::background);
    const auto ring = background.overlaidWith (palette::colour (palette::accent).withAlpha ((juce::uint8) 140));

    EXPECT_TRUE (test::nearColour (test::render (button, background).getPixelAt (20, 0), background, 0));

    button.grabKeyboardFocus();
    ASSERT_TRUE (button.hasKeyboardFocus (false)) << "the test window did not get the focus";

    const auto focused = test::render (button, background);
    EXPECT_TRUE (test::nearColour (focused.getPixelAt (20, 0), ring, 2)) << focused.getPixelAt (20, 0).toDisplayString (true);
    EXPECT_TRUE (test::nearColour (focused.getPixelAt (0, 20), ring, 2));
}
} // namespace
} // namespace kestrovan
