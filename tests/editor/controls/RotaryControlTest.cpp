// The knob control on the real processor: key steps, resets, mouse gestures, undo steps, layout
// and the value text.
#include "editor/controls/RotaryControl.h"

#include "editor/look/ComponentProperties.h"
#include "editor/look/Skins.h"
#include "engine/processor/ParameterIds.h"

#include "support/editor/ControlTestSupport.h"
#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrovan
{
namespace
{
// An opaque pure red, so redValuePixels can tell the accent from the palette's text by simple
// channel thresholds.
const juce::Colour testAccent { 0xffff0000 };

class RotaryControlTest : public test::ControlTest
{
protected:
    // Replaces any earlier control. The control is not in a window until a test wraps it in one,
    // so keys are sent straight to the knob.
    RotaryControl& makeControl (const char* id, int width = 100, int height = 120)
    {
        control = std::make_unique<RotaryControl> (state, id, "Caption", testAccent, "Tip", false);
        control->setSize (width, height);
        return *control;
    }

    // Calls the knob's keyPressed directly, without needing keyboard focus. The result says
    // whether the knob took the key.
    bool pressKey (int keyCode, juce::ModifierKeys mods = {})
    {
        return control->getKnob().keyPressed (juce::KeyPress (keyCode, mods, 0));
    }

    std::unique_ptr<RotaryControl> control;
};

// A parameter and its start value, the key with or without Shift, and the plain value expected
// after one press.
struct KeyStep
{
    const char* id;
    float start;
    int key;
    bool shift;
    float expected;
    double interval = 0.0; // when set, the knob's step instead of the parameter's
};

void PrintTo (const KeyStep& s, std::ostream* os)
{
    *os << s.id << " from " << s.start << ", " << juce::KeyPress (s.key).getTextDescription() << (s.shift ? " with Shift" : "");

    // The interval is printed only for the cases that set one, so case names stay short otherwise.
    if (s.interval > 0.0)
        *os << ", interval " << s.interval;
}

class RotaryKeyStepTest : public RotaryControlTest, public ::testing::WithParamInterface<KeyStep>
{
};

// Dynamics spans 100, so Up moves 100 / 50 = 2 (30 to 32) and Shift+Up moves 100 / 500 = 0.2.
// Target spans 42 dB, so Up goes from -21 to -21 + 0.84 = -20.16.
TEST_P (RotaryKeyStepTest, MovesByAFiftiethOrWithShiftAFiveHundredthOfTheRangeOrByTheLargerInterval)
{
    const auto step = GetParam();
    setPlainValue (step.id, step.start);
    auto& knob = makeControl (step.id).getKnob();

    // Only the knob's interval changes; its minimum and maximum stay as the parameter gave them.
    if (step.interval > 0.0)
        knob.setRange (knob.getMinimum(), knob.getMaximum(), step.interval);

    EXPECT_TRUE (pressKey (step.key, step.shift ? juce::ModifierKeys::shiftModifier : 0));
    EXPECT_NEAR (plainValue (step.id), step.expected, 1.0e-3);
}

// Attack from 30: Up adds 9.98 for 39.98, Down subtracts it for 20.02, Shift+Up adds 0.998 for
// 30.998. Release from 250 adds 59.8 for 309.8. With an interval of 5, which is larger than the 2
// of a plain step, dynamics moves by 5 either way.
INSTANTIATE_TEST_SUITE_P (
    Steps, RotaryKeyStepTest,
    ::testing::Values (KeyStep { ParamIds::dynamics, 30.0f, juce::KeyPress::upKey, false, 32.0f },
                       KeyStep { ParamIds::dynamics, 30.0f, juce::KeyPress::rightKey, false, 32.0f },
                       KeyStep { ParamIds::dynamics, 30.0f, juce::KeyPress::upKey, true, 30.2f },
                       KeyStep { ParamIds::dynamics, 30.0f, juce::KeyPress::downKey, false, 28.0f },
                       KeyStep { ParamIds::dynamics, 30.0f, juce::KeyPress::leftKey, true, 29.8f },
                       KeyStep { ParamIds::target, -21.0f, juce::KeyPress::upKey, false, -20.16f },
                       // 42 / 500 = 0.084 dB, snapped to the 0.01 dB grid
                       KeyStep { ParamIds::target, -21.0f, juce::KeyPress::upKey, true, -20.92f },
                       // Skewed times step by the value range too: 499 / 50 = 9.98 ms for attack
                       // (the knob's own travel would give under 5 ms here), 2990 / 50 = 59.8 ms
                       // for release.
                       KeyStep { ParamIds::attack, 30.0f, juce::KeyPress::upKey, false, 39.98f },
                       KeyStep { ParamIds::attack, 30.0f, juce::KeyPress::downKey, false, 20.02f },
                       KeyStep { ParamIds::attack, 30.0f, juce::KeyPress::upKey, true, 30.998f },
                       KeyStep { ParamIds::release, 250.0f, juce::KeyPress::upKey, false, 309.8f },
                       // An interval larger than the step is the step.
                       KeyStep { ParamIds::dynamics, 30.0f, juce::KeyPress::upKey, false, 35.0f, 5.0 },
                       KeyStep { ParamIds::dynamics, 30.0f, juce::KeyPress::downKey, true, 25.0f, 5.0 },
                       // At an end the value stays there and the key is still taken.
                       KeyStep { ParamIds::dynamics, 100.0f, juce::KeyPress::upKey, false, 100.0f },
                       KeyStep { ParamIds::holdTime, 0.0f, juce::KeyPress::downKey, false, 0.0f },
                       KeyStep { ParamIds::rangeMin, -12.0f, juce::KeyPress::downKey, true, -12.0f }));

// Backspace, Home and Delete each take dynamics from 70 to its default of 30; every key gets a
// fresh control.
TEST_F (RotaryControlTest, ResetKeysReturnToTheDefault)
{
    for (const auto key : { juce::KeyPress::backspaceKey, juce::KeyPress::homeKey, juce::KeyPress::deleteKey })
    {
        setPlainValue (ParamIds::dynamics, 70.0f);
        makeControl (ParamIds::dynamics);

        EXPECT_TRUE (pressKey (key));
        EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 30.0f) << key;
    }
}

// A letter and the space bar return false, leaving them for other components, and send nothing to
// the host.
TEST_F (RotaryControlTest, OtherKeysAreLeftToOthers)
{
    setPlainValue (ParamIds::dynamics, 70.0f);
    makeControl (ParamIds::dynamics);

    EXPECT_FALSE (pressKey ('a'));
    EXPECT_FALSE (pressKey (juce::KeyPress::spaceKey));
    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 70.0f);
    EXPECT_EQ (host->changes, 0);
}

