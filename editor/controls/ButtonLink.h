#pragma once

#include "editor/controls/ParameterLink.h"

namespace kestrovan
{
// Binds a button's toggle state to an on/off parameter (0 to 1, on from 0.5 up). A click that
// changes the state is one host gesture and one undo step; the button shows the parameter's value,
// never one that is not a number. Message thread only. The parameter and the button must outlive
// the link.
class ButtonLink : private juce::Button::Listener
{
public:
    ButtonLink (juce::RangedAudioParameter& parameter, juce::Button& button, juce::UndoManager* undoManager);
    ~ButtonLink() override;

private:
    void show (float value);

    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    ParameterLink link;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLink)
};
} // namespace kestrovan
