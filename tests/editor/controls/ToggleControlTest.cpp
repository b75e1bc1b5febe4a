// The on/off control on the real processor: clicks, host gestures and undo steps.
#include "editor/controls/RotaryControl.h"
#include "editor/controls/ToggleControl.h"

#include "editor/look/ComponentProperties.h"
#include "engine/processor/ParameterIds.h"

#include "support/editor/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
class ToggleControlTest : public test::ControlTest
{
protected:
    ToggleControlTest()
    {
        // The content is sized to hold the toggle at 10, 10 as well as the knob that one test adds
        // at 100, 10.
        content.setSize (300, 200);
        content.addAndMakeVisible (toggle);
        toggle.setBounds (10, 10, 84, 28);
        // The window is made only after the toggle sits in the content with its bounds, so clicks
        // reach it where it lies.
        window = std::make_unique<test::TestWindow> (content);
    }

    // The window is dropped first, before the content and the toggle it shows are destroyed.
    ~ToggleControlTest() override { window.reset(); }

    juce::Component content;
    // The toggle is bound to breathOn through the base fixture's state, which is built before this
    // member.
    ToggleControl toggle { state, ParamIds::breathOn, "BREATH", juce::Colours::red, "Tip" };
    std::unique_ptr<test::TestWindow> window;
};

TEST_F (ToggleControlTest, EveryClickIsOneGestureAndOneUndoStep)
{
    window->click (toggle);
    EXPECT_FLOAT_EQ (plainValue (ParamIds::breathOn), 1.0f);
    EXPECT_TRUE (toggle.getToggleState());
    window->click (toggle);
    EXPECT_FLOAT_EQ (plainValue (ParamIds::breathOn), 0.0f);

    // Two clicks give two begin and end pairs, and no parameter change reaches the host outside a
    // gesture.
    EXPECT_EQ (host->gestureBegins, 2);
    EXPECT_EQ (host->gestureEnds, 2);
    EXPECT_EQ (host->changesOutsideGesture, 0);

    // Each undo takes back exactly one click. A third undo fails because the history holds only
    // those two steps.
    ASSERT_TRUE (undo());
    EXPECT_FLOAT_EQ (plainValue (ParamIds::breathOn), 1.0f);
    ASSERT_TRUE (undo());
    EXPECT_FLOAT_EQ (plainValue (ParamIds::breathOn), 0.0f);
    EXPECT_FALSE (undo());
}

TEST_F (ToggleControlTest, AClickRightAfterAKnobDragIsAStepOfItsOwn)
{
    // The drag's last values are not yet in the undo history when the click comes.
    RotaryControl knob (state, ParamIds::dynamics, "Dynamics", juce::Colours::red, "Tip", false);
    content.addAndMakeVisible (knob);
    knob.setBounds (100, 10, 100, 120);

    window->press (knob.getKnob());
    window->dragBy (knob.getKnob(), { 0.0f, -22.0f });
    window->release (knob.getKnob());
    const auto dragged = plainValue (ParamIds::dynamics);
    // Dragging 22 px upward must lift dynamics above 35 from the 30 that the last undo brings
    // back.
    ASSERT_GT (dragged, 35.0f);
    window->click (toggle);

    // The first undo takes back only the toggle and leaves the dragged knob value, so the two stay
    // separate steps.
    ASSERT_TRUE (undo());
    EXPECT_FLOAT_EQ (plainValue (ParamIds::breathOn), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), dragged);
    ASSERT_TRUE (undo());
    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 30.0f);
}

TEST_F (ToggleControlTest, FollowsTheParameter)
{
    setPlainValue (ParamIds::breathOn, 1.0f);
    EXPECT_TRUE (toggle.getToggleState());
}

TEST_F (ToggleControlTest, CarriesCaptionAccentAndTooltip)
{
    EXPECT_EQ (toggle.getButtonText(), "BREATH");
    EXPECT_EQ (toggle.getTitle(), "BREATH");
    EXPECT_EQ (toggle.getTooltip(), "Tip");
    EXPECT_EQ (getAccent (&toggle, {}), juce::Colours::red);
}

TEST_F (ToggleControlTest, UnknownIdGivesAButtonThatMovesNoParameter)
{
    ToggleControl orphan (state, "noSuchParameter", "ORPHAN", juce::Colours::red, "Tip");
    content.addAndMakeVisible (orphan);
    orphan.setBounds (10, 50, 84, 28);

    window->click (orphan);
    // Clicking a control with an unknown id sends the host no change at all.
    EXPECT_EQ (host->changes, 0);
}
} // namespace
} // namespace kestrovan
