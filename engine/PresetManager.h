/*
 * Declares the preset record and PresetManager, which refers to the processor's parameter state
 * and keeps the preset list with the current name and index.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace kestrovan
{
struct ParameterValue
{
    juce::String id;
    float value = 0.0f; // in the parameter's own units
};

struct Preset
{
    juce::String name;
    // The Init entry built by PresetManager sets this to "Init".
    juce::String category { "User" };
    bool isFactory = true;
    juce::File file;
    // Each entry pairs a parameter id with a value in that parameter's own units.
    std::vector<ParameterValue> values;
};

// Keeper of the preset list and of the state the host saves.
class PresetManager
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& parameters, juce::UndoManager* undoManager);

    const std::vector<Preset>& getPresets() const noexcept { return presets; }
    int getNumPresets() const;
    juce::String getPresetName (int index) const;
    int getCurrentIndex() const noexcept { return currentIndex.load(); }

    bool loadPreset (int index);

    std::unique_ptr<juce::XmlElement> createState() const;
    bool restoreState (const juce::XmlElement& state);

private:
    juce::AudioProcessorValueTreeState& parameters;
    juce::UndoManager* undoManager;
    std::vector<Preset> presets;
    juce::String currentName { "Init" };
    // Atomic, read through load() in getCurrentIndex.
    std::atomic<int> currentIndex { 0 };
};
} // namespace kestrovan
