// The editor's 33 ms tick: rebuild after a skin or language change, the deferred background
// rendering, the scope pull, the dimming of controls by mode, the section status texts, the
// card badges, the record key's latch, the tick of every animated widget and the repaint
// watchdog. Message thread.
#include "editor/shell/KestrovanAudioProcessorEditor.h"

#include "editor/displays/Animated.h"
#include "editor/modules/ModuleCard.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/processor/ParameterIds.h"

#include <cmath>

namespace kestrovan
{
namespace
{
constexpr float rescaleTolerance = 0.01f;
constexpr float dimmedAlpha = 0.45f;
constexpr float silentMusicDb = -119.0f; // at or below: no music reaches the sidechain

enum AutomationMode
{
    automationOff = 0,
    automationWrite = 1,
    automationRead = 2
};
} // namespace

void KestrovanAudioProcessorEditor::timerCallback()
{
    if (const auto failure = settings->takeReadFailure())
        showSettingsReadFailure (*failure);

    if ((getSkinGeneration() != skinGeneration || getLanguageGeneration() != languageGeneration)
        && ! mustDeferRebuild())
    {
        skinGeneration = getSkinGeneration();
        languageGeneration = getLanguageGeneration();
        rebuildInterface();
    }

    if (rescaleCountdown > 0 && --rescaleCountdown == 0)
    {
        const float scale = computeScale();

        if (std::abs (scale - canvas.scale) > rescaleTolerance)
            setCanvasScale (scale);
    }

    scopeHistory.pull (audioProcessor.scopeFifo);

    const int mode = (int) getParameterValue (ParamIds::autoMode);
    updateDimming (getParameterValue (ParamIds::manualOn) > 0.5f || mode == automationRead);

    const bool bypass = getParameterValue (ParamIds::bypass) > 0.5f;

    if (bypass != bypassShown)
    {
        bypassShown = bypass;
        repaint(); // the bypass frame is drawn over the children
    }

    updateStatus();
    updateBadges();
    releaseHeldKeysWithoutFocus();

    for (auto* widget : animated)
        widget->tick();

    repaintWatchdog.tick();
}

bool KestrovanAudioProcessorEditor::mustDeferRebuild() const
{
    // A rebuild deletes every widget. A menu or dialog still open would lose its result with the
    // widget that opened it, so the rebuild waits for it to close. (An export's result finds the
    // source bar that replaced the one that started it.)
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

void KestrovanAudioProcessorEditor::updateDimming (bool byHand)
{
    using namespace ParamIds;
    setControlsActive (! byHand, { target, vocalSens, dynamics, holdTime, attack, release, speedMode, idleGain, idleTime });
    setControlsActive (byHand, { riderGain });
    setControlsActive (getParameterValue (musicOn) > 0.5f, { musicSens, musicRef });
    setControlsActive (getParameterValue (breathOn) > 0.5f, { breathSens, breathHold });
    setControlsActive (getParameterValue (sibilanceOn) > 0.5f, { sibilanceSens });
}

void KestrovanAudioProcessorEditor::setControlsActive (bool active, std::initializer_list<const char*> parameterIds)
{
    // Dimmed controls stay enabled and usable; the opacity only says that they have no effect.
    // setAlpha repaints only on a change.
    for (const auto* id : parameterIds)
        if (auto* control = findControl (id))
            control->setAlpha (active ? 1.0f : dimmedAlpha);
}

void KestrovanAudioProcessorEditor::updateStatus()
{
    using namespace ParamIds;
    const int mode = (int) getParameterValue (autoMode);
    const auto riderAccent = palette::colour (palette::accentRider);

    std::pair<juce::String, juce::Colour> status { {}, riderAccent };

    if (getParameterValue (bypass) > 0.5f)
        status = { tr ("BYPASS IS ON - NOTHING IS PROCESSED"), palette::alertRed };
    else if (mode == automationRead)
        status = { tr ("READING THE HOST AUTOMATION"), riderAccent };
    else if (mode == automationWrite)
        status = { tr ("WRITING TO THE HOST AUTOMATION"), palette::alertRed };
    else if (getParameterValue (manualOn) > 0.5f)
        status = { tr ("MANUAL - RIDING BY HAND"), riderAccent };

    const auto rangeWidth = getParameterValue (rangeMax) - getParameterValue (rangeMin);
    const bool noMusic = getParameterValue (musicOn) > 0.5f && audioProcessor.rider.musicLevelDb.load() <= silentMusicDb;

    const SectionValues values {
        { "Rider", status },
        { "Gain Range", { juce::String (rangeWidth, 1) + " dB", palette::colour (palette::textDim) } },
        { "Sidechain", { noMusic ? tr ("NO SIGNAL") : juce::String(), palette::warningAmber } },
    };

    updateSectionValues (values, canvas);

    for (auto& card : moduleCards)
        if (card != nullptr)
            updateSectionValues (values, card->content);
}

void KestrovanAudioProcessorEditor::updateSectionValues (const SectionValues& values, SectionHost& host)
{
    bool changed = false;

    for (auto& section : host.sections)
    {
        const auto found = values.find (SectionHost::keyOf (section));
        const auto& [text, colour] = found != values.end() ? found->second : std::pair<juce::String, juce::Colour> {};

        if (text != section.value || colour != section.valueColour)
        {
            section.value = text;
            section.valueColour = colour;
            changed = true;
        }
    }

    if (changed)
        host.repaint(); // once per host and tick at most
}

void KestrovanAudioProcessorEditor::updateBadges()
{
    using namespace ParamIds;

    if (moduleCards[1] != nullptr)
        moduleCards[1]->setBadge (getParameterValue (musicOn) > 0.5f ? "ON" : "");

    const int protections = (getParameterValue (breathOn) > 0.5f ? 1 : 0) + (getParameterValue (sibilanceOn) > 0.5f ? 1 : 0);

    if (moduleCards[2] != nullptr)
        moduleCards[2]->setBadge (protections > 0 ? juce::String (protections) + " ON" : juce::String());
}

float KestrovanAudioProcessorEditor::getParameterValue (const juce::String& parameterId) const
{
    if (const auto* value = parameters.getRawParameterValue (parameterId))
        return value->load();

    return 0.0f;
}
} // namespace kestrovan
