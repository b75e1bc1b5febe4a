// The header bar on the real processor, in a real window, driven by real mouse events.
#include "editor/bars/HeaderBar.h"
#include "editor/controls/ActivityLed.h"
#include "editor/controls/Logo.h"
#include "editor/look/Skins.h"

#include "BarsTestRig.h"

#include <functional>

namespace kestrovan
{
namespace
{
using R = juce::Rectangle<int>;

// The bypass button's accessible title. While bypass is off, its tooltip is the same text, as the
// last check of the bypass test shows.
const juce::String bypassName = "Bypass: compare with the original sound";
// The heart is found by this title both before and after the preset becomes a favourite, because
// its title stays the same while its tooltip changes to the removal text.
const juce::String favouriteName = "Add this preset to your favourites";

class HeaderBarTest : public test::HeaderBarRig
{
protected:
    // A cast to a reference throws std::bad_cast when the part is not a juce::TextButton, so a
    // part of the wrong type fails the test instead of returning some other text.
    juce::TextButton& textButton (const juce::String& text) { return dynamic_cast<juce::TextButton&> (part (text)); }

    // Returns the `which`-th ActivityLed among the bar's children, counted in child order. The
    // level test draws number 0 as IN and number 1 as OUT.
    juce::Component& led (int which)
    {
        int found = 0;

        // `found++ == which` compares before it counts up. With `which` 1, the first LED gives 0
        // == 1, which is false, and the second gives 1 == 1, which is true.
        for (auto* c : bar->getChildren())
            if (dynamic_cast<ActivityLed*> (c) != nullptr && found++ == which)
                return *c;

        // The failure is recorded but the test goes on, so the bar itself is returned to keep the
        // reference valid. Its bounds then fail the checks that follow.
        ADD_FAILURE() << "no LED " << which;
        return *bar;
    }
};

TEST_F (HeaderBarTest, PartsLieAtTheirPlacesOnTheCanvasBarAndThePillIsPaintedBehindThePresetField)
{
    openBar();
    struct Part { const char* name; R bounds; };

    // Each part is found by its accessible title or its button text. The name goes into the
    // failure message, so any part that has moved is named.
    for (const auto& p : { Part { "Show or hide the preset panel", R (12, 12, 36, 36) },
                           Part { "Previous preset", R (330, 12, 40, 36) },
                           Part { "Preset", R (370, 12, 438, 36) },
                           Part { "Add this preset to your favourites", R (812, 18, 22, 24) },
                           Part { "Next preset", R (838, 12, 36, 36) },
                           Part { "Save the current settings as a user preset", R (879, 15, 30, 30) },
                           Part { "A", R (924, 14, 34, 32) },
                           Part { "A > B", R (962, 14, 52, 32) },
                           Part { "Reset the settings to the Init preset. Output stays as it is", R (1022, 12, 36, 36) },
                           Part { "Undo", R (1066, 12, 36, 36) },
                           Part { "Redo", R (1110, 12, 36, 36) },
                           Part { "Settings", R (1256, 12, 36, 36) },
                           Part { "User guide", R (1300, 12, 36, 36) },
                           Part { "Bypass: compare with the original sound", R (1344, 12, 36, 36) } })
        EXPECT_EQ (part (p.name).getBounds(), p.bounds) << p.name;

    // The logo and the LEDs are found by their type instead of by text.
    EXPECT_EQ (test::findChild<Logo> (*bar)->getBounds(), R (62, 6, 252, 48));
    EXPECT_EQ (led (0).getBounds(), R (1158, 12, 36, 36));
    // The output LED starts where the input LED ends (1158 + 36 = 1194) and is 10 pixels wider.
    EXPECT_EQ (led (1).getBounds(), R (1194, 12, 46, 36));

    // The pill (330.5, 12.5, 583, 35) in the skin's sheen; the editor's background shows around it.
    const auto image = test::render (*bar, juce::Colours::black);
    // The sheen is laid over black, the same background the bar is rendered on, so the expected
    // pixel is blended by the sheen's alpha just as the painted pill is.
    const auto sheen = juce::Colours::black.overlaidWith (palette::colour (palette::sheen));
    // x 334 and 910 lie inside the pill, which runs from 330.5 to 913.5 (330.5 + 583), and get a
    // tolerance of 2 for blending. x 326 and 918 lie just outside it and must be exactly black.
    EXPECT_TRUE (test::nearColour (image.getPixelAt (334, 30), sheen, 2));
    EXPECT_TRUE (test::nearColour (image.getPixelAt (910, 30), sheen, 2));
    EXPECT_TRUE (test::nearColour (image.getPixelAt (326, 30), juce::Colours::black, 0));
    EXPECT_TRUE (test::nearColour (image.getPixelAt (918, 30), juce::Colours::black, 0));
}

TEST_F (HeaderBarTest, NameAndModifiedMarkerFollowThePresetManager)
{
    openBar();
    // Pop Lead must exist and must not be the first entry, so loading it really changes the name
    // away from Init.
    const auto popLead = indexOf ("Pop Lead");
    ASSERT_GT (popLead, 0);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* text;
        bool modified;
    };

