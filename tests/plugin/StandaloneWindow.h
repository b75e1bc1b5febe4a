#pragma once

#include <juce_graphics/juce_graphics.h>

#include <sys/types.h>

namespace kestrovan::test
{
// The standalone application's main window as the X server holds it, seen from outside the
// application: found among the top-level windows by its name and its process, read back as the
// screen shows it, and asked to close with the message a window manager's close button sends.
// A connection of its own; every call answers for the window as it is at that moment, so a
// window that has gone gives empty bounds and null images. Linux only.
class StandaloneWindow
{
public:
    StandaloneWindow();
    ~StandaloneWindow();

    // Waits up to `timeoutMs` for a viewable top-level window called `name` of process `pid`.
    bool find (const juce::String& name, pid_t pid, int timeoutMs);

    // The window on the screen, in screen pixels; empty when there is none.
    juce::Rectangle<int> getScreenBounds() const;

    // The pixels shown in `area` (window coordinates) as opaque colours; a null image when the
    // area is not wholly inside the window or the window has gone.
    juce::Image capture (juce::Rectangle<int> area) const;

    // The client message WM_DELETE_WINDOW under WM_PROTOCOLS, as a window manager sends it.
    void requestClose() const;

private:
    struct Connection;

    std::unique_ptr<Connection> connection;
    unsigned long window = 0;

    JUCE_DECLARE_NON_COPYABLE (StandaloneWindow)
};
} // namespace kestrovan::test
