#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace kestrovan
{
// The rotary slider of a RotaryControl, bound to one parameter of the processor's tree. Besides
// the framework's drag, wheel, double-click and Alt-click, it steps with the arrow keys, resets
// with Backspace, Home and Delete, and offers a context menu to reset, type a value or reach the
// host's own menu for the parameter.
//
// Every change it makes by itself (key step, reset, typed value) is one host gesture and one undo
// step. Message thread only.
class Knob : public juce::Slider
{
public:
    // `parameter` may be null (an ID the tree does not hold): the knob is then a plain slider.
    Knob (juce::AudioProcessorValueTreeState& state, juce::RangedAudioParameter* parameter);

    // The parameter's default in the slider's range.
    double getDefaultValue() const;

    // True while the value should be shown as being worked on: the mouse is over the knob or
    // dragging it, or the knob has the keyboard focus.
    bool isHighlighted() const;

    // Called when isHighlighted may have changed (hover, press, release, focus), so that the
    // owner can redraw what it shows in the highlight.
    std::function<void()> onHighlightChange;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void showContextMenu();
    void promptForValue();
    void applyTypedValue (const juce::String& text);

    // The value one key step away: a fiftieth of the value range (a five-hundredth when fine), or
    // one interval when that is larger, held to the range.
    double stepFrom (double value, int direction, bool fine);

    // Sets the value as one undo step inside one host gesture. Needs the parameter.
    void setValueAsOneStep (double newValue);

    juce::String getParameterName() const;
    void notifyHighlightChange();

    juce::AudioProcessorValueTreeState& state;
    juce::RangedAudioParameter* parameter;
    juce::UndoManager* undoManager;

    // The current press is the popup-menu button's: the slider must not see its drag, release or
    // double-click.
    bool popupPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace kestrovan
