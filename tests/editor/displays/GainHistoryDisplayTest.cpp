// The gain history on the rider's own queue: points drained from a processor that ran audio, the
// repaint rule, the plot at the layout's size, points that are not numbers, and what a new
// display does with what the queue holds when it opens.
#include "editor/displays/GainHistoryDisplay.h"
#include "editor/look/Skins.h"

#include "support/TestSignals.h"
#include "support/editor/EditorTestSupport.h"
#include "support/editor/RepaintCounter.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrovan
{
namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

GainHistoryPoint point (float gainDb, bool voiced = false, float levelDb = -120.0f, float targetDb = -21.0f)
{
    return { gainDb, levelDb, targetDb, voiced };
}

bool isNeutral (const GainHistoryPoint& p)
{
    return p.gainDb == 0.0f && p.levelDb == -120.0f && p.targetDb == -21.0f && ! p.voiceActive;
}

TEST (GainHistoryDisplay, DrainsThePointsOfAProcessorThatRanAudio)
{
    KestrovanAudioProcessor processor (false);
    processor.prepareToPlay (48000.0, 480);
    GainHistoryDisplay display (processor.rider.history);
    display.setBounds (0, 0, 1100, 88);

    // One second of a tone well above the vocal threshold: 1000 hops, a point every 20.
    test::process (processor, test::sine (48000.0, 220.0, -30.0f, 48000), 480);
    ASSERT_EQ (processor.rider.history.getNumReady(), 50);
    display.tick();

    EXPECT_EQ (processor.rider.history.getNumReady(), 0);
    EXPECT_EQ (display.pointAtAge (0).gainDb, processor.rider.appliedGainDb.load());
    EXPECT_EQ (display.pointAtAge (0).levelDb, processor.rider.vocalLevelDb.load());
    EXPECT_TRUE (display.pointAtAge (0).voiceActive);

    for (int age = 0; age < 50; ++age)
        EXPECT_GT (display.pointAtAge (age).levelDb, -60.0f) << age;

    for (int age = 50; age < GainHistoryDisplay::size; ++age)
        ASSERT_TRUE (isNeutral (display.pointAtAge (age))) << age;
}

struct RepaintCase
{
    const char* name;
    int width;
    int ticks;
    int pointsPerTick;
    GainHistoryPoint each;
    float gainStep; // added to each point's gain after the last
    int repaints;
};

class GainHistoryRepaints : public ::testing::TestWithParam<RepaintCase>
{
};

TEST_P (GainHistoryRepaints, FollowWhatArrives)
{
    const auto& c = GetParam();
    GainHistoryQueue queue;
    GainHistoryDisplay display (queue);
    display.setBounds (0, 0, c.width, 88);
    auto& repaints = test::RepaintCounter::attachTo (display);
    auto p = c.each;

    for (int t = 0; t < c.ticks; ++t)
    {
        for (int i = 0; i < c.pointsPerTick; ++i)
        {
            queue.push (p);
            p.gainDb += c.gainStep;
        }

        display.tick();
    }

    EXPECT_EQ (repaints.count(), c.repaints);
    display.setCachedComponentImage (nullptr);
}

INSTANTIATE_TEST_SUITE_P (
    History, GainHistoryRepaints,
    ::testing::Values (
        // At the layout's 1100 px nothing new means nothing to draw.
        RepaintCase { "NothingArrivesAtTheLayoutWidth", 1100, 30, 0, point (0.0f), 0.0f, 0 },
        RepaintCase { "FlatAtTheLayoutWidth", 1100, 10, 1, point (0.0f), 0.0f, 10 },
        RepaintCase { "FlatAtAPointPerPixel", 1000, 10, 1, point (0.0f), 0.0f, 10 },
        RepaintCase { "FlatAtFourPointsPerPixel", 250, 8, 1, point (0.0f), 0.0f, 2 },
        RepaintCase { "FlatTwoPointsATickAtFourPerPixel", 250, 8, 2, point (0.0f), 0.0f, 4 },
        RepaintCase { "VoicedAlways", 250, 8, 1, point (0.0f, true), 0.0f, 8 },
        RepaintCase { "GainMoving", 250, 8, 1, point (0.5f), 0.5f, 8 },
        RepaintCase { "NotANumberDiffersFromEverything", 250, 8, 1, point (nan), 0.0f, 8 }),
    [] (const auto& info) { return std::string (info.param.name); });

struct OpenCase
{
    const char* name;
    int queued;
    int shown;
};

class GainHistoryOpening : public ::testing::TestWithParam<OpenCase>
{
};

// While no display is open the queue fills and then drops the newest points; a display that
// opens on a full queue starts empty instead of showing seconds-old points.
TEST_P (GainHistoryOpening, ShowsOnlyTheNewestHistory)
{
    const auto& c = GetParam();
    GainHistoryQueue queue;

    for (int i = 0; i < c.queued; ++i)
        queue.push (point (-3.0f, true, -40.0f));

    ASSERT_EQ (queue.getNumReady(), std::min (c.queued, GainHistoryQueue::capacity - 1));

    GainHistoryDisplay display (queue);
    display.setBounds (0, 0, 1100, 88);
    display.tick();
    queue.push (point (2.0f));
    display.tick();

    EXPECT_EQ (display.pointAtAge (0).gainDb, 2.0f) << "the first point after opening is the newest";
    int shown = 0;

    for (int age = 1; age < GainHistoryDisplay::size; ++age)
        shown += display.pointAtAge (age).gainDb == -3.0f ? 1 : 0;

    EXPECT_EQ (shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P (History, GainHistoryOpening,
                          ::testing::Values (OpenCase { "Empty", 0, 0 }, OpenCase { "TenSecondsOfNewest", 500, 500 },
                                             OpenCase { "Full", GainHistoryQueue::capacity + 10, 0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// The display at its size in the layout, 1100 x 88: labels in the left 28 px, the plot from x 30,
// 1068 wide, 0 dB at y 40.5 and 2.875 px per dB; the vocal strip from y 78, 4 high.
class HistoryPicture : public ::testing::Test
{
protected:
    HistoryPicture() { display.setBounds (0, 0, 1100, 88); }

    void fill (int count, const GainHistoryPoint& p)
    {
        for (int i = 0; i < count; ++i)
            queue.push (p);

        display.tick();
    }

    juce::Image picture() { return test::render (display, background); }

    void expectColour (const juce::Image& image, int x, int y, juce::Colour expected, const char* what)
    {
        EXPECT_TRUE (test::nearColour (image.getPixelAt (x, y), expected, 3))
            << what << " at (" << x << ", " << y << "): " << image.getPixelAt (x, y).toDisplayString (true);
    }

    const juce::Colour background { palette::colour (palette::background) };
    const juce::Colour well { background.overlaidWith (palette::colour (palette::well)) };
    const juce::Colour green { well.overlaidWith (palette::positiveGreen.withAlpha ((juce::uint8) 0x8c)) };
    const juce::Colour amber { well.overlaidWith (palette::gainAmber.withAlpha ((juce::uint8) 0x8c)) };
    const juce::Colour strip { well.overlaidWith (palette::colour (palette::accent).withAlpha ((juce::uint8) 0x99)) };
    GainHistoryQueue queue;
    GainHistoryDisplay display { queue };
};

TEST_F (HistoryPicture, GainAboveAndBelowTheTargetLineTheVocalLineAndTheStrip)
{
    const auto plot = display.getPlot();
    EXPECT_FLOAT_EQ (plot.x, 30.0f);
    EXPECT_FLOAT_EQ (plot.width, 1068.0f);
    EXPECT_FLOAT_EQ (plot.centre, 40.5f);
    EXPECT_FLOAT_EQ (plot.pxPerDb, 2.875f);
    EXPECT_FLOAT_EQ (plot.stripY, 78.0f);
    EXPECT_FLOAT_EQ (plot.yForGain (20.0f), 6.0f) << "clamped to +12 dB";

    // The older half takes 6 dB away, unvoiced; the newer half adds 6 dB with a vocal 3 dB under
    // the target, so its line lies 3 dB above the middle (y 31.9).
    fill (500, point (-6.0f));
    fill (500, point (6.0f, true, -24.0f, -21.0f));
    const auto image = picture();

    expectColour (image, 300, 50, amber, "gain taken");
    expectColour (image, 300, 30, well, "above the target line, earlier");
    expectColour (image, 300, 80, well, "no strip without a vocal");
    expectColour (image, 900, 28, green, "gain added");
    expectColour (image, 900, 50, well, "below the target line, later");
    expectColour (image, 900, 80, strip, "strip");
    expectColour (image, 900, 60, well, "between the area and the strip");

    EXPECT_FALSE (test::nearColour (image.getPixelAt (900, 31), green, 10)) << "vocal line";
    EXPECT_EQ (test::countPixelsUnlike (image.getClippedImage ({ 1099, 10, 1, 60 }), well), 0)
        << "nothing beyond the plot but the well's rounded edge";
    EXPECT_GT (test::countPixelsUnlike (image.getClippedImage ({ 0, 34, 28, 13 }), well), 5) << "the 0 label";
}

struct GapCase
{
    const char* name;
    float gainDb, levelDb;
    bool areaInGap, lineInGap;
};

class HistoryGaps : public HistoryPicture, public ::testing::WithParamInterface<GapCase>
{
};

// Fifty odd points among voiced +6 dB points, with the vocal 3 dB under the target.
TEST_P (HistoryGaps, ValuesThatAreNotNumbersDrawNothing)
{
    const auto& c = GetParam();
    fill (400, point (6.0f, true, -24.0f));
    fill (50, point (c.gainDb, true, c.levelDb));
    fill (550, point (6.0f, true, -24.0f));
    const auto image = picture();
    const int gapX = 30 + (int) (1068.0f * 425.0f / 999.0f); // the middle of the odd points

    expectColour (image, gapX, 28, c.areaInGap ? green : well, "area");
    expectColour (image, gapX, 50, well, "nothing below the target line");
    EXPECT_EQ (! test::nearColour (image.getPixelAt (gapX, 31), c.areaInGap ? green : well, 10), c.lineInGap) << "line";
    expectColour (image, gapX - 100, 28, green, "area before");
    expectColour (image, gapX + 100, 28, green, "area after");
    expectColour (image, gapX, 80, strip, "strip");
}

INSTANTIATE_TEST_SUITE_P (History, HistoryGaps,
                          ::testing::Values (GapCase { "GainNotANumber", nan, -24.0f, false, false },
                                             GapCase { "GainInfinite", inf, -24.0f, false, false },
                                             GapCase { "GainMinusInfinite", -inf, -24.0f, false, false },
                                             GapCase { "LevelNotANumber", 6.0f, nan, true, false },
                                             GapCase { "Ordinary", 6.0f, -24.0f, true, true }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace kestrovan
