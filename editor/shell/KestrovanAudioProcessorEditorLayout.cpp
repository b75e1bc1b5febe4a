// Where everything sits: the canvas's titled sections and glass panels, the bounds of every
// widget and control on the 1440 x 900 canvas, and the contents of the three module cards.
// Message thread.
#include "editor/shell/KestrovanAudioProcessorEditor.h"

#include "editor/displays/GainHistoryDisplay.h"
#include "editor/bars/HeaderBar.h"
#include "editor/displays/LevelMeter.h"
#include "editor/modules/ModuleCard.h"
#include "editor/modules/ModuleRack.h"
#include "editor/bars/PresetBrowser.h"
#include "editor/displays/RiderDisplay.h"
#include "editor/displays/RiderReadout.h"
#include "editor/displays/ActivityDisplay.h"
#include "editor/controls/RotaryControl.h"
#include "editor/look/Skins.h"
#include "editor/bars/SourceBar.h"
#include "engine/processor/ParameterIds.h"

namespace kestrovan
{
namespace
{
// Only bounds, title and accent are set; the other Section fields keep their defaults unless
// changed afterwards, as the music card does with titleIndent.
SectionHost::Section makeSection (juce::Rectangle<int> bounds, const juce::String& title, juce::Colour accent)
{
    SectionHost::Section section;
    section.bounds = bounds;
    section.title = title;
    section.accent = accent;
    return section;
}

// Switch sizes inside the protection card, px.
constexpr int breathSwitchWidth = 80, breathColumn = 84;
// Each column is 4 px wider than its switch, leaving 2 px on either side once centred: (84 - 80) /
// 2 = 2.
constexpr int sibilanceSwitchWidth = 86, sibilanceColumn = 90;
constexpr int cardSwitchHeight = 26;
} // namespace

// Places every widget from CanvasLayout::compute, whose result depends on standalone mode and the
// preset panel flag, so this runs again whenever either changes. It dereferences every widget, so
// buildInterface must have run first.
void KestrovanAudioProcessorEditor::layoutInterface()
{
    using namespace ParamIds;
    const auto l = CanvasLayout::compute (isStandalone(), presetPanelShown);
    const auto colour = [] (int index) { return palette::colour (index); };

    // The panels only reach the background with the next requestBackground call.
    canvas.panels = l.panels();
    canvas.replaceSections ({ makeSection (l.target, "Target", colour (palette::accent)),
                              makeSection (l.rider, "Rider", colour (palette::accent)),
                              makeSection (l.motion, "Motion", colour (palette::accentRider)),
                              makeSection (l.history, "Gain History", colour (palette::accent)),
                              makeSection (l.output, "Output", colour (palette::accentProtection)) });
    canvas.repaint();

    headerBar->setBounds (l.headerBar);
    // While hidden the browser keeps its old bounds.
    presetBrowser->setVisible (presetPanelShown);

    if (presetPanelShown)
        presetBrowser->setBounds (l.presetBrowser);

    riderDisplay->setBounds (l.riderDisplay);
    riderReadout->setBounds (l.riderReadout);
    layoutRow ({ target, vocalSens }, l.targetRow1, 2);
    layoutRow ({ dynamics, holdTime }, l.targetRow2, 2);
    // Called after the rows are placed; it calls resized itself, so the new maximum takes effect
    // even when the bounds did not change.
    setMainKnobSize ({ target, vocalSens, dynamics, holdTime });

    setControlBounds (speedMode, l.speedMode);
    activityDisplay->setBounds (l.activityDisplay);
    layoutRow ({ attack, release }, l.motionRow1, 2);
    setMainKnobSize ({ attack, release, riderGain });
    setControlBounds (riderGain, l.riderGain);
    setControlBounds (manualOn, l.manualOn);
    setControlBounds (autoMode, l.autoMode);

    sourceBar->setBounds (l.sourceBar);
    moduleRack->setBounds (l.moduleRack);
    gainHistoryDisplay->setBounds (l.gainHistoryDisplay);
    outputMeter->setBounds (l.outputMeter);
    inputMeter->setBounds (l.inputMeter);
    setControlBounds (guard, l.guard);
    setControlBounds (outputGain, l.outputGain);

    // A stored arrangement that names none of the cards is not from this rack (a damaged or
    // foreign settings value); applying it would collapse every card but the first, so the
    // current arrangement stays.
    const auto stored = settings->getModuleLayout();

    // A stored string equal to the current one is skipped, so reopening the editor does not
    // reapply an unchanged layout.
    if (stored != moduleRack->getLayoutString() && moduleRack->namesAnyCard (stored))
        moduleRack->applyLayoutString (stored);
}

void KestrovanAudioProcessorEditor::setMainKnobSize (std::initializer_list<const char*> parameterIds)
{
    for (const auto* id : parameterIds)
    {
        if (auto* knob = findRotaryControl (id))
        {
            // The limit is set directly and resized called by hand, since changing a field
            // triggers no layout of its own.
            knob->maxKnobSize = CanvasLayout::mainKnobSize;
            knob->resized();
        }
    }
}

void KestrovanAudioProcessorEditor::setControlBounds (const juce::String& parameterId, juce::Rectangle<int> bounds)
{
    if (auto* control = findControl (parameterId))
        control->setBounds (bounds);
}

// Splits the area into equal integer columns and lays the controls left to right. Example: width
// 301 with 2 columns gives column 150, so the row is 300 wide and starts (301 - 300) / 2 = 0 in;
// the controls sit at x + 2 and x + 152, each 146 wide. Widths and heights are clamped at 0 for
// tiny areas.
void KestrovanAudioProcessorEditor::layoutRow (std::initializer_list<const char*> parameterIds,
                                               juce::Rectangle<int> area, int columns)
{
    // Each control is 4 units narrower than its column and centred in it; the row is centred in
    // the area.
    const int column = area.getWidth() / columns;
    int remaining = column * (int) parameterIds.size();
    int x = area.getX() + (area.getWidth() - remaining) / 2;

    for (const auto* id : parameterIds)
    {
        const int take = std::min (remaining, column);
        setControlBounds (id, { x + 2, area.getY(), std::max (0, take - 4), std::max (0, area.getHeight()) });
        x += take;
        remaining -= take;
    }
}

// Replaces the card's sections with the title section alone, so each layout pass starts from one
// section.
void KestrovanAudioProcessorEditor::beginCardSections (ModuleCard& card, juce::Rectangle<int> area)
{
    card.content.replaceSections ({ makeSection (CardLayout::titleSection (area.getWidth()), card.getTitle(),
                                                 card.getAccentColour()) });
}

void KestrovanAudioProcessorEditor::layoutRangeCard (juce::Rectangle<int> area)
{
    using namespace ParamIds;
    auto& card = *moduleCards[0];
    beginCardSections (card, area);
    layoutRow ({ rangeMin, rangeMax, idleGain, idleTime }, CardLayout::controlArea (area.getWidth(), area.getHeight()), 4);
    card.content.repaint();
}

void KestrovanAudioProcessorEditor::layoutMusicCard (juce::Rectangle<int> area)
{
    using namespace ParamIds;
    auto& card = *moduleCards[1];
    const int w = area.getWidth(), h = area.getHeight();
    beginCardSections (card, area);

    // The switch sits in the header strip, left of the indented title.
    auto& title = card.content.sections.front();
    // The indent moves the title text right to make room for the switch in the same strip.
    title.titleIndent = 42;
    title.bounds.setWidth (16 + std::max (0, w - 58));

    const int s = CardLayout::strip (h);
    // The switch sits 6 px below the top of the strip, and its height is the strip minus 12; its
    // width is 36 or w - 58, whichever is smaller, and never negative.
    setControlBounds (musicOn, { 24, 6, std::min (36, std::max (0, w - 58)), std::max (0, s - 12) });
    layoutRow ({ musicSens, musicRef }, CardLayout::controlArea (w, h), 2);
    card.content.repaint();
}

void KestrovanAudioProcessorEditor::layoutProtectionCard (juce::Rectangle<int> area)
{
    using namespace ParamIds;
    auto& card = *moduleCards[2];
    const int w = area.getWidth(), h = area.getHeight();
    beginCardSections (card, area);

    // Splits the inner width into a breath group of three fifths and a sibilance group. Example:
    // iw 360 gives b 216, c1 84 and c2 90; the breath switch starts at x0 + 2, Sens and Hold share
    // 132 px from x0 + 84, the sibilance switch starts at x0 + 218, and its Sens knob is 360 - 216
    // - 90 - 4 = 50 wide.
    const int s = CardLayout::strip (h), k = CardLayout::controlHeight (h), iw = CardLayout::innerWidth (w);
    const int x0 = CardLayout::insetX;
    const int b = (3 * iw) / 5; // the breath group
    const int c1 = std::min (b, breathColumn);
    const int c2 = std::min (iw - b, sibilanceColumn);
    // Centres the 26 px switches vertically in the control band below the strip.
    const int ys = s + (k - cardSwitchHeight) / 2;

    setControlBounds (breathOn, { x0 + (c1 - breathSwitchWidth) / 2, ys, breathSwitchWidth, cardSwitchHeight });
    layoutRow ({ breathSens, breathHold }, { x0 + c1, s, b - c1, k }, 2);
    setControlBounds (sibilanceOn, { x0 + b + (c2 - sibilanceSwitchWidth) / 2, ys, sibilanceSwitchWidth, cardSwitchHeight });
    setControlBounds (sibilanceSens, { x0 + b + c2 + 2, s, std::max (0, iw - b - c2 - 4), k });
    card.content.repaint();
}
} // namespace kestrovan
