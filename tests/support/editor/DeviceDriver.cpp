/*
 * Drives the X server's keyboard and mouse through the XTest extension, so events reach windows
 * the way events from real devices do. A Connection loads Xlib and libXtst by name and opens a
 * display of its own. It keeps that display only when the extension answers, and it records which
 * keys and whether the button are down so that its destructor can release them. Each key, motion
 * and button request is followed by XSync. waitForKeys then steps the message loop until a probe
 * key has gone down and up, so a test sends its keys first and waits afterwards.
 */
#include "support/editor/DeviceDriver.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>

// Xlib names an event type with a macro that clashes with the framework's class of that name.
#undef KeyPress

#include <set>

namespace kestrovan::test
{
namespace
{
constexpr unsigned long probeKey = XK_F12; // a key nothing here uses
constexpr unsigned int leftButton = 1;
constexpr int waitMs = 10000;

template <typename Function>
void load (void* library, Function& function, const char* name)
{
    // A missing library leaves the pointer null, so the check in the constructor catches a missing
    // library and a missing symbol alike.
    function = library != nullptr ? reinterpret_cast<Function> (dlsym (library, name)) : nullptr;
}
} // namespace

// The few Xlib and XTest calls the driver makes, loaded at run time as JUCE loads Xlib, on a
// connection of the driver's own.
struct DeviceDriver::Connection
{
    Connection()
    {
        load (x11, openDisplay, "XOpenDisplay");
        load (x11, closeDisplay, "XCloseDisplay");
        load (x11, keysymToKeycode, "XKeysymToKeycode");
        load (x11, sync, "XSync");
        load (x11, getKeyboardControl, "XGetKeyboardControl");
        load (xtst, queryExtension, "XTestQueryExtension");
        load (xtst, fakeKey, "XTestFakeKeyEvent");
        load (xtst, fakeMotion, "XTestFakeMotionEvent");
        load (xtst, fakeButton, "XTestFakeButtonEvent");

        if (openDisplay == nullptr || closeDisplay == nullptr || keysymToKeycode == nullptr || sync == nullptr
            || getKeyboardControl == nullptr || queryExtension == nullptr || fakeKey == nullptr
            || fakeMotion == nullptr || fakeButton == nullptr)
            return;

        display = openDisplay (nullptr);
        int event = 0, error = 0, major = 0, minor = 0;

        // A display without XTest is closed and nulled, so isOpen reports false and every call
        // sees no display.
        if (display != nullptr && ! queryExtension (display, &event, &error, &major, &minor))
        {
            closeDisplay (display);
            display = nullptr;
        }
    }

    ~Connection()
    {
        if (display == nullptr)
            return;

        // A key left down would go on repeating into whatever window has the focus next.
        for (const auto keycode : keysDown)
            fakeKey (display, keycode, False, CurrentTime);

        if (buttonDown)
            fakeButton (display, leftButton, False, CurrentTime);

        // XSync waits until the server has processed the releases before the connection closes.
        sync (display, False);
        closeDisplay (display);
    }

