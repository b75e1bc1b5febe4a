// The processor creates its editor here, on the editor's side, so that the engine never
// includes interface code.
#include "editor/KestrovanAudioProcessorEditor.h"

namespace kestrovan
{
juce::AudioProcessorEditor* KestrovanAudioProcessor::createEditor()
{
    return new KestrovanAudioProcessorEditor (*this);
}
} // namespace kestrovan
