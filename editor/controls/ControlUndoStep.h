#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kestrovan
{
// Parameter changes reach the tree's undo history only when the tree copies the parameter values
// into its state, which it does on its own timer or when a copy of the state is asked for. A
// change made just before a new transaction would otherwise land in that transaction, so a
// control's action flushes first and then opens its own step. Message thread only.

// Flushes pending parameter changes into the undo history, then begins a new transaction named
// `name`. Does nothing when the tree has no undo manager.
void beginUndoStep (juce::AudioProcessorValueTreeState& state, const juce::String& name = {});

// Flushes pending parameter changes into the current transaction, so that an action completed
// now stays one step even when another control opens a transaction before the tree's timer runs.
void flushUndoStep (juce::AudioProcessorValueTreeState& state);
} // namespace kestrovan