// Each of the three key actions is its own gesture; a gesture may carry several changes, but none
// may fall outside one. Undo walks back 52.2, 52 and 50 in reverse order, and then nothing is
// left.
TEST_F (RotaryControlTest, EveryKeyActionIsOneHostGestureAndOneUndoStep)
{
    setPlainValue (ParamIds::dynamics, 50.0f);
    makeControl (ParamIds::dynamics);

    ASSERT_TRUE (pressKey (juce::KeyPress::upKey));                                   // 52
    ASSERT_TRUE (pressKey (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier)); // 52.2
    ASSERT_TRUE (pressKey (juce::KeyPress::homeKey));                                 // 30

    EXPECT_EQ (host->gestureBegins, 3);
    EXPECT_EQ (host->gestureEnds, 3);
    EXPECT_GE (host->changes, 3);
    EXPECT_EQ (host->changesOutsideGesture, 0);

    for (const auto expected : { 52.2f, 52.0f, 50.0f })
    {
        ASSERT_TRUE (undo());
        EXPECT_NEAR (plainValue (ParamIds::dynamics), expected, 1.0e-3);
    }

    EXPECT_FALSE (undo());
}

// At the top of 100, Up is still taken but starts no gesture, sends no change and leaves no undo
// step.
TEST_F (RotaryControlTest, AKeyThatChangesNothingSendsNothing)
{
    setPlainValue (ParamIds::dynamics, 100.0f);
    makeControl (ParamIds::dynamics);

    EXPECT_TRUE (pressKey (juce::KeyPress::upKey));
    EXPECT_EQ (host->gestureBegins, 0);
    EXPECT_EQ (host->changes, 0);
    EXPECT_FALSE (undo());
}

