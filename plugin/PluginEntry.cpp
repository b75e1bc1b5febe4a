#include "engine/KestrovanAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new kestrovan::KestrovanAudioProcessor (true);
}
