#include "editor/shell/KestrovanAudioProcessorEditor.h"

#include "editor/overlays/AboutOverlay.h"
#include "editor/displays/ActivityDisplay.h"
#include "editor/background/BackgroundColours.h"
#include "editor/displays/GainHistoryDisplay.h"
#include "editor/bars/HeaderBar.h"
#include "editor/overlays/HelpOverlay.h"
#include "editor/displays/LevelMeter.h"
#include "editor/modules/ModuleRack.h"
#include "editor/bars/PresetBrowser.h"
#include "editor/displays/RiderDisplay.h"
#include "editor/displays/RiderReadout.h"
#include "editor/look/Skins.h"
#include "editor/bars/SourceBar.h"
#include "editor/text/Translations.h"

namespace kestrovan
{
namespace
{
// The canvas's focus order: that of the framework, except that taking the focus inside the canvas
// never falls to a control of its own accord.
class CanvasFocusTraverser : public juce::KeyboardFocusTraverser
{
public:
    juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
};
} // namespace

KestrovanAudioProcessorEditor::Canvas::Canvas()
{
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);
}

std::unique_ptr<juce::ComponentTraverser> KestrovanAudioProcessorEditor::Canvas::createKeyboardFocusTraverser()
{
    return std::make_unique<CanvasFocusTraverser>();
}

bool KestrovanAudioProcessorEditor::Canvas::keyPressed (const juce::KeyPress& key)
{
    // Keys a control does not use come here too; only the canvas's own Tab is taken, to the
    // first control (Shift+Tab: the last), as the framework does between controls.
    if (! hasKeyboardFocus (false) || key.getKeyCode() != juce::KeyPress::tabKey
        || key.getModifiers().isCtrlDown() || key.getModifiers().isAltDown())
        return false;

    const auto controls = CanvasFocusTraverser().getAllComponents (this);

    if (controls.empty())
        return false;

    (key.getModifiers().isShiftDown() ? controls.back() : controls.front())->grabKeyboardFocus();
    return true;
}

void KestrovanAudioProcessorEditor::Canvas::paint (juce::Graphics& g)
{
    if (background.isValid() && backgroundScale > 0.0f)
    {
        // Rendered at device resolution, so only drawn back down onto the canvas; an image of an
        // older scale is stretched the same way until the current one arrives.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (background, juce::AffineTransform::scale (1.0f / backgroundScale));
    }
    else
    {
        g.fillAll (palette::colour (palette::background));
    }

    SectionHost::paint (g);
}

void KestrovanAudioProcessorEditor::Canvas::requestBackground (float newScale)
{
    scale = newScale;
    worker.request ({ newScale, panels, BackgroundColours::ofCurrentSkin() });
}

KestrovanAudioProcessorEditor::KestrovanAudioProcessorEditor (KestrovanAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      parameters (p.parameters),
      settings (UiSettings::getShared())
{
    buildParent = &canvas;
    setLookAndFeel (&lookAndFeel);
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);

    // Taken after the look and feel applied the stored skin, so the first tick does not rebuild.
    skinGeneration = getSkinGeneration();
    languageGeneration = getLanguageGeneration();
    presetPanelShown = settings->isPresetPanelShown();

    canvas.setBounds (0, 0, CanvasLayout::width, CanvasLayout::height);
    canvas.setOpaque (true);
    addAndMakeVisible (canvas);

    buildInterface();
    layoutInterface();

    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    getConstrainer()->setFixedAspectRatio ((double) CanvasLayout::width / CanvasLayout::height);
    setInterfaceScale (defaultScale);

    setCanvasScale (computeScale());
    startTimer (timerIntervalMs);
}

KestrovanAudioProcessorEditor::~KestrovanAudioProcessorEditor()
{
    // An export runs on its own thread with a private processor: ask it to stop now, so that it
    // winds down while the widgets go; the renderer's destructor waits for it.
    offlineRenderer.signalThreadShouldExit();
    closeDialogsUsingThisEditor();

    if (keyTarget != nullptr)
        keyTarget->removeKeyListener (&windowKeys);

    stopTimer();
    setLookAndFeel (nullptr);

    // The host may take its thread back from the framework once its editor is gone.
    audioProcessor.editorClosing();

    // The members go in reverse order: the widgets, the canvas, then the renderer, whose
    // destructor waits up to 10 s for the export thread.
}

