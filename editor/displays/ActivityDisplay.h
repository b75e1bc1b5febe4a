#pragma once

#include "editor/displays/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace kestrovan
{
struct RiderEngine;

// Six lamps with labels in two columns: the vocal gate's state ("Vocal", "Hold", "Idle") at the
// left, the guards and the music follow with its target offset ("Breath", "Sibilance", "Music")
// at the right. Repaints when the gate, the guard or the offset in tenths of a dB changes.
// Message thread only; the rider's display values are atomics written by the audio thread.
class ActivityDisplay : public juce::Component, public Animated
{
public:
    // One row as drawn: its translated text, whether its lamp is lit, and the lamp's colour.
    struct Lamp
    {
        juce::String text;
        bool lit;
        juce::Colour colour;
    };

    explicit ActivityDisplay (RiderEngine& rider);

    void paint (juce::Graphics&) override;
    void tick() override;

    // Left column top to bottom, then the right column.
    std::array<Lamp, 6> makeLamps() const;

private:
    static void drawRow (juce::Graphics&, juce::Rectangle<float> row, const Lamp&);

    RiderEngine& rider;
    std::array<int, 3> shown { 0, 0, 0 }; // gate, protection, music offset in tenths of a dB

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivityDisplay)
};
} // namespace kestrovan