    // The steps share one preset manager, and each starts from the state the step before it left.
    // Restoring a captured modified state keeps the marker, and a change to bypass alone does not
    // mark the preset as modified.
    const std::vector<Step> steps {
        { "at start", [] {}, "Init", false },
        { "load", [&] { presets().loadPreset (popLead); }, "Pop Lead", false },
        { "change a parameter", [&] { setTarget (-30.0f); }, "Pop Lead  *", true },
        { "restore a modified state", [&] { presets().restoreState (*presets().createState()); }, "Pop Lead  *", true },
        { "reload", [&] { presets().loadPreset (popLead); }, "Pop Lead", false },
        { "change, then save", [&] { setTarget (-29.0f); presets().saveUserPreset ("Pop Lead Mine"); }, "Pop Lead Mine", false },
        { "bypass changes nothing", [&] { test::setParameter (*processor, "bypass", 1.0f); }, "Pop Lead Mine", false },
    };

    for (const auto& step : steps)
    {
        step.act();
        // The bar is ticked after each act so that it takes in the change before its text and
        // tooltip are read.
        bar->tick();
        // The modified marker is two spaces and an asterisk after the name, as in "Pop Lead  *".
        EXPECT_EQ (textButton ("Preset").getButtonText(), step.text) << step.what;
        EXPECT_EQ (textButton ("Preset").getTooltip(),
                   step.modified ? "Preset modified - click to browse or save" : "Browse presets")
            << step.what;
    }
}

TEST_F (HeaderBarTest, PreviousAndNextWrapAroundTheWholeList)
{
    // The two user presets are written before openBar so that they are listed. The assertion below
    // shows that Beta ends the list, so wrapping from the last entry starts from a user preset.
    writeUserPreset ("Alpha.kvpreset", "Alpha", -20.0f);
    writeUserPreset ("Beta.kvpreset", "Beta", -22.0f);
    openBar();
    const auto last = presets().getNumPresets() - 1;
    ASSERT_EQ (presets().getPresetName (last), juce::String ("Beta"));

    struct Case { int from; const char* button; int to; };

    // Previous from 0 gives the last entry, and Next from the last entry gives 0. From a state
    // with no current preset, Previous gives the last entry and Next gives 1.
    for (const auto& c : { Case { 0, "Next preset", 1 }, Case { 0, "Previous preset", last },
                           Case { last, "Next preset", 0 }, Case { 1, "Previous preset", 0 },
                           Case { 5, "Next preset", 6 }, Case { -1, "Previous preset", last },
                           Case { -1, "Next preset", 1 } })
    {
        // A negative `from` stands for a state with no current preset, made with setCurrentPreset
        // instead of by loading a preset.
        if (c.from >= 0)
            presets().loadPreset (c.from);
        else
            presets().setCurrentPreset (-1, "Custom");

        click (c.button);
        EXPECT_EQ (presets().getCurrentIndex(), c.to) << c.button << " from " << c.from;
    }
}

TEST_F (HeaderBarTest, CompareTextsSwapAndCopyFillsTheOtherSide)
{
    openBar();
    setTarget (-30.0f);
    click ("A > B"); // B now holds -30
    // Side A now holds -10 and side B holds -30, so each switch shows in target().
    setTarget (-10.0f);

    struct Step { int side; const char* compareText; const char* copyText; float target; };

    // Each click on the compare button switches the side. The compare text then names the side
    // shown, and the copy text names the copy from that side to the other. part() still finds both
    // buttons by "A" and "A > B" after their texts change.
    for (const auto& step : { Step { 1, "B", "B > A", -30.0f }, Step { 0, "A", "A > B", -10.0f },
                              Step { 1, "B", "B > A", -30.0f } })
    {
        click ("A");
        bar->tick();
        EXPECT_EQ (presets().getCompareSide(), step.side);
        EXPECT_EQ (textButton ("A").getButtonText(), step.compareText);
        EXPECT_EQ (textButton ("A > B").getButtonText(), step.copyText);
        EXPECT_FLOAT_EQ (target(), step.target);
    }
}

TEST_F (HeaderBarTest, UndoAndRedoAreEnabledOnlyWhenThereIsSomethingToUndoOrRedo)
{
    openBar();
    // Only the parameter values are kept, in order, so two states compare equal whenever every
    // value matches, whatever the preset name is.
    const auto settingsNow = [this] {
        std::vector<float> values;
        for (const auto& v : presets().captureValues())
            values.push_back (v.value);
        return values;
    };
    const auto init = settingsNow();

    struct Step { const char* what; const char* click; bool undo, redo; bool atInit; };

    // A reset to Init adds an undo step: after it, Undo stays enabled and Redo stays disabled.
    // Undoing the reset brings back the loaded preset, so the settings are no longer at Init.
    for (const auto& step : { Step { "nothing done", nullptr, false, false, true },
                              Step { "a preset loaded", "Next preset", true, false, false },
                              Step { "undone", "Undo", false, true, true },
                              Step { "redone", "Redo", true, false, false },
                              Step { "reset to Init", "Reset the settings to the Init preset. Output stays as it is", true,
                                     false, true },
                              Step { "undone again", "Undo", true, true, false } })
    {
        // The first step clicks nothing, so it checks the state straight after openBar.
        if (step.click != nullptr)
            click (step.click);

        bar->tick();
        EXPECT_EQ (part ("Undo").isEnabled(), step.undo) << step.what;
        EXPECT_EQ (part ("Redo").isEnabled(), step.redo) << step.what;
        EXPECT_EQ (settingsNow() == init, step.atInit) << step.what;
    }
}

TEST_F (HeaderBarTest, LedsShowTheLouderChannelFromMinus60ToMinus12Dbfs)
{
    openBar();
    struct Case { float in0, in1, out0, out1; float inLevel, outLevel; };
    const auto dbfs = [] (float db) { return juce::Decibels::decibelsToGain (db); };

    // Levels run in a straight line from -60 dBFS (0) to -12 dBFS (1) over the louder channel. -36
    // gives (60 - 36) / 48 = 0.5, -24 gives 0.75 and -48 gives 0.25. A peak of 1.0 stays at 1,
    // while 1e-6 and -70 dB give 0.
    for (const auto& c : { Case { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
                           Case { dbfs (-36.0f), 0.0f, 0.0f, dbfs (-12.0f), 0.5f, 1.0f },
                           Case { dbfs (-60.0f), dbfs (-24.0f), 1.0e-6f, 1.0f, 0.75f, 1.0f },
                           Case { 1.0e-6f, dbfs (-60.0f), dbfs (-48.0f), dbfs (-70.0f), 0.0f, 0.25f } })
    {
        // The peaks are written straight into the processor's meters without running audio, and
        // the tick that follows lets the bar take them in.
        processor->meters.inputPeak[0] = c.in0;
        processor->meters.inputPeak[1] = c.in1;
        processor->meters.outputPeak[0] = c.out0;
        processor->meters.outputPeak[1] = c.out1;
        bar->tick();

        for (const auto& [which, label, colour, level] :
             { std::tuple { 0, "IN", palette::accentMusic, c.inLevel }, std::tuple { 1, "OUT", palette::accentProtection, c.outLevel } })
        {
            // The expected picture is a new LED with the same label, colour, size and level, so
            // the pixels are compared with the LED's own drawing.
            ActivityLed expected (label, palette::colour (colour));
            expected.setSize (led (which).getWidth(), led (which).getHeight());
            expected.setLevel (level);
            EXPECT_TRUE (test::sameImage (test::render (led (which), juce::Colours::black),
                                          test::render (expected, juce::Colours::black)))
                << label << " should be at " << level;
        }
    }
}

TEST_F (HeaderBarTest, BypassSetByTheHostTurnsTheButtonRedOnTheNextTick)
{
    openBar();
    auto& bypass = dynamic_cast<IconButton&> (part (bypassName));
    // Counts strongly red pixels (red above 180, green below 110, blue below 130) in the button
    // drawn on black.
    const auto redPixels = [&bypass] {
        return test::countPixels (test::render (bypass, juce::Colours::black),
                                  [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() < 110 && c.getBlue() < 130; });
    };

    EXPECT_EQ (redPixels(), 0);
    // The button draws something while bypass is off, so no red pixels does not just mean an empty
    // picture.
    EXPECT_GT (test::countPixelsUnlike (test::render (bypass, juce::Colours::black), juce::Colours::black), 0);

    test::setParameter (*processor, "bypass", 1.0f);
    // The toggle state follows the parameter at once, but the red drawing waits for the tick.
    EXPECT_TRUE (bypass.getToggleState());
    EXPECT_EQ (redPixels(), 0); // not before the tick
    bar->tick();
    // More than 20 red pixels shows that the red look is drawn, not a stray pixel.
    EXPECT_GT (redPixels(), 20);
    EXPECT_EQ (bypass.getTooltip(), "Bypass is on: nothing is processed. Click to turn the processing back on.");

    // A real click turns the parameter back off, and the next tick brings back the plain look and
    // tooltip.
    click (bypassName);
    EXPECT_EQ (test::getParameter (*processor, "bypass"), 0.0f);
    bar->tick();
    EXPECT_EQ (redPixels(), 0);
    EXPECT_EQ (bypass.getTooltip(), bypassName);
}

TEST_F (HeaderBarTest, FavouriteTogglesThePlainNameAndItsTooltipSaysWhatAClickWillDo)
{
    openBar();
    presets().loadPreset (indexOf ("Pop Lead"));
    setTarget (-31.0f); // modified: the marker is not part of the name

    struct Step { bool favourite; const char* tooltip; };

    for (const auto& step : { Step { false, "Add this preset to your favourites" },
                              Step { true, "Remove this preset from your favourites" },
                              Step { false, "Add this preset to your favourites" } })
    {
        // A click is made only when the stored state differs from the wanted one, so the first
        // step clicks nothing.
        if (step.favourite != settings->isFavourite ("Pop Lead"))
            click (favouriteName);

        bar->tick();
        EXPECT_EQ (settings->isFavourite ("Pop Lead"), step.favourite);
        // Exactly one favourite while it is on: the plain name, stored once.
        EXPECT_EQ (settings->getFavourites().size(), step.favourite ? 1 : 0);
        EXPECT_EQ (dynamic_cast<IconButton&> (part (favouriteName)).getTooltip(), step.tooltip);
    }
}

TEST_F (HeaderBarTest, ClickedButtonsLeaveTheFocusSoReturnDoesNotRepeatThem)
{
    openBar();

    // `state` reads a value that a repeated press of the button would change.
    struct Case { const char* button; std::function<int()> state; };

    for (const auto& c : { Case { "A", [&] { return presets().getCompareSide(); } },
                           Case { "Next preset", [&] { return presets().getCurrentIndex(); } },
                           Case { "Reset the settings to the Init preset. Output stays as it is",
                                  [&] { return presets().getCurrentIndex(); } } })
    {
        click (c.button);
        const auto afterClick = c.state();
        EXPECT_FALSE (part (c.button).hasKeyboardFocus (false)) << c.button;

        // Loading preset 3 moves away from the state the click left, so a reset or a step done
        // again by Return would change the value read.
        presets().loadPreset (3); // so that a repeated reset would show
        const auto before = c.state();
        // Return goes to the window's peer as a real key press. Since no button keeps the focus,
        // nothing should be pressed.
        bar->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        // Pending messages are run so that anything the key press starts takes effect before the
        // value is compared.
        test::runPendingMessages();
        EXPECT_EQ (c.state(), before) << c.button << " clicked again by Return (after the click: " << afterClick << ")";
    }
}
TEST_F (HeaderBarTest, PanelSettingsAndGuideButtonsCallTheirCallbacksWhenSet)
{
    openBar();
    juce::Component* settingsAnchor = nullptr;
    int panelToggles = 0, guidesShown = 0;

    // `set` installs all three callbacks before that click. `panel` and `guide` are running totals
    // over all the cases.
    struct Case { const char* button; bool set; int panel, guide; bool anchored; };

    // The first three clicks come before any callback is set and must change nothing. After that,
    // each click raises only its own counter, and Settings passes its own button as the anchor.
    for (const auto& c : { Case { "Show or hide the preset panel", false, 0, 0, false },
                           Case { "Settings", false, 0, 0, false },
                           Case { "User guide", false, 0, 0, false },
                           Case { "Show or hide the preset panel", true, 1, 0, false },
                           Case { "Settings", true, 1, 0, true },
                           Case { "User guide", true, 1, 1, true } })
    {
        if (c.set)
        {
            bar->onShowSettings = [&] (juce::Component* anchor) { settingsAnchor = anchor; };
            bar->onTogglePresetPanel = [&] { ++panelToggles; };
            bar->onShowUserGuide = [&] { ++guidesShown; };
        }

        click (c.button);
        EXPECT_EQ (panelToggles, c.panel) << c.button;
        EXPECT_EQ (guidesShown, c.guide) << c.button;
        EXPECT_EQ (settingsAnchor, c.anchored ? &part ("Settings") : nullptr) << c.button;
    }
}
} // namespace
} // namespace kestrovan