    // Both libraries stay mapped to the end of the process, as KeyDriver keeps Xlib.
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    void* xtst = dlopen ("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    KeyCode (*keysymToKeycode) (Display*, KeySym) = nullptr;
    int (*sync) (Display*, Bool) = nullptr;
    int (*getKeyboardControl) (Display*, XKeyboardState*) = nullptr;
    Bool (*queryExtension) (Display*, int*, int*, int*, int*) = nullptr;
    int (*fakeKey) (Display*, unsigned int, Bool, unsigned long) = nullptr;
    int (*fakeMotion) (Display*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton) (Display*, unsigned int, Bool, unsigned long) = nullptr;
    Display* display = nullptr;
    // A set, so a key pressed twice is recorded and released once.
    std::set<unsigned int> keysDown;
    bool buttonDown = false;
};

DeviceDriver::DeviceDriver() : connection (std::make_unique<Connection>()) {}

DeviceDriver::~DeviceDriver() = default;

bool DeviceDriver::isOpen() const { return connection->display != nullptr; }

void DeviceDriver::sendKey (unsigned long keySymbol, bool down)
{
    auto& x = *connection;

    if (x.display == nullptr)
    {
        ADD_FAILURE() << "no X display with the test extension";
        return;
    }

    // The keycode comes from the server's current keyboard mapping; Xlib returns 0 for a symbol
    // that no key carries.
    const unsigned int keycode = x.keysymToKeycode (x.display, keySymbol);

    if (down)
        x.keysDown.insert (keycode);
    else
        x.keysDown.erase (keycode);

    // CurrentTime, which is 0, is passed as the delay, so the event is sent at once.
    x.fakeKey (x.display, keycode, down ? True : False, CurrentTime);
    // The request has reached the server and been processed before the call returns.
    x.sync (x.display, False);
}

void DeviceDriver::pressKey (unsigned long keySymbol) { sendKey (keySymbol, true); }

void DeviceDriver::releaseKey (unsigned long keySymbol) { sendKey (keySymbol, false); }

void DeviceDriver::waitForKeys()
{
    // The server sends a window's events in order: once the framework has seen the probe go
    // down and up, it has handled every key made before.
    const auto probeDown = [] { return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::F12Key); };

    // When a wait fails, ASSERT returns early and the probe may stay down; the destructor releases
    // it through keysDown.
    pressKey (probeKey);
    ASSERT_TRUE (runMessagesUntil (probeDown, waitMs)) << "the focused window never saw its keys";

    releaseKey (probeKey);
    ASSERT_TRUE (runMessagesUntil ([&] { return ! probeDown(); }, waitMs)) << "the focused window never saw its keys";
}

void DeviceDriver::moveTo (juce::Point<int> screenPosition)
{
    auto& x = *connection;
    ASSERT_NE (x.display, nullptr) << "no X display with the test extension";
    // Screen -1 makes XTest use the screen the pointer is on.
    x.fakeMotion (x.display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    x.sync (x.display, False);
}

void DeviceDriver::setButton (bool down)
{
    auto& x = *connection;

    if (x.display == nullptr)
        return;

    // Recorded before the event is sent, so the destructor releases a button that a test left
    // down.
    x.buttonDown = down;
    x.fakeButton (x.display, leftButton, down ? True : False, CurrentTime);
    x.sync (x.display, False);
}

void DeviceDriver::click (juce::Point<int> screenPosition)
{
    moveTo (screenPosition);
    // Press and release go out back to back, with no message loop run between them.
    setButton (true);
    setButton (false);
}

void DeviceDriver::drag (juce::Point<int> from, juce::Point<int> to)
{
    constexpr int stepPixels = 4;
    // One step per 4 pixels, and at least one: from (0, 0) to (40, 0) gives 10 steps. A
    // zero-length drag still makes a single move.
    const auto steps = juce::jmax (1, juce::roundToInt (from.getDistanceFrom (to) / (float) stepPixels));

    moveTo (from);
    setButton (true);

    // Integer arithmetic; the step where i equals steps lands exactly on `to`, and in the example
    // above the points are x = 4, 8, ..., 40.
    for (int i = 1; i <= steps; ++i)
        moveTo (from + (to - from) * i / steps);

    setButton (false);
}

bool DeviceDriver::repeats (unsigned long keySymbol) const
{
    auto& x = *connection;

    if (x.display == nullptr)
        return false;

    XKeyboardState state {};
    x.getKeyboardControl (x.display, &state);
    const auto keycode = x.keysymToKeycode (x.display, keySymbol);
    // auto_repeats is a bit vector indexed by keycode: for keycode 36 this is byte 4, bit 4. A key
    // repeats only when global auto-repeat is on and its own bit is set.
    return state.global_auto_repeat == AutoRepeatModeOn && (state.auto_repeats[keycode >> 3] & (1 << (keycode & 7))) != 0;
}
} // namespace kestrovan::test
