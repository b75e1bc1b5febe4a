/*
 * Draws six labelled lamps from the rider's gate state, protection state and music offset, each
 * read from an atomic with relaxed ordering. tick() reduces the three values to integers, with the
 * offset in tenths of a dB, and repaints only when one of them differs from what was last drawn.
 * paint() builds the lamps afresh from the atomics and lays them out in two columns of three rows.
 */
#include "editor/displays/ActivityDisplay.h"

#include "editor/displays/GainText.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/rider/RiderEngine.h"

namespace kestrovan
{
namespace
{
constexpr float insetX = 14.0f, insetY = 10.0f;
constexpr float lampCell = 16.0f, lampDiameter = 9.0f;
constexpr float musicLitDb = 0.1f; // smallest target offset that lights the music lamp
} // namespace

ActivityDisplay::ActivityDisplay (RiderEngine& r) : rider (r) {}

void ActivityDisplay::tick()
{
    // Rounding the offset to tenths means that -0.34 dB gives -3 and -0.36 gives -4. A drift that
    // stays within one tenth causes no repaint.
    const std::array<int, 3> now { (int) rider.gateState.load (std::memory_order_relaxed),
                                   (int) rider.protectionState.load (std::memory_order_relaxed),
                                   juce::roundToInt (rider.musicOffsetDb.load (std::memory_order_relaxed) * 10.0f) };

    if (now != shown)
    {
        shown = now;
        repaint();
    }
}

std::array<ActivityDisplay::Lamp, 6> ActivityDisplay::makeLamps() const
{
    // The atomics are read again here, not taken from `shown`. The lamps therefore show the values
    // at paint time, which may be newer than the ones that triggered the repaint.
    const auto gate = rider.gateState.load (std::memory_order_relaxed);
    const auto protection = rider.protectionState.load (std::memory_order_relaxed);
    const float offset = rider.musicOffsetDb.load (std::memory_order_relaxed);
    const auto colour = [] (int index) { return palette::colour (index); };

    // The order matters to paint(): indices 0 to 2 form the left column and 3 to 5 the right one.
    // The music lamp lights at an offset of 0.1 dB or more either way, and its text carries the
    // formatted offset.
    return { { { tr ("Vocal"), gate == GateState::active, colour (palette::accent) },
               { tr ("Hold"), gate == GateState::hold, colour (palette::accentRider) },
               { tr ("Idle"), gate == GateState::idle, colour (palette::inactive) },
               { tr ("Breath"), protection == Protection::breath, colour (palette::accentProtection) },
               { tr ("Sibilance"), protection == Protection::sibilance, colour (palette::accentProtection) },
               { tr ("Music") + " " + formatGain (offset) + " dB", std::abs (offset) >= musicLitDb,
                 colour (palette::accentMusic) } } };
}

void ActivityDisplay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (palette::colour (palette::well));
    g.fillRoundedRectangle (bounds, 8.0f);

    auto inner = bounds.reduced (insetX, insetY);
    auto left = inner.removeFromLeft (inner.getWidth() / 2.0f);
    auto right = inner;
    const float rowHeight = left.getHeight() / 3.0f;
    const auto lamps = makeLamps();

    for (size_t row = 0; row < 3; ++row)
    {
        const bool last = row == 2;
        // Rows 0 and 1 are cut from the top of each column, and row 2 takes whatever remains.
        // lamps[row] goes on the left and lamps[row + 3] on the right.
        drawRow (g, last ? left : left.removeFromTop (rowHeight), lamps[row]);
        drawRow (g, last ? right : right.removeFromTop (rowHeight), lamps[row + 3]);
    }
}

void ActivityDisplay::drawRow (juce::Graphics& g, juce::Rectangle<float> row, const Lamp& lamp)
{
    const auto cell = row.removeFromLeft (lampCell);
    // An unlit lamp keeps its own colour at a low alpha, so each lamp can still be told apart when
    // dark.
    g.setColour (lamp.lit ? lamp.colour : lamp.colour.withAlpha ((juce::uint8) 0x29));
    g.fillEllipse (juce::Rectangle<float> (lampDiameter, lampDiameter).withCentre (cell.getCentre()));

    g.setColour (palette::colour (lamp.lit ? palette::text : palette::textDim));
    g.setFont (makeInterfaceFont (12.0f, true));
    g.drawText (lamp.text, row, juce::Justification::centredLeft, false);
}
} // namespace kestrovan
