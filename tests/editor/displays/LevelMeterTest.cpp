// The level meters on the processor's own meter values: the tick rules as a table, the clip LED
// and the click through real mouse events, the repaint rule, and the painted geometry.
#include "editor/displays/LevelMeter.h"
#include "editor/look/Skins.h"
#include "engine/processor/MeterLevels.h"

#include "support/editor/EditorTestSupport.h"
#include "support/editor/RepaintCounter.h"
#include "support/editor/UiDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrovan
{
namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// What the audio thread left in the meter values before a tick, for `ticks` ticks in a row.
struct Run
{
    int ticks;
    float peak0, peak1 = 0.0f;
    bool clipped = false;
};

struct TickCase
{
    const char* name;
    bool output;
    std::vector<Run> runs;
    float bar0, hold0, highest;
    int holdTicksLeft0;
    bool led;
};

void feed (MeterLevels& levels, LevelMeter& meter, bool output, const std::vector<Run>& runs)
{
    auto& peaks = output ? levels.outputPeak : levels.inputPeak;

    for (const auto& run : runs)
    {
        for (int i = 0; i < run.ticks; ++i)
        {
            peaks[0] = run.peak0;
            peaks[1] = run.peak1;
            levels.clipped = run.clipped;
            meter.tick();
        }
    }
}

class LevelMeterTicks : public ::testing::TestWithParam<TickCase>
{
};

TEST_P (LevelMeterTicks, FollowTheRules)
{
    const auto& c = GetParam();
    MeterLevels levels;
    LevelMeter meter (levels, c.output);
    feed (levels, meter, c.output, c.runs);

    const auto near = [] (float expected) { return std::max (1.0e-6f, std::abs (expected) * 1.0e-4f); };
    EXPECT_NEAR (meter.getBarLevel (0), c.bar0, near (c.bar0));
    EXPECT_NEAR (meter.getPeakHold (0), c.hold0, near (c.hold0));
    EXPECT_NEAR (meter.getHighestPeak(), c.highest, near (c.highest));
    EXPECT_EQ (meter.getHoldTicksLeft (0), c.holdTicksLeft0);
    EXPECT_EQ (meter.isLedOn(), c.led);
}

float power (float base, int n)
{
    return std::pow (base, (float) n);
}

INSTANTIATE_TEST_SUITE_P (
    Meter, LevelMeterTicks,
    ::testing::Values (
        // A full-scale peak: the bar falls by 0.86 a tick, the hold stays 45 ticks, then falls by 0.93.
        TickCase { "FullScalePeak", false, { { 1, 1.0f } }, 1.0f, 1.0f, 1.0f, 45, true },
        TickCase { "OneTickLater", false, { { 1, 1.0f }, { 1, 0.0f } }, 0.86f, 1.0f, 1.0f, 44, true },
        TickCase { "HoldLastsFortyFiveTicks", false, { { 1, 1.0f }, { 45, 0.0f } }, power (0.86f, 45), 1.0f, 1.0f, 0, true },
        TickCase { "ThenFalls", false, { { 1, 1.0f }, { 46, 0.0f } }, power (0.86f, 46), 0.93f, 1.0f, -1, true },
        TickCase { "AndKeepsFalling", false, { { 1, 1.0f }, { 50, 0.0f } }, power (0.86f, 50), power (0.93f, 5), 1.0f, -1, true },
        // The counter rests at -1 however long the silence lasts (it used to count towards overflow).
        TickCase { "CounterRestsAtMinusOne", false, { { 1, 0.5f }, { 3000, 0.0f } }, 0.0f, 0.0f, 0.5f, -1, false },
        // The input LED comes on at exactly 0 dBFS, not below, and latches.
        TickCase { "JustBelowFullScale", false, { { 1, 0.999f } }, 0.999f, 0.999f, 0.999f, 45, false },
        TickCase { "LedLatches", false, { { 1, 0.2f, 1.0f }, { 100, 0.0f } }, 0.2f * power (0.86f, 100),
                   0.2f * power (0.93f, 55), 1.0f, -1, true },
        // The output LED shows the processor's clip flag, not the peak.
        TickCase { "OutputLedIsTheFlag", true, { { 1, 0.3f, 0.0f, true } }, 0.3f, 0.3f, 0.3f, 45, true },
        TickCase { "OutputLedFollowsTheFlagOff", true, { { 1, 0.3f, 0.0f, true }, { 1, 0.0f } }, 0.258f, 0.3f, 0.3f, 44, false },
        TickCase { "OutputOverFullScaleWithoutFlag", true, { { 1, 1.5f } }, 1.5f, 1.5f, 1.5f, 45, false },
        // A peak that is not a number carries no level: the number and the LED stay as they were.
        TickCase { "NotANumberIsIgnored", false, { { 1, 0.5f }, { 1, nan, nan } }, 0.43f, 0.5f, 0.5f, 44, false },
        TickCase { "InfinityIsIgnored", false, { { 1, 0.5f }, { 1, inf, -inf } }, 0.43f, 0.5f, 0.5f, 44, false },
        TickCase { "HighestOfEitherChannel", false, { { 1, 0.2f, 0.7f } }, 0.2f, 0.2f, 0.7f, 45, false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Both meters side by side in a window that real mouse events reach.
struct MetersOnScreen
{
    MetersOnScreen()
    {
        window.setBounds (0, 0, 100, 114);
        window.addAndMakeVisible (input);
        window.addAndMakeVisible (output);
        input.setBounds (0, 0, 36, 114);
        output.setBounds (40, 0, 58, 114);
        mouse = std::make_unique<test::MouseDriver> (window);
    }

    void tick()
    {
        input.tick();
        output.tick();
    }

    void click (LevelMeter& meter) { mouse->click (meter.getBounds().getCentre().toFloat()); }

    MeterLevels levels;
    LevelMeter input { levels, false };
    LevelMeter output { levels, true };
    juce::Component window;
    std::unique_ptr<test::MouseDriver> mouse;
};

TEST (LevelMeterClick, ResetsItsMeterAndOnlyTheOutputMeterClearsTheClipFlag)
{
    struct Case
    {
        bool clickOutput;
        bool clippedAfter, inputLedAfter, outputLedAfter;
    };

    for (const auto& c : { Case { false, true, false, true }, Case { true, false, true, false } })
    {
        SCOPED_TRACE (c.clickOutput ? "output" : "input");
        MetersOnScreen screen;
        auto& levels = screen.levels;
        auto& clicked = c.clickOutput ? screen.output : screen.input;

        levels.inputPeak[0] = levels.outputPeak[0] = 1.2f;
        levels.clipped = true;
        screen.tick();
        ASSERT_TRUE (screen.input.isLedOn() && screen.output.isLedOn());

        // Silence from here on, so only the click can change what is shown.
        levels.inputPeak[0] = levels.outputPeak[0] = 0.0f;
        auto& repaints = test::RepaintCounter::attachTo (clicked);
        screen.click (clicked);

        EXPECT_EQ (levels.clipped.load(), c.clippedAfter);
        EXPECT_EQ (clicked.getHighestPeak(), 0.0f);
        EXPECT_EQ (clicked.getPeakHold (0), 0.0f);
        EXPECT_GT (clicked.getBarLevel (0), 0.0f) << "the bars fall on their own";
        EXPECT_EQ (repaints.count(), 1) << "the number reads \"--\" at once";

        screen.tick();
        EXPECT_EQ (screen.input.isLedOn(), c.inputLedAfter);
        EXPECT_EQ (screen.output.isLedOn(), c.outputLedAfter);
        clicked.setCachedComponentImage (nullptr);
    }
}

TEST (LevelMeterClick, TheOutputLedComesBackWhenTheProcessorClipsAgain)
{
    MetersOnScreen screen;
    screen.levels.clipped = true;
    screen.tick();
    screen.click (screen.output);
    screen.tick();
    EXPECT_FALSE (screen.output.isLedOn());

    screen.levels.clipped = true;
    screen.tick();
    EXPECT_TRUE (screen.output.isLedOn());
}

//==============================================================================
TEST (LevelMeterRepaints, NoneAtSilenceOnceForASteadySignalAndEveryTickForOppositeMoves)
{
    MeterLevels levels;
    LevelMeter meter (levels, false);
    meter.setBounds (0, 0, 36, 114);
    auto& repaints = test::RepaintCounter::attachTo (meter);

    for (int i = 0; i < 200; ++i)
        meter.tick();

    EXPECT_EQ (repaints.count(), 0) << "silence";

    levels.inputPeak[1] = 0.5f;

    for (int i = 0; i < 10; ++i)
        meter.tick();

    EXPECT_EQ (repaints.count(), 1) << "a steady signal";

    // Channel 1 stops: its bar falls 1.31 dB a tick while its hold stays. Channel 0 rises 0.655 dB
    // a tick, bar and hold together. The four values then always add up to the same sum.
    repaints.clear();
    levels.inputPeak[1] = 0.0f;

    for (int k = 1; k <= 20; ++k)
    {
        levels.inputPeak[0] = 0.01f / std::pow (0.86f, (float) k / 2.0f);
        meter.tick();
    }

    EXPECT_EQ (repaints.count(), 20) << "opposite moves";
    meter.setCachedComponentImage (nullptr);
}

//==============================================================================
// The input meter at its size in the layout, 36 x 114: caption rows 0..12, LED rows 13..19,
// bars from 23 to 98 (75 high, 0 dB at 26.57), number rows 100..113. Each bar is 16.5 wide with
// a gap of 3 between them.
class MeterPicture : public ::testing::Test
{
protected:
    MeterPicture() { meter.setBounds (0, 0, 36, 114); }

    juce::Image picture() { return test::render (meter, background); }

    juce::Colour pixel (const juce::Image& image, int x, int y) const { return image.getPixelAt (x, y); }

    void expectColour (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 3)
    {
        EXPECT_TRUE (test::nearColour (pixel (image, x, y), expected, tolerance))
            << "(" << x << ", " << y << ") " << pixel (image, x, y).toDisplayString (true) << " not "
            << expected.toDisplayString (true);
    }

    const juce::Colour background { palette::colour (palette::background) };
    const juce::Colour well { background.overlaidWith (palette::colour (palette::well)) };
    MeterLevels levels;
    LevelMeter meter { levels, false };
};

TEST_F (MeterPicture, BarsHoldsLedAndZeroLineSitWhereTheScalePutsThem)
{
    levels.inputPeak[0] = 0.5f;  // -6.02 dB: top at 33.74, hold rows 34 and 35 (to 35.24)
    levels.inputPeak[1] = 0.25f; // -12.04 dB: top at 40.91
    meter.tick();
    const auto withHolds = picture();

    // Above the level the well shows; below it the bar in the accent; between the bars nothing
    // but the 0 dB line on row 26.
    expectColour (withHolds, 8, 30, well);
    expectColour (withHolds, 8, 90, palette::colour (palette::accent));
    expectColour (withHolds, 27, 38, well);
    expectColour (withHolds, 27, 60, palette::colour (palette::accent));
    expectColour (withHolds, 15, 90, palette::colour (palette::accent));
    expectColour (withHolds, 20, 90, palette::colour (palette::accent));

    for (const int x : { 17, 18 })
    {
        expectColour (withHolds, x, 90, background);
        expectColour (withHolds, x, 25, background);
        expectColour (withHolds, x, 26, palette::colour (palette::textDim));
        expectColour (withHolds, x, 27, background);
    }

    // The LED is dark; the caption and the number are drawn in their rows.
    expectColour (withHolds, 8, 16, background.overlaidWith (palette::alertRed.withAlpha ((juce::uint8) 0x26)));
    EXPECT_GT (test::countPixelsUnlike (withHolds.getClippedImage ({ 0, 0, 36, 13 }), background), 10);
    EXPECT_GT (test::countPixelsUnlike (withHolds.getClippedImage ({ 0, 100, 36, 14 }), background), 10);

    // A click takes the holds and the number away and leaves the bars: the two pictures differ
    // only on the hold lines, where the text colour lay over the bar, and in the number.
    test::MouseDriver (meter).click ({ 18.0f, 60.0f });
    const auto withoutHolds = picture();

    for (int y = 0; y < 100; ++y)
    {
        for (int x = 0; x < 36; ++x)
        {
            const bool holdLine = (x < 17 && y >= 33 && y <= 35) || (x >= 19 && y >= 40 && y <= 42);
            const auto under = pixel (withoutHolds, x, y);

            if (! holdLine)
                ASSERT_EQ (pixel (withHolds, x, y), under) << x << ", " << y;
            else if (y == 34 && x > 1 && x < 15)
                expectColour (withHolds, x, y, under.overlaidWith (palette::colour (palette::text).withAlpha ((juce::uint8) 0xcc)));
        }
    }
}

TEST_F (MeterPicture, SilenceDrawsNoHoldLineBelowTheWellAndALitLedIsRed)
{
    levels.inputPeak[0] = 1.0f;
    meter.tick();
    levels.inputPeak[0] = 0.0f;

    for (int i = 0; i < 400; ++i)
        meter.tick();

    const auto image = picture();
    expectColour (image, 8, 16, palette::alertRed);

    // Rows 98 and 99 lie between the bars and the number: nothing belongs there.
    EXPECT_EQ (test::countPixelsUnlike (image.getClippedImage ({ 0, 98, 36, 2 }), background, 0), 0);
    expectColour (image, 8, 97, well);
}

TEST_F (MeterPicture, TheOutputMeterDrawsItsScaleLeftOfTheBars)
{
    LevelMeter output (levels, true);
    output.setBounds (0, 0, 58, 114);
    levels.outputPeak[0] = 0.5f;
    output.tick();
    const auto image = test::render (output, background);

    // The bars start 22 px in; the labels 0, 12, 24 and 48 sit in the column left of them (centred
    // on 26.6, 40.9, 55.1 and 83.7), and the rows between the 24 and 48 labels stay empty.
    expectColour (image, 22 + 8, 30, well);
    expectColour (image, 22 + 8, 90, palette::colour (palette::accentProtection));
    EXPECT_GT (test::countPixelsUnlike (image.getClippedImage ({ 0, 21, 22, 12 }), background), 5);
    EXPECT_GT (test::countPixelsUnlike (image.getClippedImage ({ 0, 78, 22, 12 }), background), 5);
    EXPECT_EQ (test::countPixelsUnlike (image.getClippedImage ({ 0, 63, 22, 13 }), background, 0), 0);
}
} // namespace
} // namespace kestrovan
