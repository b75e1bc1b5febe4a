#pragma once

#include "editor/bars/HeaderBar.h"
#include "editor/look/CustomLookAndFeel.h"
#include "editor/look/UiSettings.h"
#include "engine/processor/KestrovanAudioProcessor.h"

#include "support/TestSignals.h"
#include "support/editor/ControlTestSupport.h"
#include "support/editor/EditorFixture.h"
#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrovan::test
{
// Every test here saves presets or favourites, so each runs in a home and settings folder of its
// own: the user preset folder and the interface settings file lie in a temporary folder made for
// the test. The processor is made by the test, after it has put the preset files it wants there
// (the preset manager reads the folder when it is made). Windows, menus and alerts left open are
// closed at the end.
class BarsTest : public ::testing::Test
{
protected:
    BarsTest();
    ~BarsTest() override;

    KestrovanAudioProcessor& makeProcessor (bool standalone = false);
    PresetManager& presets() { return *processor->presetManager; }

    juce::File presetFolder() const;
    // A user preset file whose preset sets "target" to `target`.
    juce::File writeUserPreset (const juce::String& fileName, const juce::String& presetName, float target) const;
    // The list index of the first preset of this name; -1 when there is none.
    int indexOf (const juce::String& presetName);
    float target();
    void setTarget (float value);

    // The child of `parent` whose name or accessible title is `text`, else the button showing it.
    static juce::Component& child (juce::Component& parent, const juce::String& text);

    // Gives the window of `topLevel` the keyboard focus, as a window manager does when the user
    // clicks a window. A bare X server has none, and the framework closes a popup menu at once
    // while no window of the process has ever had the focus.
    static void focusWindow (juce::Component& topLevel);

    // Answers the modal alert with the button showing `buttonText`; false when there is none.
    static bool answerAlert (const juce::String& buttonText);

    TemporaryFolder home;
    ScopedEnvironment environment { { "HOME", home.folder.getChildFile ("home").getFullPathName().toRawUTF8() },
                                    { "XDG_CONFIG_HOME", home.folder.getChildFile ("config").getFullPathName().toRawUTF8() } };
    std::shared_ptr<UiSettings> settings;
    std::unique_ptr<CustomLookAndFeel> lookAndFeel;
    std::unique_ptr<KestrovanAudioProcessor> processor;
};

// A header bar on the processor, at its size on the editor's canvas, in a window.
class HeaderBarRig : public BarsTest
{
protected:
    // Makes the processor now, so that preset files written before are listed, and the bar.
    HeaderBar& openBar();

    juce::Component& part (const juce::String& text) { return child (*bar, text); }
    void click (const juce::String& text) { window->click (part (text)); }

    std::unique_ptr<HeaderBar> bar;
    std::unique_ptr<TestWindow> window;
};
} // namespace kestrovan::test
