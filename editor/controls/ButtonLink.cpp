/*
 * Keeps a button and an on/off parameter in step through a ParameterLink: parameter values reach
 * show, which sets the toggle, and clicks go back through buttonClicked.
 */
#include "editor/controls/ButtonLink.h"

namespace kestrovan
{
ButtonLink::ButtonLink (juce::RangedAudioParameter& parameter, juce::Button& buttonToUse, juce::UndoManager* undoManager)
    : button (buttonToUse),
      link (parameter, [this] (float value) { show (value); }, undoManager)
{
    link.sendInitialUpdate();
    // The listener is added after the initial update, so that first update reaches no listener of
    // this link.
    button.addListener (this);
}

ButtonLink::~ButtonLink()
{
    button.removeListener (this);
}

void ButtonLink::show (float value)
{
    button.setToggleState (value >= 0.5f, juce::sendNotificationSync);
}

void ButtonLink::buttonClicked (juce::Button*)
{
    link.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
} // namespace kestrovan
