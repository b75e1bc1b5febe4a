#pragma once

#include "editor/displays/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <limits>

namespace kestrovan
{
struct MeterLevels;

// The level of the first two channels before the rider (input) or after everything (output):
// two falling bars with peak holds, the highest peak as a number and a clip LED; the output
// meter also carries a dB scale. A click resets the number, the holds and the LED, and on the
// output meter also the processor's clip flag. Message thread only; the levels are atomics
// written by the audio thread.
class LevelMeter : public juce::Component, public juce::SettableTooltipClient, public Animated
{
public:
    static constexpr float barFall = 0.86f;  // bar factor per tick once the signal drops
    static constexpr int holdTicks = 45;     // ticks a peak hold stays before it falls
    static constexpr float holdFall = 0.93f; // hold factor per tick after that

    LevelMeter (MeterLevels& levels, bool isOutput);

    void tick() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    // Linear: 1 is 0 dBFS.
    float getBarLevel (int channel) const noexcept { return barLevel[(size_t) channel]; }
    float getPeakHold (int channel) const noexcept { return peakHold[(size_t) channel]; }
    float getHighestPeak() const noexcept { return highestPeak; }
    int getHoldTicksLeft (int channel) const noexcept { return holdCount[(size_t) channel]; }
    bool isLedOn() const noexcept { return clipLed; }

private:
    static constexpr int noNumber = std::numeric_limits<int>::min(); // the number reads "--"

    // Bars, holds and the number in dB as they were last drawn; the LED too.
    struct Shown
    {
        std::array<float, 4> db { -120.0f, -120.0f, -120.0f, -120.0f };
        int highestTenths = noNumber; // the number's tenths of a dB
        bool led = false;
    };

    Shown measure() const noexcept;

    MeterLevels& levels;
    const bool isOutput;
    std::array<float, 2> barLevel { 0.0f, 0.0f };
    std::array<float, 2> peakHold { 0.0f, 0.0f };
    float highestPeak = 0.0f;
    std::array<int, 2> holdCount { 0, 0 }; // ticks left before the hold falls; stops at -1
    bool clipLed = false;
    Shown shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
} // namespace kestrovan
