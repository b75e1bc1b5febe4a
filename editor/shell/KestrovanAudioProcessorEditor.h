#pragma once

#include "editor/background/BackgroundWorker.h"
#include "editor/shell/CanvasLayout.h"
#include "editor/look/CustomLookAndFeel.h"
#include "editor/displays/ScopeHistory.h"
#include "editor/modules/SectionHost.h"
#include "editor/shell/RepaintWatchdog.h"
#include "editor/look/UiSettings.h"
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/files/OfflineRenderer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kestrovan
{
class AboutOverlay;
class ActivityDisplay;
class Animated;
class GainHistoryDisplay;
class HeaderBar;
class HelpOverlay;
class LevelMeter;
class ModuleCard;
class ModuleRack;
class PresetBrowser;
class RiderDisplay;
class RiderReadout;
class RotaryControl;
class SourceBar;

// The window content of the plug-in and of the standalone application. It owns every widget,
// draws them on one 1440 x 900 design canvas scaled as a whole to the window, and drives them
// all from one 33 ms timer. Everything here runs on the message thread; values written by the
// audio thread are only read, through the parameter tree's atomics and the processor's queues.
class KestrovanAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::FileDragAndDropTarget,
                                      public juce::Timer
{
public:
    static constexpr float defaultScale = 0.9f;
    static constexpr int minWidth = 1008, minHeight = 630, maxWidth = 2880, maxHeight = 1800;
    static constexpr int timerIntervalMs = 33;
    static constexpr int rescaleDelayTicks = 10;
    static constexpr float minRenderScale = 0.7f, maxRenderScale = 3.0f;
    static constexpr int tooltipDelayMs = 650;

    // The scaled design canvas: its sections are the titled areas of the main screen, and it
    // paints the cached background under every widget. The background is rendered on a worker
    // thread; until the first image arrives the canvas is filled with palette colour 0, and while
    // a newer one is on its way the previous image is drawn, stretched to the canvas.
    //
    // A click on the canvas, or on a widget that takes no focus, gives the keyboard focus to the
    // canvas itself rather than to its first control, so that the arrow keys change no parameter
    // the user did not choose; Tab from there moves into the controls.
    class Canvas : public SectionHost
    {
    public:
        Canvas();

        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

        // Asks for the background at `scale` with the current panels and skin.
        void requestBackground (float scale);

        // How many backgrounds were asked for, and whether the newest has yet to arrive.
        int getNumBackgroundRequests() const noexcept { return worker.getNumRequests(); }
        bool isBackgroundPending() const noexcept { return worker.isWaiting(); }

        std::vector<juce::Rectangle<int>> panels; // glass panels of the background, canvas units
        float scale = 0.0f;                       // of the newest background asked for; 0 before the first
        juce::Image background;                   // the newest arrived: 1440 x backgroundScale by 900 x backgroundScale
        float backgroundScale = 0.0f;             // the scale `background` was rendered at; 0 before the first

    private:
        BackgroundWorker worker { [this] (const juce::Image& image, float renderedScale) {
            background = image;
            backgroundScale = renderedScale;
            repaint();
        } };
    };

    explicit KestrovanAudioProcessorEditor (KestrovanAudioProcessor&);
    ~KestrovanAudioProcessorEditor() override;

    // roundToInt (1440 x factor) by roundToInt (900 x factor), the position kept.
    void setInterfaceScale (float factor);

    // Opens the settings menu at `anchor` (at the mouse without one); returns at once. The menu
    // is the one createSettingsMenu gives for the editor as it is now.
    void showSettingsMenu (juce::Component* anchor);
    juce::PopupMenu createSettingsMenu() const;

    // The control of a parameter ID, or null.
    juce::Component* findControl (const juce::String& parameterId) const;
    const Canvas& getCanvas() const noexcept { return canvas; }

    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void timerCallback() override;

protected:
    // The scale factor of the main display, 1 when there is none. Virtual so that the scaling
    // rules can be checked for displays the machine does not have.
    virtual float getDisplayScale() const;

private:
    // Forwards the keys of the standalone application's whole window to the editor.
    class WindowKeys : public juce::KeyListener
    {
    public:
        explicit WindowKeys (KestrovanAudioProcessorEditor& e) : editor (e) {}
        bool keyPressed (const juce::KeyPress&, juce::Component*) override;
        bool keyStateChanged (bool isKeyDown, juce::Component*) override;

    private:
        KestrovanAudioProcessorEditor& editor;
    };

    using SectionValues = std::map<juce::String, std::pair<juce::String, juce::Colour>>;

    // Building and laying out the interface.
    void buildInterface();
    void layoutInterface();
    void rebuildInterface();
    RotaryControl* findRotaryControl (const juce::String& parameterId) const;
    void setControlBounds (const juce::String& parameterId, juce::Rectangle<int> bounds);
    void layoutRow (std::initializer_list<const char*> parameterIds, juce::Rectangle<int> area, int columns);
    void addToggle (const juce::String& id, const juce::String& caption, juce::Colour accent, const juce::String& tooltip);
    void addChoice (const juce::String& id, const juce::String& caption, juce::Colour accent, const juce::String& tooltip);
    void addRotary (const juce::String& id, const juce::String& caption, juce::Colour accent, const juce::String& tooltip,
                    bool bipolar);
    void addControl (const juce::String& id, std::unique_ptr<juce::Component> control);
    void setMainKnobSize (std::initializer_list<const char*> parameterIds);
    void layoutRangeCard (juce::Rectangle<int> area);
    void layoutMusicCard (juce::Rectangle<int> area);
    void layoutProtectionCard (juce::Rectangle<int> area);
    void beginCardSections (ModuleCard& card, juce::Rectangle<int> area);
    bool isStandalone() const;
    static juce::String getDefaultModuleLayout(); // every card open, in creation order

    // The settings menu's choices, the keys and the file drop.
    void handleSettingsMenuResult (int itemId);
    void chooseInterfaceSize (int sizeIndex);
    int getLargestWidthOnScreen() const;
    void keepWindowInsideWorkArea();
    void toggleTooltips();
    void resetModuleLayout();
    void selectLanguage (int languageIndex);
    void openFolder (const juce::File& folder, const juce::String& title);
    static bool isRecordKey (const juce::KeyPress&);
    void releaseHeldKeysWithoutFocus();
    juce::File findFileToOpen (const juce::StringArray& paths) const;

    // Scale and background.
    float computeScale() const;
    void setCanvasScale (float scale);

    // The timer's steps.
    bool mustDeferRebuild() const;
    void updateDimming (bool byHand);
    void updateStatus();
    void updateBadges();
    void updateSectionValues (const SectionValues& values, SectionHost& host);

    void togglePresetPanel();
    void selectSkin (int skinIndex);
    void setControlsActive (bool active, std::initializer_list<const char*> parameterIds);
    float getParameterValue (const juce::String& parameterId) const;
    void closeDialogsUsingThisEditor();
    void showSettingsReadFailure (const UiSettings::ReadFailure& failure);

    KestrovanAudioProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& parameters;
    std::shared_ptr<UiSettings> settings;
    CustomLookAndFeel lookAndFeel;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    OfflineRenderer offlineRenderer;
    Canvas canvas;
    juce::Component* buildParent = nullptr;
    ScopeHistory scopeHistory;
    std::unique_ptr<HeaderBar> headerBar;
    std::unique_ptr<PresetBrowser> presetBrowser;
    std::unique_ptr<RiderDisplay> riderDisplay;
    std::unique_ptr<GainHistoryDisplay> gainHistoryDisplay;
    std::unique_ptr<RiderReadout> riderReadout;
    std::unique_ptr<ActivityDisplay> activityDisplay;
    std::unique_ptr<SourceBar> sourceBar;
    std::unique_ptr<LevelMeter> inputMeter;
    std::unique_ptr<LevelMeter> outputMeter;
    bool recordKeyHeld = false; // latches of R and Space: one toggle per press, however long held
    bool playKeyHeld = false;
    WindowKeys windowKeys { *this };
    juce::Component::SafePointer<juce::Component> keyTarget;
    std::unique_ptr<HelpOverlay> helpOverlay;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::unique_ptr<ModuleRack> moduleRack;
    std::array<std::unique_ptr<ModuleCard>, 3> moduleCards; // "range", "music", "protection"
    std::vector<std::unique_ptr<juce::Component>> controls;
    std::map<juce::String, juce::Component*> controlsById;
    std::vector<Animated*> animated;
    bool presetPanelShown = true;
    bool dragHover = false;
    bool bypassShown = false;
    int skinGeneration = 0;
    int languageGeneration = 0;
    int rescaleCountdown = 0;
    // The menu's size last chosen that did not fit on the screen, and the width given instead;
    // the menu names both while the editor keeps that width. -1: none.
    int reducedSizeIndex = -1;
    int reducedSizeWidth = 0;
    RepaintWatchdog repaintWatchdog { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrovanAudioProcessorEditor)
};
} // namespace kestrovan
