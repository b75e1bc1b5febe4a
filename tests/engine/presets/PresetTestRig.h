#pragma once

#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/processor/ParameterIds.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace kestrovan::test
{
// Points the application-data folder, and so the user preset folder, at a fresh temporary folder
// for the life of the object.
class ScopedConfigHome
{
public:
    ScopedConfigHome() : previous (std::getenv ("XDG_CONFIG_HOME"))
    {
        setenv ("XDG_CONFIG_HOME", temporary.folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedConfigHome()
    {
        if (previous.isNotEmpty())
            setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("XDG_CONFIG_HOME");
    }

    juce::File root() const { return temporary.folder; }
    juce::File presetFolder() const
    {
        return temporary.folder.getChildFile ("HALDENMOORAUDIO").getChildFile ("KESTROVAN").getChildFile ("Presets");
    }

    // A file directly in the preset folder; joined as text, since getChildFile reads "~" as home.
    juce::File presetFile (const juce::String& fileName) const
    {
        return juce::File (presetFolder().getFullPathName() + "/" + fileName);
    }

    // Writes a file into the preset folder, creating the folder.
    juce::File writePresetFile (const juce::String& fileName, const juce::String& text) const
    {
        presetFolder().createDirectory();
        auto file = presetFile (fileName);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

private:
    TemporaryFolder temporary;
    juce::String previous;
};

// A processor whose user preset folder is a temporary one.
class PresetTest : public ::testing::Test
{
protected:
    PresetTest() : processor (std::make_unique<KestrovanAudioProcessor> (true)) {}

    PresetManager& presets() { return *processor->presetManager; }
    float get (const juce::String& id) { return getParameter (*processor, id); }
    void set (const juce::String& id, float value) { setParameter (*processor, id, value); }

    // Pushes pending parameter changes into the undo manager, as the tree's timer would.
    void flush() { processor->parameters.copyState(); }

    float defaultOf (const juce::String& id)
    {
        auto* parameter = processor->parameters.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    ScopedConfigHome config; // before the processor, which scans the folder when it is made
    std::unique_ptr<KestrovanAudioProcessor> processor;
};

// Values in parameter units: skewed "ms" ranges do not give back round numbers exactly.
inline void expectValue (float actual, float expected)
{
    EXPECT_NEAR (actual, expected, 1.0e-3f * std::max (1.0f, std::abs (expected)));
}

inline bool isPresetParameter (const juce::String& id)
{
    return id != ParamIds::bypass && ! PresetManager::isExcludedFromPresets (id);
}
} // namespace kestrovan::test
