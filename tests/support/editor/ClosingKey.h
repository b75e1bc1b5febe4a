#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan::test
{
// A key of the X server typed into the window of a component on the desktop when that key is
// expected to close the window (Return or Escape in a dialog that deletes itself). KeyDriver
// follows every key with a probe to the same window and comes back to it for the release, which
// a closed window cannot answer: here the press and the release go out together, and the call
// returns once the window is gone. False without an X display, or when the window is still
// there after 10 s. Linux only; the key is named by its X key symbol (XK_Return ...).
bool typeClosingKey (juce::Component& window, unsigned long keySymbol);
} // namespace kestrovan::test
