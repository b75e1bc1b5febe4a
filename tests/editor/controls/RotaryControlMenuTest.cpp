// The knob's context menu and typed values, through real popup menus and alert windows, and the
// host's own menu under an editor that has a host context.
#include "editor/controls/RotaryControl.h"

#include "editor/text/Translations.h"
#include "engine/processor/ParameterIds.h"

#include "support/editor/ControlTestSupport.h"
#include "support/editor/ClosingKey.h"
#include "support/editor/KeyDriver.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>

namespace kestrovan
{
namespace
{
// What a VST3 host offers: a menu for one parameter, whose items run their own actions.
class FakeHostContext : public juce::AudioProcessorEditorHostContext
{
public:
    // Keeps the one parameter the host offers a menu for; later requests are matched against it by
    // pointer identity, not by ID.
    explicit FakeHostContext (const juce::AudioProcessorParameter* offeredFor) : offeredFor (offeredFor) {}

    // A menu exists only for `offeredFor`. Any other parameter gets nullptr, and the knob's own
    // menu then stays at its three entries, as NoHostMenuWhenTheHostOffersNoneForTheParameter
    // checks.
    std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (
        const juce::AudioProcessorParameter* parameter) const override
    {
        if (parameter != offeredFor)
            return nullptr;

        // The menu keeps a reference to its context. The context must therefore outlive any menu
        // it hands out, which is why each test keeps it on the stack for the whole test.
        struct Menu : juce::HostProvidedContextMenu
        {
            explicit Menu (const FakeHostContext& c) : context (c) {}

            juce::PopupMenu getEquivalentPopupMenu() const override
            {
                juce::PopupMenu menu;
                // The item's action counts through a const reference, so `automationShown` has to
                // be mutable.
                menu.addItem ("Show Automation", [&c = context] { ++c.automationShown; });
                return menu;
            }

            // Left empty because the tests only reach the host's items through
            // getEquivalentPopupMenu.
            void showNativeMenu (juce::Point<int>) const override {}

            const FakeHostContext& context;
        };

        return std::make_unique<Menu> (*this);
    }

    // Counts how often the host's "Show Automation" item ran. A test can read it after pressing
    // the item.
    mutable int automationShown = 0;

private:
    const juce::AudioProcessorParameter* offeredFor;
};

// The framework's editor base, with nothing of its own.
class BareEditor : public juce::AudioProcessorEditor
{
public:
    // The fixed size gives the test window a non-empty area for the control to sit in.
    explicit BareEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (200, 200); }
};

class RotaryControlMenuTest : public test::ControlTest
{
protected:
    // Dynamics starts at 70, away from its default of 30, so a reset or a typed value shows up as
    // a change. The window is made after the control is placed, so it wraps an editor that already
    // holds the knob.
    RotaryControlMenuTest()
    {
        setPlainValue (ParamIds::dynamics, 70.0f);
        placeControl (ParamIds::dynamics);
        window = std::make_unique<test::TestWindow> (editor);
    }

    // Assigning a new control destroys the previous one first, so a test or loop can switch to
    // another parameter. The new knob is added to the same editor at 100 x 120.
    void placeControl (const char* id)
    {
        control = std::make_unique<RotaryControl> (state, id, "Caption", juce::Colours::red, "Tip", false);
        editor.addAndMakeVisible (*control);
        control->setBounds (0, 0, 100, 120);
    }

    // The window goes first, while the editor and control it shows still exist. The language is
    // set back to English because some tests switch to Russian.
    ~RotaryControlMenuTest() override
    {
        window.reset();
        setCurrentLanguage ("en");
    }

    Knob& knob() { return control->getKnob(); }

    // Right-clicks the knob and reads back the top popup menu, with separators as "---". The
    // result is empty when no menu opened, which is how an inert knob shows.
    std::vector<juce::String> openMenu()
    {
        window->click (knob(), juce::ModifierKeys::rightButtonModifier);
        std::vector<juce::String> texts;

        if (auto* menu = test::findTopMenuWindow())
            for (const auto& entry : test::readMenu (*menu))
                texts.push_back (entry.isSeparator ? "---" : entry.text);

        return texts;
    }

    // Goes through the knob's menu just as a user would. Pending messages are run before looking
    // for the modal alert, and the result is null if no prompt appeared.
    juce::AlertWindow* openPrompt()
    {
        openMenu();
        EXPECT_TRUE (test::pressMenuEntry ("Enter Value..."));
        test::runPendingMessages();
        return test::findModalAlert();
    }

