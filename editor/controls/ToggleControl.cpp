#include "editor/controls/ToggleControl.h"

#include "editor/look/ComponentProperties.h"
#include "editor/controls/ControlUndoStep.h"

namespace kestrovan
{
ToggleControl::ToggleControl (juce::AudioProcessorValueTreeState& stateToUse, const juce::String& parameterId,
                              const juce::String& caption, juce::Colour accent, const juce::String& tooltip)
    : state (stateToUse),
      undoManager (stateToUse.undoManager)
{
    setAccent (*this, accent);
    setButtonText (caption);
    setTooltip (tooltip); // also stops the button from making one of its own
    setTitle (caption);

    if (auto* parameter = state.getParameter (parameterId))
        attachment = std::make_unique<ButtonLink> (*parameter, *this, undoManager);
}

// The attachment, a member, goes before the button it listens to.
ToggleControl::~ToggleControl() = default;

void ToggleControl::mouseDown (const juce::MouseEvent& e)
{
    if (undoManager != nullptr)
        beginUndoStep (state, getButtonText());

    juce::ToggleButton::mouseDown (e);
}
} // namespace kestrovan
