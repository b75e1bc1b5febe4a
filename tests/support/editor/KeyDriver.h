#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kestrovan::test
{
// Key events of the X server, sent to the window of a component on the desktop as the server
// sends them to the window that has the focus: the framework reads them as every key, keeps its
// key states and modifiers from them and hands them to the focused component. Unless told not
// to, the driver gives the window the focus first when it does not have it (a window that gains
// the focus is told the keyboard's real state, which also resets what the framework knows of the
// keys sent before). Each call returns once the framework has handled what it sent (a probe key,
// F12, follows the events). Linux only; the keys are named by their X key symbols (XK_r, XK_space,
// XK_Up ...).
class KeyDriver
{
public:
    enum Modifiers
    {
        none = 0,
        shift = 1,
        ctrl = 2,
        alt = 4,
        russian = 8 // the second group of the layout: the R key types к (with shift: К)
    };

    explicit KeyDriver (juce::Component& window, bool focusWindowFirst = true);
    ~KeyDriver();

    // False without an X display.
    bool isOpen() const;

    // The modifier keys go down before the key (a press of a key that is down is a repeat).
    void press (unsigned long keySymbol, int modifiers = none);
    // The key goes up, then the modifier keys.
    void release (unsigned long keySymbol, int modifiers = none);
    void type (unsigned long keySymbol, int modifiers = none);

    // Gives the window the focus, as a click on an inactive window does, and returns once the
    // framework has taken note.
    void focus();

    // Events to the window of another component from now on.
    void sendTo (juce::Component& window);

private:
    struct Connection;

    void focusWindow();
    void send (unsigned long keySymbol, bool down, int modifiers);
    void waitForFramework();

    std::unique_ptr<Connection> connection;
    juce::Component* target;
    bool focusFirst;
};
} // namespace kestrovan::test
