#include "editor/controls/ControlUndoStep.h"

namespace kestrovan
{
void flushUndoStep (juce::AudioProcessorValueTreeState& state)
{
    // Copying the state is the tree's public way to write the parameter values into it.
    if (state.undoManager != nullptr)
    {
        [[maybe_unused]] const auto copy = state.copyState();
    }
}

void beginUndoStep (juce::AudioProcessorValueTreeState& state, const juce::String& name)
{
    if (state.undoManager == nullptr)
        return;

    flushUndoStep (state);
    state.undoManager->beginNewTransaction (name);
}
} // namespace kestrovan
