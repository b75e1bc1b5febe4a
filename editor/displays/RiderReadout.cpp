/*
 * Shows the rider's vocal level, effective target and applied gain as three captioned numbers in
 * equal cells. tick reads the three atomics as whole tenths of a dB and repaints only when the set
 * differs from the last one it saw. paint then builds the cells from fresh loads, so the text
 * drawn can be slightly newer than the values tick compared.
 */
#include "editor/displays/RiderReadout.h"

#include "editor/displays/GainText.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/rider/RiderEngine.h"

namespace kestrovan
{
namespace
{
// Example: a level of -119.0 dB or anything lower shows "--"; -118.9 dB shows as a number.
constexpr float noLevelDb = -119.0f; // at or below: no vocal, the cell reads "--"

int tenths (const std::atomic<float>& db)
{
    // Rounds to whole tenths: -20.04 dB gives -200 and -20.06 dB gives -201, so a change smaller
    // than about 0.05 dB may not trigger a repaint.
    return juce::roundToInt (db.load (std::memory_order_relaxed) * 10.0f);
}
} // namespace

RiderReadout::RiderReadout (RiderEngine& r) : rider (r) {}

void RiderReadout::tick()
{
    // Order is level, target, gain, matching shownTenths. Each relaxed load stands alone, so the
    // three values can come from different audio blocks.
    const std::array<int, 3> now { tenths (rider.vocalLevelDb), tenths (rider.effectiveTargetDb),
                                   tenths (rider.appliedGainDb) };

    // The first tick after construction almost always repaints, because the array starts at zeros.
    if (now != shownTenths)
    {
        shownTenths = now;
        repaint();
    }
}

std::array<RiderReadout::Cell, 3> RiderReadout::makeCells() const
{
    const float level = rider.vocalLevelDb.load (std::memory_order_relaxed);
    const float target = rider.effectiveTargetDb.load (std::memory_order_relaxed);
    const float gain = rider.appliedGainDb.load (std::memory_order_relaxed);

    // Only the input cell has a no-signal text. Target and gain are always formatted, and the gain
    // cell also takes its colour from the value.
    return { { { tr ("INPUT"), level > noLevelDb ? formatDecibels (level) : juce::String ("--"), palette::colour (palette::text) },
               { tr ("TARGET"), formatDecibels (target), palette::colour (palette::accent) },
               { tr ("GAIN"), formatGain (gain), gainColour (gain) } } };
}

void RiderReadout::paint (juce::Graphics& g)
{
    auto area = getLocalBounds().toFloat();
    g.setColour (palette::colour (palette::well));
    g.fillRoundedRectangle (area, 8.0f);

    const float cellWidth = area.getWidth() / 3.0f;
    const auto captionFont = makeInterfaceFont (10.5f, true).withExtraKerningFactor (0.14f);
    const auto valueFont = makeInterfaceFont (22.0f, true);

    for (const auto& cell : makeCells())
    {
        // Each cell is a third of the width, inset 4 px at the sides and 12 px at the top and
        // bottom. Its top 16 px hold the caption and the rest holds the value.
        auto inner = area.removeFromLeft (cellWidth).reduced (4.0f, 12.0f);
        g.setFont (captionFont);
        g.setColour (palette::colour (palette::textDim));
        g.drawText (cell.caption, inner.removeFromTop (16.0f), juce::Justification::centred, false);
        g.setFont (valueFont);
        g.setColour (cell.colour);
        g.drawText (cell.value, inner, juce::Justification::centred, false);
    }
}
} // namespace kestrovan
