#include "support/editor/KeyDriver.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

// Xlib names its event types with macros that clash with the framework's class of that name.
constexpr int xKeyPressEvent = KeyPress;
#undef KeyPress

#include <vector>

namespace kestrovan::test
{
namespace
{
constexpr unsigned int secondGroup = 1u << 13; // the group field of a key event's state
constexpr unsigned long probeKey = XK_F12;     // a key nothing here uses
} // namespace

// The few Xlib calls the driver makes, loaded at run time as JUCE loads Xlib, and the R key's
// second group while the driver lives.
struct KeyDriver::Connection
{
    Connection()
    {
        if (library == nullptr)
            return;

        load (openDisplay, "XOpenDisplay");
        load (closeDisplay, "XCloseDisplay");
        load (keysymToKeycode, "XKeysymToKeycode");
        load (sendEvent, "XSendEvent");
        load (sync, "XSync");
        load (getMapping, "XGetKeyboardMapping");
        load (changeMapping, "XChangeKeyboardMapping");
        load (freeData, "XFree");

        if (openDisplay != nullptr && closeDisplay != nullptr && keysymToKeycode != nullptr && sendEvent != nullptr
            && sync != nullptr && getMapping != nullptr && changeMapping != nullptr && freeData != nullptr)
            display = openDisplay (nullptr);

    }

    ~Connection()
    {
        if (display == nullptr)
            return;

        if (! originalR.empty())
        {
            changeMapping (display, keysymToKeycode (display, XK_r), perKeycode, originalR.data(), 1);
            sync (display, False);
        }

        closeDisplay (display);
    }

    template <typename Function>
    void load (Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (dlsym (library, name));
    }

    // A Russian layout has к and К on the R key, in its second group; the server's layout gets
    // them until the driver goes (unless they were there already).
    void addRussianGroupToR()
    {
        if (! originalR.empty())
            return;

        const auto keycode = keysymToKeycode (display, XK_r);
        KeySym* symbols = getMapping (display, keycode, 1, &perKeycode);

        if (symbols == nullptr)
            return;

        if (perKeycode >= 4 && symbols[2] != XK_Cyrillic_ka)
        {
            originalR.assign (symbols, symbols + perKeycode);
            auto changed = originalR;
            changed[2] = XK_Cyrillic_ka;
            changed[3] = XK_Cyrillic_KA;
            changeMapping (display, keycode, perKeycode, changed.data(), 1);
            sync (display, False);
        }

        freeData (symbols);
    }

    // Xlib stays mapped to the end of the process: unloaded, the caches it keeps for the windows
    // JUCE made would be left unreachable, and the leak checker would report them.
    void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    KeyCode (*keysymToKeycode) (Display*, KeySym) = nullptr;
    Status (*sendEvent) (Display*, ::Window, Bool, long, XEvent*) = nullptr;
    int (*sync) (Display*, Bool) = nullptr;
    KeySym* (*getMapping) (Display*, KeyCode, int, int*) = nullptr;
    int (*changeMapping) (Display*, int, int, KeySym*, int) = nullptr;
    int (*freeData) (void*) = nullptr;
    Display* display = nullptr;
    std::vector<KeySym> originalR;
    int perKeycode = 0;
    Time time = 1;
};

KeyDriver::KeyDriver (juce::Component& window, bool focusWindowFirst)
    : connection (std::make_unique<Connection>()),
      target (&window),
      focusFirst (focusWindowFirst)
{
}

KeyDriver::~KeyDriver() = default;

bool KeyDriver::isOpen() const { return connection->display != nullptr; }

void KeyDriver::sendTo (juce::Component& window) { target = &window; }

void KeyDriver::send (unsigned long keySymbol, bool down, int modifiers)
{
    auto& x = *connection;
    const auto window = (::Window) (juce::pointer_sized_uint) target->getWindowHandle();

    if (x.display == nullptr || window == 0)
    {
        ADD_FAILURE() << "no X display or no window";
        return;
    }

    if ((modifiers & russian) != 0)
        x.addRussianGroupToR();

    XEvent event {};
    event.xkey.type = down ? xKeyPressEvent : KeyRelease;
    event.xkey.display = x.display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow (x.display);
    event.xkey.time = ++x.time; // never the same twice, or a release would pass for a repeat // never the same twice, or a release would pass for a repeat
    event.xkey.same_screen = True;
    event.xkey.keycode = x.keysymToKeycode (x.display, keySymbol);
    event.xkey.state = ((modifiers & shift) != 0 ? ShiftMask : 0u) | ((modifiers & ctrl) != 0 ? ControlMask : 0u)
                     | ((modifiers & alt) != 0 ? Mod1Mask : 0u) | ((modifiers & russian) != 0 ? secondGroup : 0u);
    x.sendEvent (x.display, window, False, down ? KeyPressMask : KeyReleaseMask, &event);
}

void KeyDriver::focusWindow()
{
    // Another test process on the same server may have taken the focus meanwhile; given back,
    // the framework returns it to the component that had it. The focus must have moved before a
    // key is sent: the window that gains it is told the keyboard's real state, which would wipe
    // the keys sent before. Asking whether it has the focus makes the framework's request reach
    // the server first.
    if (auto* peer = target->getPeer(); focusFirst && peer != nullptr && ! peer->isFocused())
    {
        peer->grabFocus();
        EXPECT_TRUE (peer->isFocused()) << "the window could not take the focus";
    }
}

void KeyDriver::focus()
{
    const juce::ScopedValueSetter<bool> force (focusFirst, true);
    focusWindow();
    waitForFramework();
}

void KeyDriver::press (unsigned long keySymbol, int modifiers)
{
    focusWindow();

    for (const auto& [flag, symbol] : { std::pair { shift, XK_Shift_L }, { ctrl, XK_Control_L }, { alt, XK_Alt_L } })
        if ((modifiers & flag) != 0)
            send (symbol, true, none);

    send (keySymbol, true, modifiers);
    waitForFramework();
}

void KeyDriver::release (unsigned long keySymbol, int modifiers)
{
    focusWindow();
    send (keySymbol, false, modifiers);

    for (const auto& [flag, symbol] : { std::pair { shift, XK_Shift_L }, { ctrl, XK_Control_L }, { alt, XK_Alt_L } })
        if ((modifiers & flag) != 0)
            send (symbol, false, none);

    waitForFramework();
}

void KeyDriver::type (unsigned long keySymbol, int modifiers)
{
    press (keySymbol, modifiers);
    release (keySymbol, modifiers);
}

void KeyDriver::waitForFramework()
{
    // The server delivers a client's events in order: once the framework has seen the probe go
    // down and up, it has handled everything sent before.
    const auto probeDown = [] { return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::F12Key); };

    send (probeKey, true, none);
    connection->sync (connection->display, False);
    ASSERT_TRUE (runMessagesUntil (probeDown, 10000)) << "the window never saw its keys";

    send (probeKey, false, none);
    connection->sync (connection->display, False);
    ASSERT_TRUE (runMessagesUntil ([&] { return ! probeDown(); }, 10000)) << "the window never saw its keys";
}
} // namespace kestrovan::test