void KestrovanAudioProcessorEditor::closeDialogsUsingThisEditor()
{
    // Menus and alert windows opened from this editor draw with its look and feel, which goes
    // with it; dismissing them runs their callbacks with 0 (their safe pointers then find their
    // widgets gone) instead of leaving windows behind that point at freed objects.
    auto* modal = juce::ModalComponentManager::getInstance();

    for (int i = modal->getNumModalComponents(); --i >= 0;)
    {
        auto* component = modal->getModalComponent (i);

        if (component != nullptr && (&component->getLookAndFeel() == &lookAndFeel || isParentOf (component)))
        {
            component->exitModalState (0);
            component->setLookAndFeel (nullptr);
        }
    }
}

void KestrovanAudioProcessorEditor::showSettingsReadFailure (const UiSettings::ReadFailure& failure)
{
    const std::initializer_list<std::pair<const char*, juce::String>> file { { "file", failure.keptAs.getFullPathName() } };
    const auto message =
        failure.movedAside
            ? tr ("The interface settings file could not be read. It was kept as {file} and the interface starts from its default settings.", file)
            : tr ("The interface settings file could not be read, nor moved aside. Changes to the interface settings are not saved until it is removed: {file}", file);

    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (tr ("Interface settings could not be read"))
                                      .withMessage (message)
                                      .withButton ("OK")
                                      .withAssociatedComponent (this),
                                  nullptr);
}

void KestrovanAudioProcessorEditor::setInterfaceScale (float factor)
{
    setSize (juce::roundToInt ((float) CanvasLayout::width * factor),
             juce::roundToInt ((float) CanvasLayout::height * factor));
}

float KestrovanAudioProcessorEditor::getDisplayScale() const
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) display->scale;

    return 1.0f;
}

float KestrovanAudioProcessorEditor::computeScale() const
{
    const float scale = (float) getWidth() / (float) CanvasLayout::width * getDisplayScale();
    return juce::jlimit (minRenderScale, maxRenderScale, scale);
}

void KestrovanAudioProcessorEditor::setCanvasScale (float scale)
{
    // Rendered on the canvas's worker; the canvas repaints when the image arrives.
    canvas.requestBackground (scale);
}

void KestrovanAudioProcessorEditor::resized()
{
    canvas.setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) CanvasLayout::width));
    // While the window is dragged the old background is only stretched; it is rendered again
    // once the size has rested for a few ticks.
    rescaleCountdown = rescaleDelayTicks;
}

void KestrovanAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (palette::colour (palette::background));
}

void KestrovanAudioProcessorEditor::togglePresetPanel()
{
    presetPanelShown = ! presetPanelShown;
    settings->setPresetPanelShown (presetPanelShown);
    layoutInterface();
    setCanvasScale (computeScale());
}

void KestrovanAudioProcessorEditor::selectSkin (int skinIndex)
{
    settings->setSkin (skinIndex);
    applySkin (skinIndex); // the rebuild follows on the next tick
}

void KestrovanAudioProcessorEditor::rebuildInterface()
{
    // The arrangement of the cards survives through the settings.
    settings->setModuleLayout (moduleRack->getLayoutString());

    for (int i = canvas.getNumChildComponents(); --i >= 0;)
        canvas.removeChildComponent (i);

    animated.clear();
    controlsById.clear();
    controls.clear();

    headerBar.reset();
    presetBrowser.reset();
    riderDisplay.reset();
    gainHistoryDisplay.reset();
    riderReadout.reset();
    activityDisplay.reset();
    sourceBar.reset();
    inputMeter.reset();
    outputMeter.reset();
    moduleRack.reset();
    for (auto& card : moduleCards)
        card.reset();
    helpOverlay.reset();
    aboutOverlay.reset();

    buildParent = &canvas;
    lookAndFeel.applyColours();
    sendLookAndFeelChange();

    buildInterface();
    layoutInterface();
    setCanvasScale (computeScale());
}
} // namespace kestrovan
