// The Linux stand-in of the key-state query, fed with real X key events sent to a JUCE window.
// (BareXServer.cpp prepares the editor tests for a bare X server without a window manager.)
#include "editor/shell/PlatformKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <functional>

namespace
{
// The few Xlib calls the test makes, loaded at run time as JUCE loads Xlib.
class Xlib
{
public:
    Xlib()
    {
        if (library == nullptr)
            return;

        openDisplay = (decltype (openDisplay)) dlsym (library, "XOpenDisplay");
        closeDisplay = (decltype (closeDisplay)) dlsym (library, "XCloseDisplay");
        keysymToKeycode = (decltype (keysymToKeycode)) dlsym (library, "XKeysymToKeycode");
        sendEvent = (decltype (sendEvent)) dlsym (library, "XSendEvent");
        flush = (decltype (flush)) dlsym (library, "XFlush");

        if (openDisplay != nullptr && closeDisplay != nullptr && keysymToKeycode != nullptr
            && sendEvent != nullptr && flush != nullptr)
            display = openDisplay (nullptr);
    }

    ~Xlib()
    {
        if (display != nullptr)
            closeDisplay (display);

        if (library != nullptr)
            dlclose (library);
    }

    bool isOpen() const { return display != nullptr; }

    // What the X server sends a window when the key of `symbol` goes down or up in it.
    void sendKey (::Window window, KeySym symbol, bool down)
    {
        XEvent event {};
        event.xkey.type = down ? KeyPress : KeyRelease;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow (display);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = keysymToKeycode (display, symbol);
        sendEvent (display, window, False, down ? KeyPressMask : KeyReleaseMask, &event);
        flush (display);
    }

private:
    // Xlib stays mapped to the end of the process: unloaded, the caches it keeps for the windows
    // JUCE made would be left unreachable, and the leak checker would report them.
    void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    KeyCode (*keysymToKeycode) (Display*, KeySym) = nullptr;
    Status (*sendEvent) (Display*, ::Window, Bool, long, XEvent*) = nullptr;
    int (*flush) (Display*) = nullptr;
    Display* display = nullptr;
};

} // namespace

TEST (PlatformKeys, FollowsTheRKeyPressedAndReleasedInAWindow)
{
    Xlib xlib;
    ASSERT_TRUE (xlib.isOpen()) << "needs an X display";

    juce::Component window;
    window.setSize (200, 100);
    window.addToDesktop (0);
    window.setVisible (true);
    const auto handle = (::Window) (juce::pointer_sized_uint) window.getWindowHandle();
    ASSERT_NE (handle, 0u);

    using kestrovan::platform::isKeyHeld;
    EXPECT_FALSE (isKeyHeld ('R'));

    xlib.sendKey (handle, XK_r, true);
    ASSERT_TRUE (kestrovan::test::runMessagesUntil ([] { return isKeyHeld ('R'); }, 10000));
    EXPECT_TRUE (isKeyHeld ('r'));
    EXPECT_FALSE (isKeyHeld ('Q'));
    EXPECT_FALSE (isKeyHeld (0x2603)); // no key of the layout types a snowman

    xlib.sendKey (handle, XK_r, false);
    EXPECT_TRUE (kestrovan::test::runMessagesUntil ([] { return ! isKeyHeld ('R'); }, 10000));
    EXPECT_FALSE (isKeyHeld ('r'));
}
