/*
 * Builds every gesture from send, which hands one event to the component's peer, moves a private
 * clock on by 20 ms and sets the global modifier state to match. Click, double click and drag
 * first call pause, which skips a whole second, so separate gestures never merge into a double
 * click. The events inside one gesture stay 20 ms apart.
 */
#include "support/editor/UiDriver.h"

namespace kestrovan::test
{
namespace
{
const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys noButtons {};
} // namespace

MouseDriver::MouseDriver (juce::Component& topLevel)
    : component (topLevel),
      time (juce::Time::currentTimeMillis())
{
    // The driver removes the component from the desktop only if it added it here.
    if (! component.isOnDesktop())
    {
        component.addToDesktop (0);
        addedToDesktop = true;
    }

    component.setVisible (true);
}

MouseDriver::~MouseDriver()
{
    // Clears the global button state, so a test that ends with a button down does not leave it
    // held for later tests.
    juce::ModifierKeys::currentModifiers = noButtons;

    if (addedToDesktop)
        component.removeFromDesktop();
}

void MouseDriver::send (juce::Point<float> position, juce::ModifierKeys modifiers)
{
    auto* peer = component.getPeer();
    jassert (peer != nullptr);
    time += 20;
    juce::ModifierKeys::currentModifiers = modifiers;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void MouseDriver::move (juce::Point<float> position) { send (position, noButtons); }

void MouseDriver::press (juce::Point<float> position, juce::ModifierKeys buttons)
{
    // A move comes before the button goes down, so the peer sees which component is under the
    // mouse first.
    send (position, noButtons);
    send (position, buttons);
}

void MouseDriver::dragTo (juce::Point<float> position) { send (position, leftButton); }

void MouseDriver::release (juce::Point<float> position) { send (position, noButtons); }

void MouseDriver::click (juce::Point<float> position)
{
    pause();
    press (position);
    release (position);
}

void MouseDriver::doubleClick (juce::Point<float> position)
{
    pause();
    press (position);
    release (position);
    press (position);
    release (position);
}

void MouseDriver::drag (juce::Point<float> from, juce::Point<float> to)
{
    pause();
    press (from);
    const auto distance = from.getDistanceFrom (to);
    // There is one drag event per 5 px, and always at least one. A 23 px drag rounds 4.6 up to 5
    // steps of 4.6 px each, and a zero-length drag still sends one event at `to`.
    const int steps = juce::jmax (1, juce::roundToInt (distance / 5.0f));

    for (int i = 1; i <= steps; ++i)
        dragTo (from + (to - from) * ((float) i / (float) steps));

    release (to);
}

} // namespace kestrovan::test
