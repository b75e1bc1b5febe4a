// Where the keyboard focus goes when the user clicks in the editor, with real mouse and X key
// events: a click on nothing (the bare canvas, a display) leaves no parameter control focused,
// so the arrow keys change nothing, while Space and R keep working in the standalone
// application; Tab and a click on a knob still give a control the focus on purpose.
#include "editor/controls/Knob.h"
#include "editor/controls/RotaryControl.h"
#include "editor/displays/GainHistoryDisplay.h"
#include "editor/displays/LevelMeter.h"
#include "editor/displays/RiderReadout.h"

#include "EditorWindowRig.h"
#include "support/editor/SourceBarRig.h"

#include <X11/keysym.h>

namespace kestrovan
{
namespace
{
// Each test runs twice: with true the rig builds the standalone application, with false the
// plug-in, as the suite's instantiation names them.
class EditorFocus : public test::EditorWindowRig, public ::testing::WithParamInterface<bool>
{
protected:
    EditorFocus() : EditorWindowRig (GetParam()) {}

    // Takes a snapshot of every parameter's value in the processor's own order. Two snapshots are
    // equal only if no parameter moved between them.
    std::vector<float> parameterValues() const
    {
        std::vector<float> values;

        for (auto* parameter : processor->getParameters())
            values.push_back (parameter->getValue());

        return values;
    }

    // Converts the centre of a widget at any depth under the canvas into canvas coordinates, which
    // are the coordinates clickCanvas takes.
    juce::Point<float> centreOf (const juce::Component& widget) const
    {
        return editor->getCanvas().getLocalPoint (&widget, widget.getLocalBounds().getCentre().toFloat());
    }

    // Aims at the control's inner knob rather than the whole control. The dynamic_cast on a
    // reference throws std::bad_cast if the control found for the id is not a RotaryControl.
    void clickKnob (const char* parameterId)
    {
        auto& knob = dynamic_cast<RotaryControl&> (*editor->findControl (parameterId)).getKnob();
        clickCanvas (centreOf (knob));
    }
};

TEST_P (EditorFocus, AClickOnNothingLeavesNoControlFocusedAndTheKeysWithTheWindow)
{
    ASSERT_TRUE (keys->isOpen()) << "needs an X display";
    const bool standalone = GetParam();
    prepare();

    // Loads a file into the standalone player so that Space has something to play.
    if (standalone)
        ASSERT_TRUE (processor->filePlayer->loadFile (makeToneFile ("take.wav")));

    const auto& canvas = editor->getCanvas();
    // The point is at the horizontal middle of the 1440-wide canvas and 3 units from its top.
    const juce::Point<float> bareCanvas { 720.0f, 3.0f }; // above the header bar
    // Converts the point into the editor's coordinates, because the canvas is drawn scaled. The
    // hit test must land on the canvas itself and not on a child, so that this case really clicks
    // on nothing.
    ASSERT_EQ (editor->getComponentAt (editor->getLocalPoint (&canvas, bareCanvas).roundToInt()), &canvas);

    struct Case
    {
        const char* what;
        juce::Point<float> where;
        bool knobFocusedBefore;
    };

    const std::vector<Case> cases {
        { "the bare canvas, nothing focused before", bareCanvas, false },
        { "the bare canvas, a knob focused before", bareCanvas, true },
        { "the gain history", centreOf (*test::findChild<GainHistoryDisplay> (canvas)), false },
        { "the readout, a knob focused before", centreOf (*test::findChild<RiderReadout> (canvas)), true },
        { "a level meter", centreOf (*test::findChild<LevelMeter> (canvas)), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Giving a knob the focus first shows that the click takes an existing focus away, and not
        // merely that no focus was ever given.
        if (c.knobFocusedBefore)
        {
            clickKnob ("vocalSens");
            ASSERT_EQ (focusedControl(), "vocalSens");
        }

        clickCanvas (c.where);
        EXPECT_EQ (focusedControl(), "");

        const auto before = parameterValues();
        // These are the keys a focused knob would act on. An unchanged snapshot shows that none of
        // them reached a control.
        for (const auto key : { XK_Up, XK_Down, XK_Right, XK_Left, XK_Page_Up, XK_Home })
            keys->type (key);
        EXPECT_EQ (parameterValues(), before);

        if (standalone)
        {
            // Each case toggles playback and recording once, so the state alternates from case to
            // case. The check compares against the state just before rather than against a fixed
            // value.
            const bool playing = isPlaying(), recording = isRecording();
            keys->type (XK_space);
            keys->type (XK_r);
            EXPECT_NE (isPlaying(), playing);
            EXPECT_NE (isRecording(), recording) << test::alertText();
        }
        else
        {
            // In the plug-in, Space is passed on to the host's window, so it must be the newest
            // entry there.
            keys->type (XK_space);
            EXPECT_EQ (keysReachingWindow()[keysReachingWindow().size() - 1], "spacebar");
        }
    }
}

TEST_P (EditorFocus, TabAndAClickOnAKnobStillGiveAControlTheFocus)
{
    ASSERT_TRUE (keys->isOpen()) << "needs an X display";
    const auto& canvas = editor->getCanvas();

    // Clicking bare canvas first leaves no control focused. Tab must then move the focus to a
    // component inside the canvas, not to the canvas itself.
    clickCanvas ({ 720.0f, 3.0f });
    keys->type (XK_Tab);

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    ASSERT_NE (focused, nullptr);
    EXPECT_NE (focused, &canvas);
    EXPECT_TRUE (canvas.isParentOf (focused));

    keys->type (XK_Tab, test::KeyDriver::shift);
    EXPECT_NE (juce::Component::getCurrentlyFocusedComponent(), focused);

    // Clicking a knob gives it the focus on purpose. Up must then raise that knob's parameter,
    // which shows that the keys reach it.
    clickKnob ("target");
    EXPECT_EQ (focusedControl(), "target");
    const auto target = processor->parameters.getRawParameterValue ("target")->load();
    keys->type (XK_Up);
    EXPECT_GT (processor->parameters.getRawParameterValue ("target")->load(), target);
}

INSTANTIATE_TEST_SUITE_P (Editor, EditorFocus, ::testing::Values (true, false),
                          [] (const auto& info) { return std::string (info.param ? "Standalone" : "Plugin"); });
} // namespace
} // namespace kestrovan
