// The readout's three cells for the rider's display values: texts and colours as a table, and
// the picture drawing them in those colours.
#include "editor/displays/RiderReadout.h"
#include "editor/look/Skins.h"
#include "engine/rider/RiderEngine.h"

#include "support/editor/EditorTestSupport.h"
#include "support/editor/RepaintSteps.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
// The rider's three values as input, the texts the cells should show for them, and whether the
// gain cell should be green (positiveGreen) rather than amber (gainAmber).
struct ReadoutCase
{
    const char* name;
    float levelDb, targetDb, gainDb;
    const char* level;
    const char* target;
    const char* gain;
    bool gainGreen;
};

class RiderReadoutCells : public ::testing::TestWithParam<ReadoutCase>
{
};

TEST_P (RiderReadoutCells, ShowTheRidersValues)
{
    const auto& c = GetParam();
    RiderEngine rider;
    rider.vocalLevelDb = c.levelDb;
    rider.effectiveTargetDb = c.targetDb;
    rider.appliedGainDb = c.gainDb;
    RiderReadout readout (rider);
    readout.setBounds (0, 0, 312, 76);
    // The readout reads its values from the engine it was given, so the fields set above are what
    // these cells reflect; cells come in the order input, target, gain.
    const auto cells = readout.makeCells();

    EXPECT_EQ (cells[0].caption + cells[1].caption + cells[2].caption, "INPUTTARGETGAIN");
    EXPECT_EQ (cells[0].value, c.level);
    EXPECT_EQ (cells[1].value, c.target);
    EXPECT_EQ (cells[2].value, c.gain);
    EXPECT_EQ (cells[0].colour, palette::colour (palette::text));
    EXPECT_EQ (cells[1].colour, palette::colour (palette::accent));
    // The colour follows the raw gain, not its rounded text: -0.04 dB prints "0.0" yet stays
    // amber, while exactly 0.0 dB is green.
    const auto gainColour = c.gainGreen ? palette::positiveGreen : palette::gainAmber;
    EXPECT_EQ (cells[2].colour, gainColour);

    // Each value is drawn in its colour inside its cell, below the caption: the cells are 104
    // wide, their values from y 28 to 64.
    const auto image = test::render (readout, palette::colour (palette::background));

    for (size_t i = 0; i < 3; ++i)
    {
        // Cell i spans x from i * 104 over 104 px and y 28 to 63; for i = 2 that is x 208 to 311,
        // the last column of the 312-wide readout.
        const auto value = image.getClippedImage ({ (int) i * 104, 28, 104, 36 });
        // More than 3 pixels within a tolerance of 4 of the cell's colour count as its value being
        // drawn there.
        EXPECT_GT (test::countPixels (value, [&] (juce::Colour p) { return test::nearColour (p, cells[i].colour, 4); }), 3)
            << cells[i].caption;
    }
}

// At -119 dB the input shows "--", at -118.96 dB "-119.0"; -0.04 dB rounds to "0.0", never "-0.0".
INSTANTIATE_TEST_SUITE_P (
    Readout, RiderReadoutCells,
    ::testing::Values (ReadoutCase { "NoVocal", -119.0f, -21.0f, -0.04f, "--", "-21.0", "0.0", false },
                       ReadoutCase { "JustAboveNoVocal", -118.96f, -20.96f, 3.04f, "-119.0", "-21.0", "+3.0", true },
                       ReadoutCase { "ZeroGainIsGreen", -30.26f, -18.44f, 0.0f, "-30.3", "-18.4", "0.0", true },
                       ReadoutCase { "GainTaken", -5.0f, 0.0f, -6.0f, "-5.0", "0.0", "-6.0", false },
                       ReadoutCase { "NeverMinusZero", -0.04f, -0.04f, 0.06f, "0.0", "0.0", "+0.1", true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (RiderReadout, ATickRepaintsOnlyWhenAValueMovesToAnotherTenth)
{
    RiderEngine rider;
    RiderReadout readout (rider);
    readout.setBounds (0, 0, 312, 76);
    // The first tick takes the starting values, so each step below is compared against them.
    readout.tick();

    // 0.04 dB still rounds to the same tenth as 0, so no repaint; 0.06 dB rounds to 0.1, so one
    // repaint.
    test::expectRepaints (readout, readout, {
        { "nothing", [] {}, false },
        { "gain within its tenth", [&] { rider.appliedGainDb = 0.04f; }, false },
        { "gain to the next tenth", [&] { rider.appliedGainDb = 0.06f; }, true },
        { "level within its tenth", [&] { rider.vocalLevelDb = -119.96f; }, false },
        { "level", [&] { rider.vocalLevelDb = -40.0f; }, true },
        { "target", [&] { rider.effectiveTargetDb = -20.9f; }, true },
    });
}
} // namespace
} // namespace kestrovan
