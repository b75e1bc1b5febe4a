// What the rider display paints for given values, read back from its real painting: the mode
// label in its colour, and where the target marker, the range band and the gain bar stand.
#include "editor/displays/RiderDisplay.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/processor/ParameterIds.h"

#include "support/editor/ArtefactImage.h"
#include "support/editor/ControlTestSupport.h"
#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrovan
{
namespace
{
using namespace ParamIds;

// At 402 x 414 the meter is (63, 44, 46, 360) and the fader (189, 44, 150, 360) with its centre
// line at x 264: a level of L dB stands at y 404 - 6 (L + 60), a gain of G dB at y 224 - 15 G.
constexpr int width = 402, height = 414;
constexpr float meterX = 63.0f, faderX = 189.0f, faderCentreX = 264.0f;

float yForLevel (float db) { return 404.0f - 6.0f * (db + 60.0f); }
float yForGain (float db) { return 224.0f - 15.0f * db; }

// The rows that a span from top to bottom covers completely.
std::vector<int> fullRows (float top, float bottom)
{
    std::vector<int> rows;

    for (int y = (int) std::ceil (top); y + 1 <= (int) std::floor (bottom); ++y)
        rows.push_back (y);

    return rows;
}

// The rows from `from` up to `to` in column x whose pixel is `colour`.
std::vector<int> rowsOf (const juce::Image& image, float x, int from, int to, juce::Colour colour)
{
    std::vector<int> rows;

    for (int y = std::max (from, 0); y < std::min (to, image.getHeight()); ++y)
        if (test::nearColour (image.getPixelAt ((int) x, y), colour, 2))
            rows.push_back (y);

    return rows;
}

std::vector<int> joined (std::vector<int> a, const std::vector<int>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

struct PictureCase
{
    const char* name;
    bool manual;
    int autoMode;
    const char* label;
    int labelColour; // palette index, or -1 for alert red
    bool riderColour; // the fader in accent rider, else accent
    float targetDb, rangeMin, rangeMax, idleGain, gainDb;
};

void PrintTo (const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class RiderDisplayPicture : public test::ControlTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P (RiderDisplayPicture, ShowsTheModeAndTheValuesWhereTheyBelong)
{
    const auto& c = GetParam();
    setPlainValue (manualOn, c.manual ? 1.0f : 0.0f);
    setPlainValue (autoMode, (float) c.autoMode);
    setPlainValue (rangeMin, c.rangeMin);
    setPlainValue (rangeMax, c.rangeMax);
    setPlainValue (idleGain, c.idleGain);
    // Music follow has moved the target away from the parameter (-21 dB): the marker shows it.
    processor.rider.effectiveTargetDb = c.targetDb;
    processor.rider.appliedGainDb = c.gainDb;

    RiderDisplay display (processor);
    display.setBounds (0, 0, width, height);
    display.tick();

    const auto background = palette::colour (palette::background);
    const auto image = test::render (display, background);
    test::saveArtefact (image, juce::String ("rider display ") + c.name);

    const auto fader = palette::colour (c.riderColour ? palette::accentRider : palette::accent);
    const auto over = [&] (juce::Colour colour, int alpha) { return background.overlaidWith (colour.withAlpha ((juce::uint8) alpha)); };

    // The mode label, compared with its text set alone in its colour and font, centred above the
    // fader. Rows above 30 may hold the foot of the gain text; from x 297 on the fader's "+12".
    {
        juce::Image expected (juce::Image::ARGB, width, height, true);
        juce::Graphics g (expected);
        g.fillAll (background);
        g.setColour (c.labelColour < 0 ? palette::alertRed : palette::colour (c.labelColour));
        g.setFont (makeInterfaceFont (10.5f, true).withExtraKerningFactor (0.14f));
        g.drawText (tr (c.label), juce::Rectangle<float> (faderX, 28.0f, 150.0f, 14.0f), juce::Justification::centred, false);

        int differing = 0, inked = 0;

        for (int y = 30; y < 42; ++y)
            for (int x = (int) faderX; x < 297; ++x)
            {
                differing += test::nearColour (image.getPixelAt (x, y), expected.getPixelAt (x, y), 2) ? 0 : 1;
                inked += expected.getPixelAt (x, y) == background ? 0 : 1;
            }

        EXPECT_GT (inked, 40);
        EXPECT_EQ (differing, 0) << c.label;
    }

    // The target line, 3 px high, in a column left of the meter; the tip of its triangle beside it.
    const float yT = yForLevel (c.targetDb);
    const auto text = palette::colour (palette::text);
    EXPECT_EQ (rowsOf (image, meterX - 4.0f, 42, height, text), fullRows (yT - 1.5f, yT + 1.5f)) << "target line";
    EXPECT_EQ (rowsOf (image, meterX - 11.0f, 42, height, text), fullRows (yT - 2.25f, yT + 2.25f)) << "target triangle";

    // The range band: its two marks, 2 px high, in a column beside the band; its body inside them
    // and nothing of it outside.
    const float yMax = yForGain (c.rangeMax), yMin = yForGain (c.rangeMin);
    EXPECT_EQ (rowsOf (image, faderCentreX - 14.0f, 42, height, over (fader, 0xcc)),
               joined (fullRows (yMax - 1.0f, yMax + 1.0f), fullRows (yMin - 1.0f, yMin + 1.0f)))
        << "range marks";

    const auto band = over (fader, 0x24);
    const auto bandAt = [&] (float y) { return test::nearColour (image.getPixelAt ((int) (faderCentreX - 9.0f), (int) std::floor (y)), band, 2); };
    EXPECT_TRUE (bandAt (yMax + 4.0f)) << "band below its top";
    EXPECT_TRUE (bandAt (yMin - 4.0f)) << "band above its bottom";
    EXPECT_FALSE (bandAt (yMax - 4.0f)) << "band above its top";
    EXPECT_FALSE (bandAt (yMin + 4.0f)) << "band below its bottom";

    // The gain bar in the gain's colour from the 0 dB line towards the gain, under the cap whose
    // centre line stands at the gain.
    const float y0 = yForGain (0.0f), yG = yForGain (c.gainDb);
    const auto barColour = c.gainDb >= 0.0f ? palette::positiveGreen : palette::gainAmber;
    EXPECT_EQ (rowsOf (image, faderCentreX - 1.0f, (int) y0 - 10, (int) y0 + 10, barColour),
               c.gainDb >= 0.0f ? fullRows (y0 - 10.0f, y0) : fullRows (y0, y0 + 10.0f))
        << "gain bar at 0 dB";
    EXPECT_TRUE (test::nearColour (image.getPixelAt ((int) faderCentreX - 1, (int) (y0 + (yG - y0) * 0.3f)), barColour, 2))
        << "gain bar towards the gain";
    EXPECT_EQ (rowsOf (image, faderCentreX - 24.0f, (int) yG - 8, (int) yG + 8, fader), fullRows (yG - 1.5f, yG + 1.5f))
        << "cap's centre line";
}

// The label's colour, the fader's colour, and values that put the marker, the band, the bar and
// the cap on whole and half pixels, each apart from the others.
INSTANTIATE_TEST_SUITE_P (
    Modes, RiderDisplayPicture,
    ::testing::Values (
        PictureCase { "Auto", false, 0, "AUTO", palette::accent, false, -12.0f, -6.0f, 6.0f, -3.0f, 4.0f },
        PictureCase { "Write", false, 1, "WRITE", -1, false, -30.0f, -9.0f, 3.0f, 2.0f, -5.0f },
        PictureCase { "Read", false, 2, "READ", palette::accentRider, true, -3.0f, -12.0f, 4.5f, 3.0f, -9.0f },
        PictureCase { "ManualOverWrite", true, 1, "MANUAL", palette::accentRider, true, -40.0f, -2.0f, 10.0f, -1.5f, 6.5f }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace kestrovan
