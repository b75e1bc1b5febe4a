/*
 * Builds, lays out and refreshes the editor's header strip. The constructor wires each button to
 * the preset manager, the undo manager or one of the editor's callbacks, and links the bypass
 * button to its parameter. tick() polls the processor and updates the preset text, favourite,
 * bypass, A/B labels, undo/redo enablement and the two lamps. resized() cuts the bar into slots
 * from both ends, and paint() draws the preset pill behind the slots that resized() placed.
 */
#include "editor/bars/HeaderBar.h"

#include "editor/bars/PresetMenu.h"
#include "editor/bars/PresetSaveDialog.h"
#include "editor/look/ComponentProperties.h"
#include "editor/look/Skins.h"
#include "editor/look/UiSettings.h"
#include "editor/text/Translations.h"
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/processor/ParameterIds.h"

namespace kestrovan
{
namespace
{
constexpr int margin = 12;
constexpr int buttonSize = 36;
constexpr int gap = 8;
constexpr int logoWidth = 252;

// Text buttons of the bar act on a click and leave the keyboard focus where it was: a button
// focused by a click would fire again on the next Return meant for something else.
void setUpTextButton (juce::TextButton& button, const juce::String& tooltip)
{
    // The button gets the palette's accent colour.
    setAccent (button, palette::colour (palette::accent));
    button.setTooltip (tooltip);
    button.setMouseClickGrabsKeyboardFocus (false);
}
} // namespace

HeaderBar::HeaderBar (KestrovanAudioProcessor& p)
    : processor (p),
      presetManager (*p.presetManager),
      uiSettings (UiSettings::getShared()),
      inLed ("IN", palette::colour (palette::accentMusic)),
      outLed ("OUT", palette::colour (palette::accentProtection))
{
    // Every child is added in this one place, so a new control must be listed here to show at all.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &presetPanelButton, &logo, &previousButton, &nextButton, &favouriteButton, &saveButton, &resetButton,
             &undoButton, &redoButton, &settingsButton, &guideButton, &bypassButton, &presetButton, &inLed, &outLed,
             &compareButton, &copyButton })
        addAndMakeVisible (child);

    setUpTextButton (compareButton, tr ("Compare two settings: press to switch between A and B"));
    compareButton.onClick = [this] { presetManager.toggleCompare(); };
    setUpTextButton (copyButton, tr ("Copy these settings to the other side"));
    copyButton.onClick = [this] { presetManager.copyToOtherSide(); };

    // The link keeps the toggle and the "bypass" parameter in step, with changes recorded in the
    // parameters' undo manager.
    bypassButton.setClickingTogglesState (true);
    bypassButton.setActive (true); // the icon always has its own colour: red while bypassed
    bypassAttachment = std::make_unique<ButtonLink> (*processor.parameters.getParameter (ParamIds::bypass), bypassButton,
                                                     processor.parameters.undoManager);

    setUpTextButton (presetButton, tr ("Browse presets"));
    presetButton.setTitle ("Preset");
    presetButton.getProperties().set (property::flat, true);
    presetButton.onClick = [this] { showPresetMenu(); };

    presetPanelButton.onClick = [this] {
        if (onTogglePresetPanel != nullptr)
            onTogglePresetPanel();
    };
    previousButton.onClick = [this] { presetManager.loadPreviousPreset(); };
    nextButton.onClick = [this] { presetManager.loadNextPreset(); };
    favouriteButton.onClick = [this] { toggleFavourite(); };
    saveButton.onClick = [this] { savePreset(); };
    resetButton.onClick = [this] { presetManager.loadInitPreset(); };
    undoButton.onClick = [this] { undoOrRedo (false); };
    redoButton.onClick = [this] { undoOrRedo (true); };
    settingsButton.onClick = [this] {
        if (onShowSettings != nullptr)
            onShowSettings (&settingsButton);
    };
    guideButton.onClick = [this] {
        if (onShowUserGuide != nullptr)
            onShowUserGuide();
    };

    inLed.setTooltip (tr ("Audio input activity"));
    outLed.setTooltip (tr ("Audio output activity"));

    // Fills the preset text, tooltips, A/B labels and lamps before the first timer tick.
    tick();
}

