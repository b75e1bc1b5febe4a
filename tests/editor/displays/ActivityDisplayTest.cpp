// The activity lamps driven by the rider's display values: which lamp each state lights, the
// music row's text, the picture, and when a tick repaints.
#include "editor/displays/ActivityDisplay.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/rider/RiderEngine.h"

#include "support/editor/EditorFixture.h"
#include "support/editor/EditorTestSupport.h"
#include "support/editor/RepaintSteps.h"

#include <gtest/gtest.h>


namespace kestrovan
{
namespace
{
// One table row gives the rider's state, the expected lit flag of each lamp in the order noted
// below, and the music row's text.
struct LampCase
{
    const char* name;
    GateState gate;
    Protection protection;
    // The Music lamp lights from 0.1 dB either way. At -0.099 the text already reads -0.1 dB but
    // the lamp stays dark, so the lamp test is not the rounded text.
    float musicOffsetDb;
    std::array<bool, 6> lit; // Vocal, Hold, Idle, Breath, Sibilance, Music
    const char* musicText;
};

class ActivityLamps : public ::testing::TestWithParam<LampCase>
{
};

// At the layout's 312 x 76 the lamps are centred at x 22 (left) and 164 (right), on the rows
// centred at y 19.3, 38 and 56.7.
TEST_P (ActivityLamps, LightForTheRidersState)
{
    const auto& c = GetParam();
    RiderEngine rider;
    rider.gateState = c.gate;
    rider.protectionState = c.protection;
    rider.musicOffsetDb = c.musicOffsetDb;

    ActivityDisplay display (rider);
    display.setBounds (0, 0, 312, 76);
    const auto lamps = display.makeLamps();
    const auto background = palette::colour (palette::background);
    // An unlit lamp is drawn over the well, which is itself the well colour laid over the
    // background.
    const auto well = background.overlaidWith (palette::colour (palette::well));
    const auto image = test::render (display, background);

    const std::array<juce::Colour, 6> colours { palette::colour (palette::accent), palette::colour (palette::accentRider),
                                                palette::colour (palette::inactive),
                                                palette::colour (palette::accentProtection),
                                                palette::colour (palette::accentProtection),
                                                palette::colour (palette::accentMusic) };
    // These are the rows centred at 19.3, 38 and 56.7, rounded to whole pixels.
    const int centresY[] = { 19, 38, 57 };

    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (lamps[i].lit, c.lit[i]) << lamps[i].text;
        // A lit lamp shows its colour in full. A dark one shows the same colour at alpha 0x29 over
        // the well.
        const auto expected = c.lit[i] ? colours[i] : well.overlaidWith (colours[i].withAlpha ((juce::uint8) 0x29));
        // Lamps 0 to 2 sit in the left column and 3 to 5 in the right, and i % 3 picks the row.
        // For example, Sibilance (i 4) is sampled at (164, 38).
        const auto pixel = image.getPixelAt (i < 3 ? 22 : 164, centresY[i % 3]);
        EXPECT_TRUE (test::nearColour (pixel, expected, 3)) << lamps[i].text << ": " << pixel.toDisplayString (true);
    }

    EXPECT_EQ (lamps[5].text, c.musicText);
    // The first five captions never change with the state; only the music row carries a number.
    EXPECT_EQ (lamps[0].text + lamps[1].text + lamps[2].text + lamps[3].text + lamps[4].text, "VocalHoldIdleBreathSibilance");
}

// These short names keep each row of the table readable as six flags.
constexpr bool on = true, off = false;

// Each instance is named from its case's name field, so a failure names the row.
INSTANTIATE_TEST_SUITE_P (
    Activity, ActivityLamps,
    ::testing::Values (
        LampCase { "IdleAlone", GateState::idle, Protection::none, 0.0f, { off, off, on, off, off, off }, "Music 0.0 dB" },
        LampCase { "Vocal", GateState::active, Protection::none, 0.0f, { on, off, off, off, off, off }, "Music 0.0 dB" },
        LampCase { "HoldWithBreath", GateState::hold, Protection::breath, 0.0f, { off, on, off, on, off, off }, "Music 0.0 dB" },
        LampCase { "Sibilance", GateState::active, Protection::sibilance, 0.0f, { on, off, off, off, on, off }, "Music 0.0 dB" },
        LampCase { "MusicBelowATenth", GateState::idle, Protection::none, 0.04f, { off, off, on, off, off, off }, "Music 0.0 dB" },
        LampCase { "MusicJustUnderATenth", GateState::idle, Protection::none, -0.099f, { off, off, on, off, off, off }, "Music -0.1 dB" },
        LampCase { "MusicAtATenth", GateState::idle, Protection::none, 0.1f, { off, off, on, off, off, on }, "Music +0.1 dB" },
        LampCase { "MusicUp", GateState::active, Protection::none, 1.5f, { on, off, off, off, off, on }, "Music +1.5 dB" },
        LampCase { "MusicDown", GateState::active, Protection::none, -2.26f, { on, off, off, off, off, on }, "Music -2.3 dB" }),
    [] (const auto& info) { return std::string (info.param.name); });

class ActivityDisplayTest : public test::EditorTest
{
};

TEST_F (ActivityDisplayTest, TheTextsFollowTheLanguage)
{
    RiderEngine rider;
    rider.musicOffsetDb = 1.5f;
    ActivityDisplay display (rider);
    // The language is switched before makeLamps runs, so the texts are built in Spanish.
    setCurrentLanguage ("es");
    const auto lamps = display.makeLamps();

    EXPECT_EQ (lamps[0].text, tr ("Vocal"));
    // This check proves the translation really differs, otherwise the line above would pass on
    // untranslated text.
    EXPECT_NE (lamps[0].text, "Vocal");
    // Only the word is translated; the signed offset and the unit keep the same form.
    EXPECT_EQ (lamps[5].text, tr ("Music") + " +1.5 dB");
}

TEST (ActivityDisplay, ATickRepaintsOnlyWhenALampOrTheOffsetInTenthsChanges)
{
    RiderEngine rider;
    ActivityDisplay display (rider);
    display.setBounds (0, 0, 312, 76);

    // Each step expects a repaint or none. An offset of 0.04 still reads 0.0 and is not redrawn,
    // 0.06 reaches 0.1 and is, and 0.14 stays at 0.1 and is not. A change of gate or protection
    // always redraws, and nothing changed means no repaint.
    test::expectRepaints (display, display, {
        { "nothing", [] {}, false },
        { "offset within the tenth", [&] { rider.musicOffsetDb = 0.04f; }, false },
        { "offset to the next tenth", [&] { rider.musicOffsetDb = 0.06f; }, true },
        { "offset within that tenth", [&] { rider.musicOffsetDb = 0.14f; }, false },
        { "gate", [&] { rider.gateState = GateState::active; }, true },
        { "protection", [&] { rider.protectionState = Protection::breath; }, true },
        { "same again", [] {}, false },
    });
}
} // namespace
} // namespace kestrovan
