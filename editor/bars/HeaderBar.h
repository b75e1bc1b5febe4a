#pragma once

#include "editor/controls/ActivityLed.h"
#include "editor/controls/ButtonLink.h"
#include "editor/controls/IconButton.h"
#include "editor/controls/Logo.h"
#include "editor/displays/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kestrovan
{
class KestrovanAudioProcessor;
class PresetManager;
class UiSettings;

// The strip across the top of the editor: the preset panel button and the logo; the preset
// pill (previous, the current name that opens the preset menu, favourite, next, save); the A/B
// pair; reset, undo and redo; the IN and OUT lamps; settings, user guide and bypass. It shows
// the processor's state by reading it on every tick and acts on the preset manager, the undo
// manager, "bypass" and the favourites. Message thread only.
class HeaderBar : public juce::Component, public Animated
{
public:
    explicit HeaderBar (KestrovanAudioProcessor& processor);
    ~HeaderBar() override;

    // Opens the "Save Preset" dialog; the preset browser's save request comes here too.
    void savePreset();

    void tick() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The lamp level of a peak magnitude: -60 dBFS and below dark, -12 dBFS and above full.
    static float ledLevelForPeak (float peak) noexcept;

    std::function<void (juce::Component*)> onShowSettings; // given the settings button
    std::function<void()> onTogglePresetPanel;
    std::function<void()> onShowUserGuide;

private:
    void showPresetMenu();
    void toggleFavourite();
    void updateFavourite (const juce::String& presetName);
    void updateBypass();
    void undoOrRedo (bool redo);

    KestrovanAudioProcessor& processor;
    PresetManager& presetManager;
    std::shared_ptr<UiSettings> uiSettings;

    Logo logo;
    IconButton presetPanelButton { IconButton::presetPanel, "Show or hide the preset panel", false };
    IconButton previousButton { IconButton::previous, "Previous preset", true };
    IconButton nextButton { IconButton::next, "Next preset", true };
    IconButton favouriteButton { IconButton::favourite, "Add this preset to your favourites", true };
    IconButton saveButton { IconButton::save, "Save the current settings as a user preset", false };
    IconButton resetButton { IconButton::reset, "Reset the settings to the Init preset. Output stays as it is", false };
    IconButton undoButton { IconButton::undo, "Undo", false };
    IconButton redoButton { IconButton::redo, "Redo", false };
    IconButton settingsButton { IconButton::settings, "Settings", false };
    IconButton guideButton { IconButton::userGuide, "User guide", false };
    IconButton bypassButton { IconButton::bypass, "Bypass: compare with the original sound", false };
    std::unique_ptr<ButtonLink> bypassAttachment;
    juce::TextButton presetButton;
    juce::TextButton compareButton { "A" };
    juce::TextButton copyButton { "A > B" };
    ActivityLed inLed;
    ActivityLed outLed;

    juce::String shownName; // the preset name last written into presetButton
    bool shownDirty = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
} // namespace kestrovan
