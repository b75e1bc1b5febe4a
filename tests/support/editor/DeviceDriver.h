#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kestrovan::test
{
// Input made by the X server itself through its test extension (XTest), as if from the real
// keyboard and mouse: the server keeps the key and button states, repeats a key that is held
// (a release and a press with the same time stamp every repeat interval, for every client that
// has not asked otherwise), sends keys to the window that has the focus and clicks to the window
// under the pointer. Nothing here names a window: give the one under test the focus first
// (KeyDriver::focus) or put the pointer over it. The keys are named by their X key symbols; a
// key or button still down when the driver goes is released. Linux only.
class DeviceDriver
{
public:
    DeviceDriver();
    ~DeviceDriver();

    // False without an X display or without the test extension.
    bool isOpen() const;

    // The key goes down (and stays down, repeating, until released) or up; the call returns once
    // the server has made the event, not once the framework has handled it.
    void pressKey (unsigned long keySymbol);
    void releaseKey (unsigned long keySymbol);

    // Returns once the framework has handled every key event made so far: a probe key (F12)
    // goes down and up after them, to the window that has the focus, which must be a window of
    // this process.
    void waitForKeys();

    // The pointer to a point of the screen in physical pixels, then the left button down and up
    // there.
    void moveTo (juce::Point<int> screenPosition);
    void click (juce::Point<int> screenPosition);

    // The left button down at `from`, the pointer in steps of a few pixels to `to` (as a hand
    // moves it, so the receiver sees a drag), and the button up there. Screen pixels as above.
    void drag (juce::Point<int> from, juce::Point<int> to);

    // Whether the server repeats the key while it is held.
    bool repeats (unsigned long keySymbol) const;

private:
    struct Connection;

    void sendKey (unsigned long keySymbol, bool down);
    void setButton (bool down);

    std::unique_ptr<Connection> connection;
};
} // namespace kestrovan::test
