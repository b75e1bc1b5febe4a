/*
 * Registers a factory with KestrovanAudioProcessor whose lambda creates a
 * KestrovanAudioProcessorEditor for the processor it is given.
 */
#include "editor/shell/EditorFactory.h"

#include "editor/shell/KestrovanAudioProcessorEditor.h"

namespace kestrovan
{
void installEditorFactory() noexcept
{
    KestrovanAudioProcessor::setEditorFactory ([] (KestrovanAudioProcessor& processor) -> juce::AudioProcessorEditor*
                                               { return new KestrovanAudioProcessorEditor (processor); });
}
} // namespace kestrovan
