/*
 * Framework entry point: installs the editor factory before creating the processor.
 */
#include "editor/shell/EditorFactory.h"
#include "engine/processor/KestrovanAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    kestrovan::installEditorFactory();
    return new kestrovan::KestrovanAudioProcessor (true);
}
