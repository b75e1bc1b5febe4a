#pragma once

#include "editor/controls/ButtonLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kestrovan
{
// A toggle button for one on/off parameter of the processor's tree, drawn by the look and feel
// as a lit button with its caption, or as a sliding switch when its "switch" property is set.
// One click is one host gesture and one undo step. Message thread only.
class ToggleControl : public juce::ToggleButton
{
public:
    // `tooltip` is shown as it is (already translated). An ID the tree does not hold gives a
    // button without attachment.
    ToggleControl (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                   const juce::String& caption, juce::Colour accent, const juce::String& tooltip);
    ~ToggleControl() override;

    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::AudioProcessorValueTreeState& state;
    juce::UndoManager* undoManager;
    std::unique_ptr<ButtonLink> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleControl)
};
} // namespace kestrovan
