// What the editor's main screen holds: every widget and parameter control, created in a fixed
// order (later children lie above earlier ones), with the caption, tooltip, accent and parent of
// each control. Message thread.
#include "editor/shell/KestrovanAudioProcessorEditor.h"

#include "editor/overlays/AboutOverlay.h"
#include "editor/displays/ActivityDisplay.h"
#include "editor/controls/ChoiceControl.h"
#include "editor/look/ComponentProperties.h"
#include "editor/displays/GainHistoryDisplay.h"
#include "editor/bars/HeaderBar.h"
#include "editor/overlays/HelpOverlay.h"
#include "editor/displays/LevelMeter.h"
#include "editor/modules/ModuleCard.h"
#include "editor/modules/ModuleRack.h"
#include "editor/bars/PresetBrowser.h"
#include "editor/displays/RiderDisplay.h"
#include "editor/displays/RiderReadout.h"
#include "editor/controls/RotaryControl.h"
#include "editor/look/Skins.h"
#include "editor/bars/SourceBar.h"
#include "editor/controls/ToggleControl.h"
#include "editor/text/Translations.h"
#include "engine/processor/ParameterIds.h"

namespace kestrovan
{
namespace
{
// One card of the module rack. The array's order is the creation order, the order of the default
// layout string and the index into moduleCards, so layoutRangeCard, layoutMusicCard and
// layoutProtectionCard rely on positions 0, 1 and 2 being range, music and protection.
struct CardDefinition
{
    // The card's identifier; getDefaultModuleLayout writes it as "id:1".
    const char* id;
    const char* title;
    // Turned into a colour by palette::colour only when the card is created.
    int accent; // palette index
    int preferredWidth;
};

// Reordering these entries changes the default arrangement and which card each layoutContent
// callback in buildInterface lays out.
constexpr std::array<CardDefinition, 3> cardDefinitions { {
    { "range", "Gain Range", palette::accent, 380 },
    { "music", "Sidechain", palette::accentMusic, 220 },
    { "protection", "Protection", palette::accentProtection, 400 },
} };
} // namespace

// Creates every widget and control anew and wires its callbacks. Children added later lie above
// earlier ones, so the overlays come last. The widgets get no bounds here; layoutInterface places
// them and must run after this. Controls go to whatever buildParent points at, which the card
// blocks below switch to a card's content and then set back to the canvas.
void KestrovanAudioProcessorEditor::buildInterface()
{
    using namespace ParamIds;
    const auto colour = [] (int index) { return palette::colour (index); };
    const int accent = palette::accent, rider = palette::accentRider, music = palette::accentMusic,
              protection = palette::accentProtection;

    // Clears the canvas's titled areas so that a rebuild starts empty; layoutInterface fills them
    // again.
    canvas.sections.clear();

    headerBar = std::make_unique<HeaderBar> (audioProcessor);
    headerBar->onShowSettings = [this] (juce::Component* anchor) { showSettingsMenu (anchor); };
    headerBar->onTogglePresetPanel = [this] { togglePresetPanel(); };
    // helpOverlay is only created near the end of this method, so the guard covers a call made
    // before it exists.
    headerBar->onShowUserGuide = [this] {
        if (helpOverlay != nullptr)
            helpOverlay->show();
    };
    canvas.addAndMakeVisible (*headerBar);

    // Added hidden; layoutInterface shows it only while presetPanelShown is set.
    presetBrowser = std::make_unique<PresetBrowser> (*audioProcessor.presetManager);
    presetBrowser->onSaveAs = [this] {
        if (headerBar != nullptr)
            headerBar->savePreset();
    };
    canvas.addChildComponent (*presetBrowser);

    moduleRack = std::make_unique<ModuleRack>();
    // Every change of the arrangement is saved as a string; layoutInterface reads it back and
    // reapplies it.
    moduleRack->onLayoutChanged = [this] { settings->setModuleLayout (moduleRack->getLayoutString()); };
    canvas.addAndMakeVisible (*moduleRack);

    // Cards join the rack in definition order, and moduleCards[i] holds the card for
    // cardDefinitions[i].
    for (size_t i = 0; i < cardDefinitions.size(); ++i)
    {
        const auto& card = cardDefinitions[i];
        moduleCards[i] = std::make_unique<ModuleCard> (card.id, card.title, colour (card.accent), card.preferredWidth);
        moduleRack->add (*moduleCards[i]);
    }

    // Each card's contents are placed by its own layout method, which indexes moduleCards by
    // position, so these three lines must match the order of cardDefinitions.
    moduleCards[0]->layoutContent = [this] (juce::Rectangle<int> area) { layoutRangeCard (area); };
    moduleCards[1]->layoutContent = [this] (juce::Rectangle<int> area) { layoutMusicCard (area); };
    moduleCards[2]->layoutContent = [this] (juce::Rectangle<int> area) { layoutProtectionCard (area); };

    riderDisplay = std::make_unique<RiderDisplay> (audioProcessor);
    canvas.addAndMakeVisible (*riderDisplay);
    riderReadout = std::make_unique<RiderReadout> (audioProcessor.rider);
    canvas.addAndMakeVisible (*riderReadout);

    // The add helpers pass captions through unchanged and translate only the tooltip; autoMode
    // below is the one caption translated here.
    addRotary (target, "Target", colour (accent), "The level the vocal is held at, in dBFS.", false);
    addRotary (vocalSens, "Vocal Sens", colour (accent),
               "How quiet a sound can be and still count as a vocal. Set it above the noise of the recording.", false);
    addRotary (dynamics, "Dynamics", colour (accent),
               "How much of the short changes in level stay in the performance. At 0 % every word is levelled, "
               "at 100 % only the phrase level is.",
               false);
    addRotary (holdTime, "Hold", colour (accent), "How long a pause can last before the phrase counts as finished.", false);

    activityDisplay = std::make_unique<ActivityDisplay> (audioProcessor.rider);
    canvas.addAndMakeVisible (*activityDisplay);

    // No caption: the choice shows only its options.
    addChoice (speedMode, {}, colour (rider),
               "How fast the rider moves. Adaptive catches loud words quickly and makes small moves gently.");
    addRotary (attack, "Attack", colour (rider), "How fast the gain goes down on a loud word.", false);
    addRotary (release, "Release", colour (rider), "How fast the gain comes up on a quiet word.", false);
    // Bipolar, like the other gain controls marked true, because the value can go either side of
    // zero.
    addRotary (riderGain, "Rider Gain", colour (rider),
               "The gain while riding by hand. Automate it to write your own moves.", true);
    addToggle (manualOn, "MANUAL", colour (rider),
               "Ride by hand: the automatic gain stops and Rider Gain sets the level.");
    addChoice (autoMode, tr ("Automation"), colour (rider),
               "Write sends the fader to a host automation lane: arm the track for automation first. "
               "Read plays that lane back in place of the rider.");

    // The range card's four controls become children of the card's content, not of the canvas, so
    // their bounds are in content coordinates.
    buildParent = &moduleCards[0]->content;
    addRotary (rangeMin, "Min", colour (accent), "The most the rider may take away.", true);
    addRotary (rangeMax, "Max", colour (accent), "The most the rider may add.", true);
    addRotary (idleGain, "Idle Gain", colour (accent), "The gain when no vocal is heard.", true);
    addRotary (idleTime, "Idle Return", colour (accent), "How long the gain takes to return to Idle Gain after a phrase.",
               false);

    buildParent = &moduleCards[1]->content;
    addToggle (musicOn, "ON", colour (music),
               "Music Follow: the target moves with the level of the music on the sidechain input.");
    // findControl returns the toggle just added, since addControl registered it under musicOn, and
    // the property asks for the switch look.
    findControl (musicOn)->getProperties().set (property::switchStyle, true);
    addRotary (musicSens, "Sensitivity", colour (music),
               "How far the target moves with the music. At 100 % it moves 1 dB for each dB of music.", false);
    addRotary (musicRef, "Reference", colour (music), "The music level at which the target does not move.", false);

    buildParent = &moduleCards[2]->content;
    addToggle (breathOn, "BREATH", colour (protection),
               "Keeps the rider from raising sounds that are likely breaths. It looks at level and brightness, and it "
               "does not remove them.");
    addRotary (breathSens, "Sens", colour (protection),
               "How readily a sound counts as a breath, and how much of the added gain it takes back.", false);
    addRotary (breathHold, "Hold", colour (protection), "How long the protection stays on after a breath.", false);
    addToggle (sibilanceOn, "SIBILANCE", colour (protection),
               "Keeps the rider from reacting to very bright sounds. This is not a de-esser: the sound itself does not "
               "change.");
    addRotary (sibilanceSens, "Sens", colour (protection), "How readily a bright sound counts as a sibilant.", false);

    // From here controls are children of the canvas again, and buildParent stays on the canvas
    // after this method returns.
    buildParent = &canvas;

    gainHistoryDisplay = std::make_unique<GainHistoryDisplay> (audioProcessor.rider.history);
    canvas.addAndMakeVisible (*gainHistoryDisplay);

    inputMeter = std::make_unique<LevelMeter> (audioProcessor.meters, false);
    canvas.addAndMakeVisible (*inputMeter);
    outputMeter = std::make_unique<LevelMeter> (audioProcessor.meters, true);
    canvas.addAndMakeVisible (*outputMeter);

    addRotary (outputGain, "Output", colour (protection), "Output level, after the rider.", true);
    addToggle (guard, "GUARD", colour (protection), "Clip guard: soft-limits the output to stay below 0 dBFS.");

    // Ticked in the plug-in too, where it stays hidden.
    sourceBar = std::make_unique<SourceBar> (audioProcessor, scopeHistory, offlineRenderer);
    canvas.addChildComponent (*sourceBar);
    // The same test, hasPlayer, is what isStandalone uses, so the bar is visible exactly when the
    // editor counts as standalone.
    sourceBar->setVisible (sourceBar->hasPlayer());

    helpOverlay = std::make_unique<HelpOverlay>();
    aboutOverlay = std::make_unique<AboutOverlay>();

    // Both overlays start hidden and cover the whole design canvas; added last, they lie above
    // every other child when shown.
    for (auto* overlay : { static_cast<juce::Component*> (helpOverlay.get()), static_cast<juce::Component*> (aboutOverlay.get()) })
    {
        canvas.addChildComponent (*overlay);
        overlay->setBounds (0, 0, CanvasLayout::width, CanvasLayout::height);
    }

    // Non-owning pointers into the unique_ptrs above. They are reassigned on every build because a
    // rebuild replaces those objects and leaves the old pointers dangling.
    animated = { headerBar.get(), presetBrowser.get(), riderDisplay.get(), gainHistoryDisplay.get(), riderReadout.get(),
                 activityDisplay.get(), sourceBar.get(), inputMeter.get(), outputMeter.get() };
}

void KestrovanAudioProcessorEditor::addToggle (const juce::String& id, const juce::String& caption, juce::Colour accent,
                                               const juce::String& tooltip)
{
    // The tooltip is translated once, at creation; a language change only reaches it through a
    // rebuild.
    addControl (id, std::make_unique<ToggleControl> (parameters, id, caption, accent, tr (tooltip)));
}

void KestrovanAudioProcessorEditor::addChoice (const juce::String& id, const juce::String& caption, juce::Colour accent,
                                               const juce::String& tooltip)
{
    addControl (id, std::make_unique<ChoiceControl> (parameters, id, caption, accent, tr (tooltip)));
}

void KestrovanAudioProcessorEditor::addRotary (const juce::String& id, const juce::String& caption, juce::Colour accent,
                                               const juce::String& tooltip, bool bipolar)
{
    addControl (id, std::make_unique<RotaryControl> (parameters, id, caption, accent, tr (tooltip), bipolar));
}

// Registers the control under its parameter ID and keeps ownership in controls. The pointer is
// taken before the move; a second control with the same ID would replace the map entry while both
// stay owned.
void KestrovanAudioProcessorEditor::addControl (const juce::String& id, std::unique_ptr<juce::Component> control)
{
    buildParent->addAndMakeVisible (*control);
    controlsById[id] = control.get();
    controls.push_back (std::move (control));
}

juce::Component* KestrovanAudioProcessorEditor::findControl (const juce::String& parameterId) const
{
    // Unknown IDs give null, which setControlBounds and setMainKnobSize skip silently.
    const auto found = controlsById.find (parameterId);
    return found != controlsById.end() ? found->second : nullptr;
}

RotaryControl* KestrovanAudioProcessorEditor::findRotaryControl (const juce::String& parameterId) const
{
    // Null as well when the control exists but is not a rotary.
    return dynamic_cast<RotaryControl*> (findControl (parameterId));
}

juce::String KestrovanAudioProcessorEditor::getDefaultModuleLayout()
{
    // With the three cards this gives "range:1,music:1,protection:1".
    juce::StringArray cards;

    for (const auto& card : cardDefinitions)
        cards.add (juce::String (card.id) + ":1");

    return cards.joinIntoString (",");
}

bool KestrovanAudioProcessorEditor::isStandalone() const
{
    // False before buildInterface has run, because sourceBar is still null.
    return sourceBar != nullptr && sourceBar->hasPlayer();
}
} // namespace kestrovan
