// The rider display on the real processor, driven by real mouse events: where a press lands and
// what it sets, manual mode while the fader is held, the double-click, the host gestures and
// undo steps of a drag, an editor closed during a drag, and when a tick repaints.
#include "editor/displays/RiderDisplay.h"
#include "engine/processor/ParameterIds.h"

#include "support/editor/ControlTestSupport.h"
#include "support/editor/RepaintSteps.h"
#include "support/editor/UiDriver.h"

#include <gtest/gtest.h>


namespace kestrovan
{
namespace
{
using namespace ParamIds;

// The display at its size in the plug-in's layout, 402 x 414: the meter is (63, 44, 46, 360), the
// fader (189, 44, 150, 360) with its centre line at y 224; the target zone reaches 16 px beside
// the meter and 6 px above and below it, the fader zone 16 px above and below the fader (of which
// the 10 px below lie inside the display).
class RiderDisplayTest : public test::ControlTest
{
protected:
    RiderDisplayTest()
    {
        content.setBounds (0, 0, 402, 414);
        display = std::make_unique<RiderDisplay> (processor);
        content.addAndMakeVisible (*display);
        display->setBounds (content.getLocalBounds());
        mouse = std::make_unique<test::MouseDriver> (content);
    }

    ~RiderDisplayTest() override
    {
        mouse.reset();
        display.reset();
    }

    // The host saw `gestures` complete gestures holding every change, and one undo step brings
    // "riderGain" and "target" back to their defaults and "manualOn" to `manualBefore`.
    void expectGesturesAndOneUndoStep (int gestures, bool manualBefore)
    {
        EXPECT_EQ (host->gestureBegins, gestures);
        EXPECT_EQ (host->gestureEnds, gestures);
        EXPECT_EQ (host->openGestures, 0);
        EXPECT_EQ (host->changesOutsideGesture, 0);

        ASSERT_TRUE (undo());
        EXPECT_FLOAT_EQ (plainValue (riderGain), 0.0f);
        EXPECT_FLOAT_EQ (plainValue (target), -21.0f);
        EXPECT_FLOAT_EQ (plainValue (manualOn), manualBefore ? 1.0f : 0.0f);
        EXPECT_FALSE (undo());
    }

