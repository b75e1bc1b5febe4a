// The Linux stand-in of the key-state query, fed with real X key events sent to a JUCE window.
// (BareXServer.cpp prepares the editor tests for a bare X server without a window manager.)
#include "editor/shell/PlatformKeys.h"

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