    // Types into an open prompt and answers it with `key` (Return or Escape); `beforeAnswer`
    // runs in between.
    void answerPrompt (juce::AlertWindow& alert, const juce::String& text, int key,
                       const std::function<void()>& beforeAnswer = {})
    {
        // The prompt's text field is named "value"; setting its text replaces the prefilled
        // current value.
        alert.getTextEditor ("value")->setText (text);

        if (beforeAnswer != nullptr)
            beforeAnswer();

        // As the window gets the key from the system.
        static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (key));
        // Runs the messages the key queued, so the prompt's answer has been handled before the
        // caller checks the parameter; no modal alert may remain.
        test::runPendingMessages();
        EXPECT_EQ (test::findModalAlert(), nullptr);
    }

    // The ASSERT inside a void helper only returns from the helper; the calling test goes on and
    // checks the resulting value.
    void typeValue (const juce::String& text)
    {
        auto* alert = openPrompt();
        ASSERT_NE (alert, nullptr);
        answerPrompt (*alert, text, juce::KeyPress::returnKey);
    }

    // Members are destroyed in reverse order, so the control leaves before the editor it was added
    // to. The destructor has already reset the window.
    BareEditor editor { processor };
    std::unique_ptr<RotaryControl> control;
    std::unique_ptr<test::TestWindow> window;
};

TEST_F (RotaryControlMenuTest, MenuHoldsTheValueAndTwoItems)
{
    // The first entry names the parameter with its current value text, followed by the two
    // actions; opening the menu alone sends the host nothing.
    const auto header = "Dynamics: " + parameter (ParamIds::dynamics).getCurrentValueAsText();
    EXPECT_EQ (openMenu(), (std::vector<juce::String> { header, "Reset to Default", "Enter Value..." }));
    EXPECT_EQ (host->changes, 0);
}

TEST_F (RotaryControlMenuTest, MenuItemsAreTranslated)
{
    setCurrentLanguage ("ru");
    const auto items = openMenu();

    ASSERT_EQ (items.size(), 3u);
    EXPECT_NE (items[1], "Reset to Default");
    EXPECT_EQ (items[1], tr ("Reset to Default"));
    EXPECT_EQ (items[2], tr ("Enter Value..."));
}

// Reset takes dynamics from 70 back to its default of 30 as one gesture, undoable in one step back
// to 70.
TEST_F (RotaryControlMenuTest, ResetToDefaultIsOneGestureAndOneUndoStep)
{
    openMenu();
    ASSERT_TRUE (test::pressMenuEntry ("Reset to Default"));
    test::runPendingMessages();

    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 30.0f);
    expectOneGestureAndOneUndoStep (ParamIds::dynamics, 70.0f);
}

TEST_F (RotaryControlMenuTest, PromptShowsTheParameterAndItsValue)
{
    auto* alert = openPrompt();
    ASSERT_NE (alert, nullptr);

    // The prompt is titled with the parameter's name, prefilled with its value text, and offers
    // two buttons.
    EXPECT_EQ (alert->getName(), "Dynamics");
    EXPECT_EQ (alert->getTextEditorContents ("value"), parameter (ParamIds::dynamics).getCurrentValueAsText());
    EXPECT_EQ (alert->getNumButtons(), 2);
}

TEST_F (RotaryControlMenuTest, TypedValueIsOneGestureAndOneUndoStep)
{
    typeValue ("55");

    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 55.0f);
    expectOneGestureAndOneUndoStep (ParamIds::dynamics, 70.0f);
}

// A parameter, the plain value it starts from, the text typed into the prompt and the plain value
// expected afterwards.
struct TypedCase
{
    const char* id;
    float start;
    const char* text;
    float expected;
};

void PrintTo (const TypedCase& c, std::ostream* os)
{
    *os << c.id << " \"" << c.text << "\"";
}

class RotaryTypedValueTest : public RotaryControlMenuTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P (RotaryTypedValueTest, TextIsParsedByTheParameterAndHeldToItsRange)
{
    const auto typed = GetParam();
    // placeControl replaces the fixture's dynamics knob with one for the case's parameter before
    // its start value is set.
    placeControl (typed.id);
    setPlainValue (typed.id, typed.start);

    typeValue (typed.text);

    EXPECT_NEAR (plainValue (typed.id), typed.expected, 1.0e-3) << typed.text;

    // Text that leaves the value unchanged must leave no trace: no change sent to the host and
    // nothing to undo.
    if (typed.expected == typed.start)
    {
        EXPECT_EQ (host->changes, 0) << typed.text;
        EXPECT_FALSE (undo()) << typed.text;
    }
}