TEST_F (RotaryControlTest, DragIsOneGestureFromPressToReleaseAndOneUndoStep)
{
    setPlainValue (ParamIds::dynamics, 30.0f);
    auto& knob = makeControl (ParamIds::dynamics).getKnob();
    // The knob size is capped at 62 and laid out again before the window is made, so the drag
    // distances apply to a known knob.
    control->maxKnobSize = 62;
    control->resized();
    test::TestWindow window (*control);

    // The gesture begins on the press itself, before any movement, and ends only on release.
    window.press (knob);
    EXPECT_EQ (host->gestureBegins, 1);
    EXPECT_EQ (host->gestureEnds, 0);

    // 220 pixels cover the whole range: 22 pixels up are a tenth of it.
    window.dragBy (knob, { 0.0f, -11.0f });
    window.dragBy (knob, { 0.0f, -22.0f });
    window.release (knob);

    EXPECT_NEAR (plainValue (ParamIds::dynamics), 40.0f, 0.15);
    expectOneGestureAndOneUndoStep (ParamIds::dynamics, 30.0f);
}

// Double-click and Alt-click both take dynamics from 70 to 30. Each case gets a new control and
// window; its gestures must balance and undo in a single step.
TEST_F (RotaryControlTest, DoubleClickAndAltClickResetWithAGestureAsOneUndoStep)
{
    struct Case
    {
        const char* name;
        std::function<void (test::TestWindow&, juce::Component&)> act;
    };

    const Case cases[] = {
        { "double-click", [] (auto& window, auto& knob) { window.doubleClick (knob); } },
        { "Alt-click", [] (auto& window, auto& knob)
          { window.click (knob, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier); } },
    };

    for (const auto& c : cases)
    {
        setPlainValue (ParamIds::dynamics, 70.0f);
        auto& knob = makeControl (ParamIds::dynamics).getKnob();
        test::TestWindow window (*control);

        c.act (window, knob);

        EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 30.0f) << c.name;
        EXPECT_GE (host->gestureBegins, 1) << c.name;
        EXPECT_EQ (host->gestureBegins, host->gestureEnds) << c.name;
        EXPECT_EQ (host->changesOutsideGesture, 0) << c.name;

        ASSERT_TRUE (undo()) << c.name;
        EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 70.0f) << c.name;
        EXPECT_FALSE (undo()) << c.name;
    }
}

// A left click first leaves the slider primed to drag. A later right press and a 60-pixel drag
// must still neither move nor reset the value.
TEST_F (RotaryControlTest, RightButtonNeverDragsOrResets)
{
    setPlainValue (ParamIds::dynamics, 70.0f);
    auto& knob = makeControl (ParamIds::dynamics).getKnob();
    test::TestWindow window (*control);

    // A left click first leaves the slider ready to drag; the right press must not reuse that.
    window.click (knob);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    window.press (knob, right);
    window.dragBy (knob, { 0.0f, -60.0f }, right);
    window.release (knob);
    // Closes the context menu that the right press opens, so it cannot leak into later tests.
    test::dismissMenus();

    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 70.0f);
    EXPECT_EQ (host->changes, 0);
}

// A control size, the cap on the knob's side, and the knob bounds expected after layout.
struct LayoutCase
{
    int width, height, maxKnobSize;
    juce::Rectangle<int> knob;
};

void PrintTo (const LayoutCase& c, std::ostream* os)
{
    *os << c.width << " x " << c.height << ", knob at most " << c.maxKnobSize;
}

class RotaryLayoutTest : public RotaryControlTest, public ::testing::WithParamInterface<LayoutCase>
{
};

// maxKnobSize only takes effect at the next layout, hence the explicit resized().
TEST_P (RotaryLayoutTest, KnobIsTheLargestSquareAboveTheTextBlock)
{
    const auto layout = GetParam();
    makeControl (ParamIds::dynamics, layout.width, layout.height);
    control->maxKnobSize = layout.maxKnobSize;
    control->resized();

    EXPECT_EQ (control->getKnob().getBounds(), layout.knob);
}

// The knob is centred in the space above the text, rounding down. At 100 x 64 the 30 px of text
// leave 34 px, so x = (100 - 34) / 2 = 33. At 152 x 161 with a cap of 62, 131 px remain, so y =
// (131 - 62) / 2 = 34 and x = 45. At 20 px wide the width limits the knob to 20 x 20.
INSTANTIATE_TEST_SUITE_P (Sizes, RotaryLayoutTest,
                          ::testing::Values (LayoutCase { 100, 63, 48, { 30, 0, 39, 39 } }, // 24 px of text
                                             LayoutCase { 100, 64, 48, { 33, 0, 34, 34 } }, // 30 px of text
                                             LayoutCase { 152, 161, 62, { 45, 34, 62, 62 } },
                                             LayoutCase { 152, 161, 48, { 52, 41, 48, 48 } },
                                             LayoutCase { 20, 120, 48, { 0, 35, 20, 20 } },
                                             LayoutCase { 52, 94, 48, { 2, 8, 48, 48 } }));

