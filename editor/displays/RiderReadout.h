#pragma once

#include "editor/displays/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace kestrovan
{
struct RiderEngine;

// Three numeric cells: the vocal level ("INPUT"), the effective target ("TARGET") and the applied
// gain ("GAIN"), repainted when one of them moves by a tenth of a dB. Message thread only; the
// rider's display values are atomics written by the audio thread.
class RiderReadout : public juce::Component, public Animated
{
public:
    // One cell as drawn: its translated caption, value text and value colour.
    struct Cell
    {
        juce::String caption;
        juce::String value;
        juce::Colour colour;
    };

    explicit RiderReadout (RiderEngine& rider);

    void paint (juce::Graphics&) override;
    void tick() override;

    // The three cells for the rider's values now, left to right.
    std::array<Cell, 3> makeCells() const;

private:
    RiderEngine& rider;
    std::array<int, 3> shownTenths { 0, 0, 0 }; // level, target and gain in tenths of a dB

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RiderReadout)
};
} // namespace kestrovan
