#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan::test
{
// Sends mouse events through the framework's real input path (peer, mouse source, hit test) to a
// component placed on the desktop for the driver's lifetime. Positions are in that component's
// own coordinates; the clock moves forward with every event, and far enough between gestures
// that separate clicks never make a double click.
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& topLevel);
    ~MouseDriver();

    void move (juce::Point<float> position);
    // A press of the left button unless `buttons` names others.
    void press (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
    void dragTo (juce::Point<float> position);
    void release (juce::Point<float> position);
    void click (juce::Point<float> position);
    void doubleClick (juce::Point<float> position);

    // A press at `from`, drag steps of at most 5 px to `to`, a release there.
    void drag (juce::Point<float> from, juce::Point<float> to);

    // Lets the double-click interval run out.
    void pause() { time += 1000; }

private:
    void send (juce::Point<float> position, juce::ModifierKeys modifiers);

    juce::Component& component;
    bool addedToDesktop = false;
    juce::int64 time = 0;
};

} // namespace kestrovan::test