HeaderBar::~HeaderBar() = default;

float HeaderBar::ledLevelForPeak (float peak) noexcept
{
    // Peaks at or below 1e-6 are treated as -120 dB, so log10 never sees zero. Examples: 0.01
    // gives -40 dB, (-40 + 60) / 48 ≈ 0.42; 0.5 gives about -6 dB, over 1 and clamped to 1;
    // silence gives -120 dB, clamped to 0.
    const auto db = peak > 1.0e-6f ? 20.0f * std::log10 (peak) : -120.0f;
    return juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 48.0f);
}

void HeaderBar::tick()
{
    const auto name = presetManager.getCurrentName();
    const auto dirty = presetManager.isDirty();

    // Text and tooltip are written only on a change, not on every tick. A dirty preset shows as
    // "name  *".
    if (name != shownName || dirty != shownDirty)
    {
        shownName = name;
        shownDirty = dirty;
        presetButton.setButtonText (dirty ? name + "  *" : name);
        presetButton.setTooltip (dirty ? tr ("Preset modified - click to browse or save") : tr ("Browse presets"));
    }

    // Run on every tick, so a favourite toggled elsewhere, such as by the preset browser, shows
    // here too.
    updateFavourite (name);
    updateBypass();

    const auto side = presetManager.getCompareSide();
    // Side 1 is shown as B; any other value is shown as A.
    const juce::String sideText (side == 1 ? "B" : "A");

    // The compare text doubles as the record of the side last shown, so both labels are written
    // only when the side changes.
    if (compareButton.getButtonText() != sideText)
    {
        compareButton.setButtonText (sideText);
        copyButton.setButtonText (side == 1 ? "B > A" : "A > B");
    }

    undoButton.setEnabled (processor.undoManager.canUndo());
    redoButton.setEnabled (processor.undoManager.canRedo());

    const auto& meters = processor.meters;
    // Each lamp follows the louder of the two channels.
    inLed.setLevel (ledLevelForPeak (juce::jmax (meters.inputPeak[0].load(), meters.inputPeak[1].load())));
    outLed.setLevel (ledLevelForPeak (juce::jmax (meters.outputPeak[0].load(), meters.outputPeak[1].load())));
}

void HeaderBar::updateFavourite (const juce::String& presetName)
{
    const auto favourite = uiSettings->isFavourite (presetName);
    favouriteButton.setActive (favourite);

    // The tooltip says what a click will do.
    const auto tip = favourite ? tr ("Remove this preset from your favourites") : tr ("Add this preset to your favourites");

    if (favouriteButton.getTooltip() != tip)
    {
        favouriteButton.setTooltip (tip);
        favouriteButton.setTitle (tip);
    }
}

void HeaderBar::updateBypass()
{
    const auto bypassed = bypassButton.getToggleState();
    bypassButton.setActiveColour (bypassed ? palette::alertRed : palette::colour (palette::accentProtection));
    bypassButton.setTooltip (bypassed ? tr ("Bypass is on: nothing is processed. Click to turn the processing back on.")
                                      : tr ("Bypass: compare with the original sound"));
}

void HeaderBar::toggleFavourite()
{
    const auto name = presetManager.getCurrentName();
    uiSettings->toggleFavourite (name);
    updateFavourite (name);
}

void HeaderBar::undoOrRedo (bool redo)
{
    // Changes still waiting for the tree's timer belong to the step being undone.
    [[maybe_unused]] const auto flushed = processor.parameters.copyState();

    if (redo)
        processor.undoManager.redo();
    else
        processor.undoManager.undo();

    // Refreshes the undo and redo buttons and the preset text at once instead of on the next timer
    // tick.
    tick();
}

