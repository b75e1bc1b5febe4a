// The activity LED rendered at its levels, and the repaints its level changes cause.
#include "editor/controls/ActivityLed.h"
#include "editor/look/Skins.h"

#include "support/editor/EditorTestSupport.h"
#include "support/editor/RepaintCounter.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace kestrovan
{
namespace
{
const juce::Colour lampColour { 0xff40e080 };

// An LED 60 x 20: the lamp is centred at (6, 10), the glow reaches 6.5 around it and the
// caption starts at x = 13.
juce::Image renderLed (float level, const juce::String& label = {})
{
    ActivityLed led (label, lampColour);
    led.setBounds (0, 0, 60, 20);
    led.setLevel (level);
    return test::render (led, palette::colour (palette::background));
}

// The background with the lamp colour at each alpha laid over it in turn.
juce::Colour over (std::initializer_list<int> alphas)
{
    auto colour = palette::colour (palette::background);

    for (auto alpha : alphas)
        colour = colour.overlaidWith (lampColour.withAlpha ((juce::uint8) alpha));

    return colour;
}

struct LevelCase
{
    float level;
    int lampAlpha;
    int glowAlpha;
};

class ActivityLedLevels : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P (ActivityLedLevels, LampAndGlowFollowTheLevel)
{
    const auto [level, lampAlpha, glowAlpha] = GetParam();
    const auto image = renderLed (level);

    // The lamp's centre, and a point of the glow ring outside the lamp (5 from the centre).
    EXPECT_TRUE (test::nearColour (image.getPixelAt (6, 10), over ({ glowAlpha, lampAlpha }), 3))
        << image.getPixelAt (6, 10).toDisplayString (true);
    EXPECT_TRUE (test::nearColour (image.getPixelAt (6, 5), over ({ glowAlpha }), 3))
        << image.getPixelAt (6, 5).toDisplayString (true);

    // Nothing reaches beyond the glow.
    EXPECT_EQ (test::countPixelsUnlike (image.getClippedImage ({ 0, 0, 60, 3 }), palette::colour (palette::background), 0), 0);
}

// Alphas: lamp 0.18 + 0.82 x level, glow 0.35 x level above a level of 0.02, each x 255 rounded.
INSTANTIATE_TEST_SUITE_P (Levels, ActivityLedLevels,
                          ::testing::Values (LevelCase { 0.0f, 46, 0 }, LevelCase { 0.02f, 50, 0 },
                                             LevelCase { 0.5f, 150, 45 }, LevelCase { 1.0f, 255, 89 },
                                             LevelCase { 1.5f, 255, 134 }));

TEST (ActivityLed, LevelChangesOfAHundredthOrLessDoNotRepaint)
{
    ActivityLed led ("IN", lampColour);
    led.setBounds (0, 0, 60, 20);
    auto& repaints = test::RepaintCounter::attachTo (led);

    led.setLevel (0.5f);
    EXPECT_EQ (repaints.count(), 1);

    led.setLevel (0.505f);
    led.setLevel (0.495f);
    EXPECT_EQ (repaints.count(), 1);

    led.setLevel (0.52f);
    EXPECT_EQ (repaints.count(), 2);

    // Each step is measured from the last level drawn, so a slow drift still shows: of five steps
    // of 0.009 the second and the fourth repaint.
    for (int i = 1; i <= 5; ++i)
        led.setLevel (0.52f + 0.009f * (float) i);

    EXPECT_EQ (repaints.count(), 4);
}

TEST (ActivityLed, IgnoredStepsLeaveTheLastLevelShown)
{
    ActivityLed led ({}, lampColour);
    led.setBounds (0, 0, 60, 20);
    led.setLevel (0.5f);
    led.setLevel (0.505f);

    EXPECT_TRUE (test::sameImage (test::render (led, palette::colour (palette::background)), renderLed (0.5f)));
}

TEST (ActivityLed, CaptionIsDrawnRightOfTheLampInTheDimTextColour)
{
    const auto background = palette::colour (palette::background);
    const auto image = renderLed (0.0f, "OUT");
    const auto caption = image.getClippedImage ({ 13, 0, 47, 20 });

    EXPECT_GT (test::countPixelsUnlike (caption, background), 30);
    EXPECT_GT (test::countPixels (caption, [] (juce::Colour c)
                                  { return test::nearColour (c, palette::colour (palette::textDim), 24); }),
               0);

    // Between the lamp (which ends at x = 9.5) and the caption nothing is drawn.
    EXPECT_EQ (test::countPixelsUnlike (image.getClippedImage ({ 10, 0, 3, 20 }), background, 0), 0);
    EXPECT_FALSE (test::sameImage (image, renderLed (0.0f, "IN")));
}
} // namespace
} // namespace kestrovan
