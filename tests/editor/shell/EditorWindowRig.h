#pragma once

#include "support/TestSignals.h"
#include "support/editor/EditorFixture.h"
#include "support/editor/KeyDriver.h"
#include "support/editor/UiDriver.h"

#include <memory>

namespace kestrovan::test
{
// The editor in a window on the desktop, driven by real mouse and key events: in the standalone
// application the framework's kind of main window around it, in the plug-in a host's window.
// Both windows note the keys that reach them, that is the keys the editor left unused. Unless
// told not to, the rig gives the window the keyboard focus, as when the user works in it (the
// tests that rely on it run alone; see tests/CMakeLists.txt). Files for the player are written to
// a temporary folder; recordings are removed at the end.
class EditorWindowRig : public EditorTest
{
protected:
    explicit EditorWindowRig (bool standalone, bool activateWindow = true);
    ~EditorWindowRig() override;

    // Prepares the processor as a running device would (a recording needs its rate).
    void prepare();

    // A short stereo WAV file of a tone in the temporary folder.
    juce::File makeToneFile (const juce::String& name);

    // Canvas units to the window's coordinates.
    juce::Point<float> toWindow (juce::Point<float> canvasPoint) const;
    void clickCanvas (juce::Point<float> canvasPoint);

    // The header's settings button, or null.
    juce::Component* findSettingsButton() const;

    // Clicks the header's settings button; the menu's window, or null when no menu opened.
    juce::Component* clickSettingsButton();

    // Opens the settings menu with a click on its button and goes down the entries of `path`;
    // the choice reaches the editor unless told not to.
    void chooseInSettingsMenu (const juce::StringArray& path, bool deliver = true);

    // The ID of the parameter whose control has the keyboard focus; empty when none has.
    juce::String focusedControl() const;

    bool isRecording() const;
    bool isPlaying() const;

    // The keys that reached the window, as descriptions ("R", "ctrl + R", "spacebar").
    const juce::StringArray& keysReachingWindow() const;

    TemporaryFolder temp;
    std::unique_ptr<KestrovanAudioProcessor> processor;
    std::unique_ptr<TestEditor> editor;
    std::unique_ptr<juce::Component> window;
    std::unique_ptr<MouseDriver> mouse;
    std::unique_ptr<KeyDriver> keys;
};
} // namespace kestrovan::test
