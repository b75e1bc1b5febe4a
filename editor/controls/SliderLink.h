#pragma once

#include "editor/controls/ParameterLink.h"

namespace kestrovan
{
// Binds a slider to a parameter: the slider takes the parameter's range, interval, skew, value
// text, text parsing and default (double-click return); a drag is one host gesture and one undo
// step; the slider shows the parameter's value, never one that is not a number. Message thread
// only. The parameter and the slider must outlive the link.
class SliderLink : private juce::Slider::Listener
{
public:
    SliderLink (juce::RangedAudioParameter& parameter, juce::Slider& slider, juce::UndoManager* undoManager);
    ~SliderLink() override;

private:
    void show (float value);

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { link.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { link.endGesture(); }

    juce::Slider& slider;
    ParameterLink link;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLink)
};
} // namespace kestrovan