    juce::Component content;
    std::unique_ptr<RiderDisplay> display;
    std::unique_ptr<test::MouseDriver> mouse;
};

TEST_F (RiderDisplayTest, TheLayoutCentresTheContent)
{
    EXPECT_EQ (display->getMeterArea(), juce::Rectangle<float> (63.0f, 44.0f, 46.0f, 360.0f));
    EXPECT_EQ (display->getFaderArea(), juce::Rectangle<float> (189.0f, 44.0f, 150.0f, 360.0f));
    EXPECT_FLOAT_EQ (display->yForLevel (-21.0f), 170.0f);
    EXPECT_FLOAT_EQ (display->yForGain (6.0f), 134.0f);
}

struct PressCase
{
    const char* name;
    juce::Point<float> at;
    const char* parameter; // null: the press sets nothing
    float value;
    bool rightButton = false;
};

class RiderDisplayPresses : public RiderDisplayTest, public ::testing::WithParamInterface<PressCase>
{
};

TEST_P (RiderDisplayPresses, SetTheValueUnderThePointer)
{
    const auto& c = GetParam();
    mouse->pause();
    mouse->press (c.at, c.rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);

    if (c.parameter == riderGain)
        EXPECT_FLOAT_EQ (plainValue (manualOn), 1.0f) << "manual while the fader is held";

    mouse->release (c.at);

    EXPECT_FLOAT_EQ (plainValue (manualOn), 0.0f);

    if (c.parameter == nullptr)
    {
        EXPECT_FLOAT_EQ (plainValue (riderGain), 0.0f);
        EXPECT_FLOAT_EQ (plainValue (target), -21.0f);
        EXPECT_EQ (host->gestureBegins + host->changes, 0);
        EXPECT_FALSE (undo());
        return;
    }

    EXPECT_NEAR (plainValue (c.parameter), c.value, 0.005f);
    // A hand ride is three gestures: "manualOn" on, "riderGain" for the drag, "manualOn" off.
    expectGesturesAndOneUndoStep (c.parameter == riderGain ? 3 : 1, false);
}

INSTANTIATE_TEST_SUITE_P (
    Zones, RiderDisplayPresses,
    ::testing::Values (PressCase { "MeterTop", { 86.0f, 44.0f }, target, 0.0f },
                       PressCase { "MeterMiddle", { 86.0f, 224.0f }, target, -30.0f },
                       PressCase { "MeterBottomIsTheTargetFloor", { 86.0f, 404.0f }, target, -42.0f },
                       PressCase { "SixBelowTheMeter", { 86.0f, 409.0f }, target, -42.0f },
                       PressCase { "BesideTheMeter", { 48.0f, 100.0f }, target, -9.33f },
                       PressCase { "SixteenAboveTheFader", { 264.0f, 28.0f }, riderGain, 12.0f },
                       PressCase { "FaderQuarter", { 264.0f, 134.0f }, riderGain, 6.0f },
                       PressCase { "FaderLeftEdge", { 189.0f, 300.0f }, riderGain, -5.07f },
                       PressCase { "BelowTheFader", { 264.0f, 413.0f }, riderGain, -12.0f },
                       PressCase { "BelowTheTargetZone", { 86.0f, 410.0f }, nullptr, 0.0f },
                       PressCase { "LeftOfEverything", { 20.0f, 200.0f }, nullptr, 0.0f },
                       PressCase { "BetweenMeterAndFader", { 150.0f, 200.0f }, nullptr, 0.0f },
                       PressCase { "RightButtonOnTheFader", { 264.0f, 134.0f }, nullptr, 0.0f, true },
                       PressCase { "RightButtonOnTheMeter", { 86.0f, 100.0f }, nullptr, 0.0f, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (RiderDisplayTest, AFaderDragRidesByHandAndIsOneUndoStep)
{
    for (const bool manualBefore : { false, true })
    {
        SCOPED_TRACE (manualBefore ? "manual before" : "automatic before");
        setPlainValue (manualOn, manualBefore ? 1.0f : 0.0f);

        mouse->pause();
        mouse->press ({ 264.0f, 224.0f });
        mouse->dragTo ({ 264.0f, 179.0f });
        EXPECT_NEAR (plainValue (riderGain), 3.0f, 0.005f);
        EXPECT_FLOAT_EQ (plainValue (manualOn), 1.0f);
        EXPECT_EQ (host->openGestures, 1);
        mouse->dragTo ({ 264.0f, 10.0f });
        mouse->release ({ 264.0f, 10.0f });

        EXPECT_FLOAT_EQ (plainValue (riderGain), 12.0f);
        EXPECT_FLOAT_EQ (plainValue (manualOn), manualBefore ? 1.0f : 0.0f);
        expectGesturesAndOneUndoStep (manualBefore ? 1 : 3, manualBefore);
    }
}

TEST_F (RiderDisplayTest, ATargetDragIsOneGestureAndOneUndoStep)
{
    mouse->drag ({ 86.0f, display->yForLevel (-21.0f) }, { 86.0f, display->yForLevel (-6.0f) });

    EXPECT_NEAR (plainValue (target), -6.0f, 0.005f);
    EXPECT_FLOAT_EQ (plainValue (manualOn), 0.0f);
    expectOneGestureAndOneUndoStep (target, -21.0f);
}

TEST_F (RiderDisplayTest, ADoubleClickOnTheFaderLeavesManualModeAsOneStep)
{
    for (const bool manualBefore : { true, false })
    {
        SCOPED_TRACE (manualBefore ? "manual before" : "automatic before");
        setPlainValue (riderGain, 0.0f);
        setPlainValue (manualOn, manualBefore ? 1.0f : 0.0f);

        mouse->doubleClick ({ 264.0f, 134.0f });

        EXPECT_FLOAT_EQ (plainValue (manualOn), 0.0f);
        EXPECT_FLOAT_EQ (plainValue (riderGain), 6.0f) << "set by the first press only";
        // The first press rides the fader (with "manualOn" on and off again when it was off), the
        // second press does nothing, the double-click turns "manualOn" off.
        expectGesturesAndOneUndoStep (manualBefore ? 2 : 4, manualBefore);
    }
}

TEST_F (RiderDisplayTest, ClosingDuringAFaderDragFinishesTheDrag)
{
    mouse->pause();
    mouse->press ({ 264.0f, 224.0f });
    mouse->dragTo ({ 264.0f, 134.0f });
    ASSERT_EQ (host->openGestures, 1);

    display.reset();

    EXPECT_EQ (host->openGestures, 0);
    EXPECT_FLOAT_EQ (plainValue (manualOn), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (riderGain), 6.0f);
    mouse->release ({ 264.0f, 134.0f });
    expectGesturesAndOneUndoStep (3, false);
}

TEST_F (RiderDisplayTest, AFlatDisplaySetsNumbersOnItsLine)
{
    // 50 px high: the meter and the fader have no height, both on the line y 44.
    content.setSize (402, 50);
    display->setBounds (content.getLocalBounds());
    ASSERT_EQ (display->getFaderArea().getHeight(), 0.0f);

    const struct
    {
        juce::Point<float> at;
        const char* parameter;
        float value;
    } presses[] = { { { 264.0f, 30.0f }, riderGain, 12.0f },
                    { { 264.0f, 44.0f }, riderGain, 0.0f },
                    { { 264.0f, 48.0f }, riderGain, -12.0f },
                    { { 86.0f, 44.0f }, target, -42.0f },
                    { { 86.0f, 40.0f }, target, 0.0f } };

    for (const auto& press : presses)
    {
        mouse->click (press.at);
        EXPECT_EQ (plainValue (press.parameter), press.value) << press.at.toString();
    }
}

TEST_F (RiderDisplayTest, ATickRepaintsOnlyWhenWhatItShowsMoved)
{
    auto& rider = processor.rider;
    display->tick(); // takes the range and idle gain for the first time

    test::expectRepaints (*display, *display, {
        { "nothing", [] {}, false },
        { "gain by 0.04 dB", [&] { rider.appliedGainDb = 0.04f; }, false },
        { "gain by 0.06 dB", [&] { rider.appliedGainDb = 0.06f; }, true },
        { "level by 0.04 dB", [&] { rider.vocalLevelDb = -119.96f; }, false },
        { "level", [&] { rider.vocalLevelDb = -30.0f; }, true },
        { "effective target", [&] { rider.effectiveTargetDb = -18.0f; }, true },
        { "manual", [&] { setPlainValue (manualOn, 1.0f); }, true },
        { "automation mode", [&] { setPlainValue (autoMode, 1.0f); }, true },
        // 6 * 100 - 6 and 5.96 * 100 - 2 give the same sum as a single key.
        { "range max and min with the same sum", [&] { setPlainValue (rangeMax, 5.96f); setPlainValue (rangeMin, -2.0f); }, true },
        { "idle gain", [&] { setPlainValue (idleGain, 0.5f); }, true },
    });
}
} // namespace
} // namespace kestrovan
