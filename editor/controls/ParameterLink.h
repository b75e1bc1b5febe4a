#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace kestrovan
{
// What a control of the editor holds of its parameter: the control's changes go to the parameter
// as the host sees them, and every change of the parameter, from any thread, is shown on the
// control on the message thread.
//
// The value shown is read from the parameter, never taken from the change announcement: a host
// can send a value that is not a number, which the parameter refuses by keeping its last value,
// while the announcement still carries what the host sent.
class ParameterLink : private juce::AudioProcessorParameter::Listener,
                      private juce::AsyncUpdater
{
public:
    // `show` gets the parameter's value in its own range, on the message thread only. Each gesture
    // begins a new transaction of `undoManager` (may be null), so that a drag, a selection or a
    // click is one undo step.
    ParameterLink (juce::RangedAudioParameter& parameter, std::function<void (float)> show,
                   juce::UndoManager* undoManager);
    ~ParameterLink() override;

    // Shows the parameter's current value; called once the control is set up.
    void sendInitialUpdate();

    // Values are in the parameter's range; a value the parameter already has is not sent, nor is
    // anything while the control is being set from the parameter (its own change notice).
    void setValueAsCompleteGesture (float value);
    void beginGesture();
    void setValueAsPartOfGesture (float value);
    void endGesture();

private:
    template <typename Send>
    void sendIfChanged (float value, Send&& send);

    void showCurrentValue();

    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool) override {}
    void handleAsyncUpdate() override;

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* undoManager;
    std::function<void (float)> show;
    bool showing = false; // the control is being set from the parameter: no change to send back

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterLink)
};
} // namespace kestrovan
