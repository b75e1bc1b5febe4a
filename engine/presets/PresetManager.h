#pragma once

#include "engine/presets/Preset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace kestrovan
{
// Keeper of the preset list ("Init", the factory presets, then the user's preset files), the
// current preset and its modified flag, the two A/B snapshots, the user preset files and the state
// XML the host saves.
//
// Threads: the operations that change anything run on the message thread, except restoreState,
// which a host may call from another thread. Hosts also ask for program names and the state from
// other threads, so the list, the snapshots, the compare side and the current name are only touched
// under `lock`, and the readers return copies. Parameters are never set while `lock` is held, so a
// host that calls back into us from a parameter change cannot deadlock against a reader.
class PresetManager : private juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int maxNameLength = 64;

    PresetManager (juce::AudioProcessorValueTreeState& parameters, juce::UndoManager* undoManager);
    ~PresetManager() override;

    // Readers, safe on any thread.
    std::vector<Preset> getPresets() const;
    int getNumPresets() const;
    std::optional<juce::String> getPresetName (int index) const; // nothing when out of range
    int getBuiltInCount() const;                                 // "Init" plus the factory presets
    int getCurrentIndex() const noexcept { return currentIndex.load(); } // -1: no entry
    juce::String getCurrentName() const;
    bool isDirty() const noexcept { return dirty.load(); }
    int getCompareSide() const; // 0 (A) or 1 (B)

    // Moves on every change of the list, also a rescan or a save that keeps the number of
    // presets, so that a view of the list knows when to read it again.
    int getListGeneration() const noexcept { return listGeneration.load(); }

    // Loading; each load is one undo step "Load Preset". False when the index is out of range.
    bool loadPreset (int index);
    bool loadInitPreset();
    bool loadPreviousPreset();
    bool loadNextPreset();

    // A/B compare: toggling is one undo step "Compare"; copying changes no parameter.
    void toggleCompare();
    void copyToOtherSide();

    // The 20 preset parameters in the processor's order, in their own units.
    std::vector<ParameterValue> captureValues() const;

    // Sets every preset parameter (and with includeExcluded the excluded ones) to its entry in
    // `values`, or to its default when it has none. "bypass" is never touched.
    void applyValues (const std::vector<ParameterValue>& values, bool includeExcluded);

    // Makes an entry current and clean.
    void setCurrentPreset (int index, const juce::String& name);

    // Writes the current settings as a user preset file and selects it. The name is trimmed and cut
    // to 64 characters. An existing file is only replaced when replaceExisting is set (two names
    // may map to one file); on failure `error` receives the reason and nothing changes.
    bool saveUserPreset (const juce::String& name, juce::String* error = nullptr, bool replaceExisting = false);

    // Whether saving under this name would replace an existing file.
    static bool userPresetExists (const juce::String& name);

    // Reads the user preset folder again; the current user preset is found again by its file.
    void scanUserPresets();

    // .../HALDENMOORAUDIO/KESTROVAN/Presets, not created; empty when the application-data folder
    // cannot be found.
    static juce::File getUserPresetFolder();

    // Parses one user preset file into `preset`; false for anything that is not a preset file.
    static bool readPresetFile (const juce::File& file, Preset& preset);

    // "outputGain", "riderGain", "autoMode" and "guard": kept in the state, never in presets.
    static bool isExcludedFromPresets (const juce::String& parameterId);

    // The state XML of everything the host saves, and its restore (false for a foreign root).
    // A restore opens no undo step: what it set is not the user's edit.
    std::unique_ptr<juce::XmlElement> createState() const;
    bool restoreState (const juce::XmlElement& state);

    // Empties the undo history, with the parameter changes still waiting to be recorded in it: a
    // restored state leaves nothing to undo, neither the restore nor what came before it.
    void forgetUndoHistory();

private:
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    // Writes pending parameter changes into the tree, and so into the undo manager's current
    // transaction; the tree otherwise does this on its own timer, too late for exact undo steps.
    void flushToUndoManager();
    void beginUndoTransaction (const juce::String& name);

    void replaceUserPresets (std::vector<Preset> userPresets);
    std::unique_ptr<juce::XmlElement> createPresetFileXml (const juce::String& name) const;
    static juce::File getUserPresetFile (const juce::String& name, juce::String* error);
    static std::vector<ParameterValue> readParamElements (const juce::XmlElement& parent);
    static void addParamElement (juce::XmlElement& parent, const juce::String& id, float value);
    static float currentValue (const juce::RangedAudioParameter& parameter);

    juce::AudioProcessorValueTreeState& parameters;
    juce::UndoManager* undoManager;
    std::vector<juce::RangedAudioParameter*> orderedParameters; // the processor's parameter order

    mutable juce::CriticalSection lock;
    std::vector<Preset> presets;
    int builtInCount = 0;
    std::array<std::vector<ParameterValue>, 2> snapshots;
    int compareSide = 0;
    juce::String currentName { "Init" };

    std::atomic<int> currentIndex { -1 };
    std::atomic<int> listGeneration { 0 };
    std::atomic<bool> dirty { false };
    std::atomic<bool> applying { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace kestrovan
