// The Linux stand-in of the key-state query, fed with real X key events sent to a JUCE window
// and with keys held on the X server's keyboard. (BareXServer.cpp prepares the editor tests for
// a bare X server without a window manager.)
#include "editor/shell/PlatformKeys.h"

#include "support/MessageLoop.h"
#include "support/editor/DeviceDriver.h"
#include "support/editor/KeyDriver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/keysym.h>

TEST (PlatformKeys, FollowsTheRKeyPressedAndReleasedInAWindow)
{
    juce::Component window;
    window.setSize (200, 100);
    window.addToDesktop (0);
    window.setVisible (true);

    // Left without the focus: the framework then knows only the keys sent to it.
    kestrovan::test::KeyDriver keys (window, false);
    ASSERT_TRUE (keys.isOpen()) << "needs an X display";

    using kestrovan::platform::isKeyHeld;
    EXPECT_FALSE (isKeyHeld ('R'));

    keys.press (XK_r);
    EXPECT_TRUE (isKeyHeld ('R'));
    EXPECT_TRUE (isKeyHeld ('r'));
    EXPECT_FALSE (isKeyHeld ('Q'));
    EXPECT_FALSE (isKeyHeld (0x2603)); // no key of the layout types a snowman

    keys.release (XK_r);
    EXPECT_FALSE (isKeyHeld ('R'));
    EXPECT_FALSE (isKeyHeld ('r'));
}

// The keyboard itself, through the X server: a key held on it is held through all its repeats,
// whether or not a window of this process hears of it (here none does).
TEST (PlatformKeysOnTheKeyboard, AKeyHeldDownStaysHeldThroughItsRepeats)
{
    kestrovan::test::DeviceDriver keyboard;
    ASSERT_TRUE (keyboard.isOpen()) << "needs an X display with the test extension";

    using kestrovan::platform::isKeyHeld;

    for (const auto [character, symbol] : { std::pair { juce::juce_wchar ('R'), XK_r }, { juce::juce_wchar (' '), XK_space } })
    {
        SCOPED_TRACE (juce::String::charToString (character));
        ASSERT_TRUE (keyboard.repeats (symbol));
        EXPECT_FALSE (isKeyHeld (character));

        keyboard.pressKey (symbol);
        int notHeld = 0;

        // Past the repeat delay (660 ms) and through many repeats (every 40 ms).
        for (const auto end = juce::Time::getMillisecondCounter() + 1200; juce::Time::getMillisecondCounter() < end;)
        {
            notHeld += isKeyHeld (character) ? 0 : 1;
            kestrovan::test::pumpMessages (5);
        }

        EXPECT_EQ (notHeld, 0);
        EXPECT_FALSE (isKeyHeld (character == 'R' ? ' ' : 'R'));

        keyboard.releaseKey (symbol);
        EXPECT_FALSE (isKeyHeld (character));
    }
}