void HeaderBar::showPresetMenu()
{
    auto menu = PresetMenu::build (presetManager.getPresets(), presetManager.getCurrentIndex());
    menu.setLookAndFeel (&getLookAndFeel()); // the editor's skin; held weakly by the menu
    // Captured so that a choice made after the preset list was read again is not applied to a
    // shifted index.
    const auto generation = presetManager.getListGeneration();

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetButton).withMinimumWidth (presetButton.getWidth()),
                        [safeThis = juce::Component::SafePointer<HeaderBar> (this), generation] (int result)
                        {
                            // A result of 0 means the menu was dismissed without a choice. A null
                            // safeThis means the bar was deleted while the menu was open.
                            if (safeThis == nullptr || result == 0)
                                return;

                            auto& manager = safeThis->presetManager;

                            if (result == PresetMenu::saveAsId)
                                safeThis->savePreset();
                            else if (result == PresetMenu::rescanId)
                                manager.scanUserPresets();
                            else if (const auto index = PresetMenu::presetIndexForResult (result);
                                     index >= 0 && manager.getListGeneration() == generation)
                                manager.loadPreset (index); // a list read again meanwhile may hold another preset there
                        });
}

void HeaderBar::savePreset()
{
    PresetSaveDialog::show (*this, presetManager);
}

void HeaderBar::paint (juce::Graphics& g)
{
    // The pill behind the preset field.
    const auto saveSlot = saveButton.getBounds().isEmpty() ? juce::Rectangle<int>() : saveButton.getBounds().expanded (5, 3);
    const auto area = previousButton.getBounds().getUnion (presetButton.getBounds()).getUnion (saveSlot).toFloat();
    // A half-pixel inset puts the 1 px outline on pixel centres, inside the area.
    const juce::Rectangle<float> pill (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                                       juce::jmax (0.0f, area.getHeight() - 1.0f));
    // Half the height as radius gives fully round ends.
    const auto radius = pill.getHeight() * 0.5f;

    g.setColour (palette::colour (palette::sheen));
    g.fillRoundedRectangle (pill, radius);
    g.setColour (palette::colour (palette::edgeHighlight));
    g.drawRoundedRectangle (pill, radius, 1.0f);
}

void HeaderBar::resized()
{
    auto row = getLocalBounds().reduced (margin);
    // Cuts a piece of the given width from one end of the remaining row, then throws away the gap
    // after it.
    const auto take = [&row] (bool fromLeft, int amount, int gapAfter)
    {
        if (fromLeft)
        {
            const auto piece = row.removeFromLeft (amount);
            row.removeFromLeft (gapAfter);
            return piece;
        }

        const auto piece = row.removeFromRight (amount);
        row.removeFromRight (gapAfter);
        return piece;
    };

    // Order matters: the outer controls take their widths first, from both ends, and the preset
    // name gets whatever is left in the middle.
    presetPanelButton.setBounds (take (true, buttonSize, 14));
    logo.setBounds (take (true, logoWidth, 16).expanded (0, 6));

    bypassButton.setBounds (take (false, buttonSize, gap));
    guideButton.setBounds (take (false, buttonSize, gap));
    settingsButton.setBounds (take (false, buttonSize, 16));
    // No gap between the two lamps except the 12 px after IN.
    outLed.setBounds (take (false, 46, 0));
    inLed.setBounds (take (false, buttonSize, 12));
    redoButton.setBounds (take (false, buttonSize, gap));
    undoButton.setBounds (take (false, buttonSize, gap));
    resetButton.setBounds (take (false, buttonSize, gap));
    copyButton.setBounds (take (false, 52, 4).reduced (0, 2));
    compareButton.setBounds (take (false, 34, 10).reduced (0, 2));

    // The pill's own buttons: previous from the left, then save, next and favourite from the
    // right, working inward.
    previousButton.setBounds (take (true, 40, 0));
    // The button sits 5 px and 3 px inside its 40 px slot. paint() expands it back to the full
    // slot for the pill.
    saveButton.setBounds (take (false, 40, 0).reduced (5, 3));
    nextButton.setBounds (take (false, buttonSize, 0));
    favouriteButton.setBounds (take (false, 30, 0).reduced (4, 6));
    // Can be empty when the bar is too narrow for the fixed widths above.
    presetButton.setBounds (row);
}
} // namespace kestrovan
