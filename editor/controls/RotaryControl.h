#pragma once

#include "editor/controls/Knob.h"
#include "editor/controls/SliderLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kestrovan
{
// A knob for one continuous parameter of the processor's tree, with the caption (upper case) and
// the value text drawn under it. The value text takes the accent while the knob is hovered,
// dragged or focused. Message thread only.
class RotaryControl : public juce::Component, private juce::Slider::Listener
{
public:
    // `tooltip` is shown as it is (already translated); `bipolar` draws the value arc from the
    // middle of the range. An ID the tree does not hold gives a knob without attachment.
    RotaryControl (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                   const juce::String& caption, juce::Colour accent, const juce::String& tooltip,
                   bool bipolar);
    ~RotaryControl() override;

    // Largest knob diameter in pixels; call resized() after changing it.
    int maxKnobSize = 48;

    Knob& getKnob() noexcept { return knob; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;

    juce::String caption;
    int textTop = 0;     // top of the caption line, pixels
    int textHeight = 30; // pixels under the knob for caption and value
    Knob knob;
    // Declared after the knob so that it goes first.
    std::unique_ptr<SliderLink> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryControl)
};
} // namespace kestrovan
