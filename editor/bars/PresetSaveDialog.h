#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
class PresetManager;

// The "Save Preset" dialog and what follows its answer: a request for a name when there is none,
// a question before an existing user preset is replaced (nothing is written unless the answer is
// yes), and the reason when the save fails. Every window is asynchronous, draws with the owner's
// look and feel and deletes itself when dismissed; its callback does nothing once the owner is
// gone. Message thread only.
class PresetSaveDialog
{
public:
    static void show (juce::Component& owner, PresetManager& presetManager);

    // The current preset's name; after a built-in preset's name a blank and the word "Copy".
    static juce::String proposeName (const PresetManager& presetManager);

private:
    static void submit (juce::Component& owner, PresetManager& presetManager, const juce::String& typedName);
    static void askToReplace (juce::Component& owner, PresetManager& presetManager, const juce::String& name);
    static void write (juce::Component& owner, PresetManager& presetManager, const juce::String& name, bool replace);
    static void showProblem (juce::Component& owner, const juce::String& message);
    static juce::AlertWindow* makeWindow (juce::Component& owner, const juce::String& message,
                                          juce::MessageBoxIconType icon);
};
} // namespace kestrovan
