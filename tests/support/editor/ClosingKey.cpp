#include "support/editor/ClosingKey.h"

#include "support/MessageLoop.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

// Xlib names its event types with macros that clash with the framework's class of that name.
constexpr int xKeyPressEvent = KeyPress;
#undef KeyPress

namespace kestrovan::test
{
bool typeClosingKey (juce::Component& window, unsigned long keySymbol)
{
    // Xlib stays mapped to the end of the process, as the framework keeps it.
    static void* const library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);

    if (library == nullptr)
        return false;

    const auto openDisplay = reinterpret_cast<Display* (*) (const char*)> (dlsym (library, "XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<int (*) (Display*)> (dlsym (library, "XCloseDisplay"));
    const auto keysymToKeycode = reinterpret_cast<KeyCode (*) (Display*, KeySym)> (dlsym (library, "XKeysymToKeycode"));
    const auto sendEvent = reinterpret_cast<Status (*) (Display*, ::Window, Bool, long, XEvent*)> (dlsym (library, "XSendEvent"));
    const auto sync = reinterpret_cast<int (*) (Display*, Bool)> (dlsym (library, "XSync"));

    if (openDisplay == nullptr || closeDisplay == nullptr || keysymToKeycode == nullptr || sendEvent == nullptr
        || sync == nullptr)
        return false;

    const auto handle = (::Window) (juce::pointer_sized_uint) window.getWindowHandle();
    auto* display = openDisplay (nullptr);

    if (display == nullptr || handle == 0)
    {
        if (display != nullptr)
            closeDisplay (display);

        return false;
    }

    // Never the same twice: a release and a press of the same key at one time pass for a repeat.
    static Time time = 1u << 30;

    for (const bool down : { true, false })
    {
        XEvent event {};
        event.xkey.type = down ? xKeyPressEvent : KeyRelease;
        event.xkey.display = display;
        event.xkey.window = handle;
        event.xkey.root = DefaultRootWindow (display);
        event.xkey.time = ++time;
        event.xkey.same_screen = True;
        event.xkey.keycode = keysymToKeycode (display, keySymbol);
        sendEvent (display, handle, False, down ? KeyPressMask : KeyReleaseMask, &event);
    }

    sync (display, False);
    closeDisplay (display);

    const juce::Component::SafePointer<juce::Component> alive (&window);
    return runMessagesUntil ([&alive] { return alive == nullptr; }, 10000);
}
} // namespace kestrovan::test
