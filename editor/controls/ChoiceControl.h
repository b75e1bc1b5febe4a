#pragma once

#include "editor/controls/ComboBoxLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kestrovan
{
// A caption above a combo box for one choice parameter of the processor's tree. The items are
// the parameter's choices, translated, with the IDs 1, 2, ... in the parameter's order. Message
// thread only.
class ChoiceControl : public juce::Component
{
public:
    // `tooltip` is shown as it is (already translated); the caption is drawn upper-case and may be
    // empty, and then the combo box takes the whole height. An ID the tree does not hold gives an
    // empty combo box without attachment.
    ChoiceControl (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                   const juce::String& caption, juce::Colour accent, const juce::String& tooltip);
    ~ChoiceControl() override;

    juce::ComboBox& getComboBox() noexcept { return combo; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String caption;
    juce::ComboBox combo;
    // Declared after the combo box so that it goes first.
    std::unique_ptr<ComboBoxLink> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceControl)
};
} // namespace kestrovan