// Renders the control and counts pixels close to the red test accent.
class RotaryValueTextTest : public RotaryControlTest
{
protected:
    // Accent-red pixels in the band under the knob where the value text is drawn.
    int redValuePixels()
    {
        const auto image = test::render (*control, palette::colour (palette::background));
        // Starts 16 px below the knob so only the value text is counted, not whatever is drawn
        // just under the knob.
        const auto top = control->getKnob().getBottom() + 2 + 14;
        return test::countPixels (image.getClippedImage ({ 0, top, image.getWidth(), image.getHeight() - top }),
                                  [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 80 && c.getBlue() < 80; });
    }
};

// The value text is never red at rest, turns red when the pointer moves over the knob, and loses
// the accent when the pointer leaves.
TEST_F (RotaryValueTextTest, ValueTakesTheAccentOnlyWhileTheKnobIsHovered)
{
    auto& knob = makeControl (ParamIds::dynamics).getKnob();
    test::TestWindow window (*control);

    EXPECT_EQ (redValuePixels(), 0);

    window.move (knob);
    EXPECT_GT (redValuePixels(), 10);

    window.leave();
    EXPECT_EQ (redValuePixels(), 0);
}

TEST_F (RotaryValueTextTest, TextIsRepaintedWhenTheHighlightMayChange)
{
    auto& knob = makeControl (ParamIds::dynamics).getKnob();
    test::TestWindow window (*control);
    auto& repaints = test::RepaintCounter::attachTo (*control);
    // Everything from 2 px below the knob to the control's bottom; any repaint that touches it
    // counts.
    const auto textArea = control->getLocalBounds().withTop (knob.getBottom() + 2);

    const auto repaintsTextOn = [&] (const char* what, const std::function<void()>& action)
    {
        repaints.clear();
        action();
        EXPECT_GT (repaints.countTouching (textArea), 0) << what;
    };

    repaintsTextOn ("hover", [&] { window.move (knob); });
    repaintsTextOn ("press", [&] { window.press (knob); });
    repaintsTextOn ("release", [&] { window.release (knob); });
    repaintsTextOn ("exit", [&] { window.leave(); });
    // Keyboard focus follows the system's window focus, which a test cannot count on: the focus
    // hooks are called as the framework calls them.
    repaintsTextOn ("focus gained", [&] { knob.focusGained (juce::Component::focusChangedDirectly); });
    repaintsTextOn ("focus lost", [&] { knob.focusLost (juce::Component::focusChangedDirectly); });
    // A change arriving through the parameter state, not from the knob, must also repaint the
    // text.
    repaintsTextOn ("value", [&] { setPlainValue (ParamIds::dynamics, 55.0f); });

    // Clears the cached-image slot on the control that the repaint counter was attached through.
    control->setCachedComponentImage (nullptr);
}

// Rider Gain is built bipolar, so it spans -12 to 12 and a double-click returns it to 0. The
// caption becomes the knob's title and the tip its tooltip.
TEST_F (RotaryControlTest, CarriesAccentBipolarTooltipAndDefault)
{
    RotaryControl gain (state, ParamIds::riderGain, "Rider Gain", testAccent, "Tip", true);
    auto& knob = gain.getKnob();

    EXPECT_EQ (getAccent (&knob, {}), testAccent);
    EXPECT_TRUE (hasFlag (knob, property::bipolar));
    EXPECT_EQ (knob.getTooltip(), "Tip");
    EXPECT_EQ (knob.getTitle(), "Rider Gain");
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 0.0);
    EXPECT_EQ (knob.getMinimum(), -12.0);
    EXPECT_EQ (knob.getMaximum(), 12.0);
}

// With an ID that matches no parameter, a right-click opens no menu and Home sends the host
// nothing.
TEST_F (RotaryControlTest, UnknownIdGivesAnInertKnob)
{
    RotaryControl orphan (state, "noSuchParameter", "Orphan", testAccent, "Tip", false);
    orphan.setSize (100, 120);
    test::TestWindow window (orphan);

    window.click (orphan.getKnob(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (test::findTopMenuWindow(), nullptr);
    orphan.getKnob().keyPressed (juce::KeyPress (juce::KeyPress::homeKey));
    EXPECT_EQ (host->changes, 0);
}
} // namespace
} // namespace kestrovan