// "150" is held to dynamics' top of 100 and "-60" to target's bottom of -42. A leading space, a
// unit suffix and a bare "+.5" are all parsed by the parameter; rangeMax goes from 6 to 0.5.
INSTANTIATE_TEST_SUITE_P (
    Texts, RotaryTypedValueTest,
    ::testing::Values (TypedCase { ParamIds::dynamics, 70.0f, "150", 100.0f },
                       TypedCase { ParamIds::target, -21.0f, "-60", -42.0f },
                       TypedCase { ParamIds::target, -21.0f, " -6.5 dB", -6.5f },
                       TypedCase { ParamIds::attack, 30.0f, "250 ms", 250.0f },
                       TypedCase { ParamIds::rangeMax, 6.0f, "+.5", 0.5f },
                       // Without a number the parameter would read 0: nothing may change.
                       TypedCase { ParamIds::target, -21.0f, "abc", -21.0f },
                       TypedCase { ParamIds::dynamics, 70.0f, "", 70.0f },
                       TypedCase { ParamIds::dynamics, 70.0f, "dB 40", 70.0f }));

// Escape closes the prompt without applying the typed "10", and no change reaches the host.
TEST_F (RotaryControlMenuTest, CancelChangesNothing)
{
    auto* alert = openPrompt();
    ASSERT_NE (alert, nullptr);
    answerPrompt (*alert, "10", juce::KeyPress::escapeKey);

    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 70.0f);
    EXPECT_EQ (host->changes, 0);
}

// First the knob is destroyed while its menu is open, then while its prompt is open, just before
// Return. In both cases the late answer must not touch the parameter.
TEST_F (RotaryControlMenuTest, MenuAndPromptOutlivingTheKnobDoNothing)
{
    openMenu();
    control.reset();
    ASSERT_TRUE (test::pressMenuEntry ("Reset to Default"));
    test::runPendingMessages();
    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 70.0f);

    placeControl (ParamIds::dynamics);
    auto* alert = openPrompt();
    ASSERT_NE (alert, nullptr);
    answerPrompt (*alert, "10", juce::KeyPress::returnKey, [this] { control.reset(); });

    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 70.0f);
    EXPECT_EQ (host->changes, 0);
}

// With a host context offering a menu for dynamics, a separator and a "Host" submenu follow the
// knob's three entries. Pressing the host's item runs the host's action and leaves the value
// alone. The context is cleared from the editor before it goes out of scope.
TEST_F (RotaryControlMenuTest, HostMenuFollowsASeparatorUnderAVst3Host)
{
    FakeHostContext context (&parameter (ParamIds::dynamics));
    editor.setHostContext (&context);

    const auto items = openMenu();
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[3], "---");
    EXPECT_EQ (items[4], "Host");

    // The host's items carry their own actions.
    ASSERT_TRUE (test::pressMenuEntry ("Host"));
    ASSERT_TRUE (test::pressMenuEntry ("Show Automation"));
    test::runPendingMessages();

    EXPECT_EQ (context.automationShown, 1);
    EXPECT_FLOAT_EQ (plainValue (ParamIds::dynamics), 70.0f);
    editor.setHostContext (nullptr);
}

// The host offers a menu only for target, so the dynamics knob's menu keeps its three entries.
TEST_F (RotaryControlMenuTest, NoHostMenuWhenTheHostOffersNoneForTheParameter)
{
    FakeHostContext context (&parameter (ParamIds::target));
    editor.setHostContext (&context);

    EXPECT_EQ (openMenu().size(), 3u);
    editor.setHostContext (nullptr);
}
// A value typed on the keyboard as soon as "Enter Value..." opens the prompt: the keys go to the
// prompt's own window, as the window manager hands the focus to a new window; nothing clicks into
// the field first.
class RotaryControlPromptKeys : public RotaryControlMenuTest
{
};

// Each case types X key symbols into the prompt's own window. The value must land as one gesture
// and one undo step, starting from the case's start value.
TEST_F (RotaryControlPromptKeys, AValueTypedAsThePromptOpensIsTheNewValue)
{
    struct Case { const char* id; float start; std::vector<unsigned long> keys; float expected; };

    const Case cases[] = {
        { ParamIds::dynamics, 70.0f, { XK_4, XK_2 }, 42.0f },
        { ParamIds::target, -21.0f, { XK_minus, XK_6, XK_period, XK_5 }, -6.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        placeControl (c.id);
        setPlainValue (c.id, c.start);

        auto* alert = openPrompt();
        ASSERT_NE (alert, nullptr);
        test::KeyDriver keys (*alert);
        // The key driver opens only with an X display; without one the test stops here instead of
        // failing later.
        ASSERT_TRUE (keys.isOpen()) << "needs an X display";

        for (const auto key : c.keys)
            keys.type (key);

        // typeClosingKey reports false when Return left the prompt open.
        ASSERT_TRUE (test::typeClosingKey (*alert, XK_Return)) << "Return left the window open";
        test::runPendingMessages();

        EXPECT_EQ (test::findModalAlert(), nullptr);
        EXPECT_NEAR (plainValue (c.id), c.expected, 1.0e-3);
        expectOneGestureAndOneUndoStep (c.id, c.start);
    }
}
} // namespace
} // namespace kestrovan
