// Saving a user preset through the header bar's "Save Preset" dialog and the windows that follow
// it, answered as a user would.
#include "editor/bars/HeaderBar.h"
#include "editor/bars/PresetBrowser.h"

#include "BarsTestRig.h"
#include "support/editor/ClosingKey.h"
#include "support/editor/KeyDriver.h"
#include "support/editor/UiDriver.h"

#include <X11/keysym.h>

namespace kestrovan
{
namespace
{
// The save button is looked up by this name, both by click() in the rig and by child() in the
// keyboard test below, where its UTF-8 form serves as a case label.
const juce::String saveName = "Save the current settings as a user preset";

// Shares one HeaderBarRig between the two helpers below: openDialog() has to come first, and
// press() then answers whichever alert window it returns or one that followed it.
class PresetSaveDialogTest : public test::HeaderBarRig
{
protected:
    // Clicks the save button; the dialog it opens.
    juce::AlertWindow* openDialog()
    {
        // Pending messages are run before the search, so the modal alert that the click leads to
        // has appeared when findModalAlert looks for it.
        click (saveName);
        test::runPendingMessages();
        return test::findModalAlert();
    }

    // As the window gets the key from the system.
    static void press (juce::AlertWindow& alert, int key)
    {
        // Called through the Component base, virtual dispatch still reaches the alert's own key
        // handling; running messages afterwards lets a closing dialog, or any window it opens,
        // settle before the test looks again.
        static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (key));
        test::runPendingMessages();
    }
};

// Each case selects a preset a different way and checks the proposed name: a built-in preset gets
// " Copy" appended whether or not it is modified, a user preset keeps its own name, and a name set
// with index -1 is proposed as given.
TEST_F (PresetSaveDialogTest, ProposesACopyOfABuiltInPresetAndAUserPresetsOwnName)
{
    // One user preset is written first, so the file count at the end shows whether any of the four
    // dialogs wrote a file.
    writeUserPreset ("Mine.kvpreset", "Mine", -20.0f);
    openBar();

    struct Case { std::function<void()> select; const char* proposed; };

    for (const auto& c : { Case { [&] { presets().loadPreset (0); }, "Init Copy" },
                           Case { [&] { presets().loadPreset (indexOf ("Pop Lead")); setTarget (-30.0f); }, "Pop Lead Copy" },
                           Case { [&] { presets().loadPreset (indexOf ("Mine")); setTarget (-30.0f); }, "Mine" },
                           Case { [&] { presets().setCurrentPreset (-1, "Restored"); }, "Restored" } })
    {
        c.select();
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "Save Preset");
        EXPECT_EQ (dialog->getTextEditorContents ("name"), c.proposed);
        EXPECT_EQ (dialog->getNumButtons(), 2);
        // Escape closes the dialog with nothing saved, so every case starts again with no modal
        // alert open.
        press (*dialog, juce::KeyPress::escapeKey);
        EXPECT_EQ (test::findModalAlert(), nullptr);
    }

    // Still only Mine.kvpreset: none of the four escaped dialogs wrote a file.
    EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetSaveDialogTest, SavesAsksBeforeReplacingAndExplainsWhatWentWrong)
{
    // Each case types a name, presses a key in the dialog, answers the window that follows (if
    // any) and then checks the current preset, the file count and what Mine.kvpreset holds.
    struct Case
    {
        const char* what;
        const char* typed;
        // The key pressed in the save dialog: Return to save, Escape to cancel.
        int dialogKey;
        const char* secondAnswer; // the button pressed in the window that follows, if any
        const char* secondMessage; // part of that window's message
        const char* current;       // the current preset's name afterwards
        float mineTarget;          // the target stored in Mine.kvpreset afterwards
        // Number of files in the preset folder afterwards.
        int files;
    };

    // Typed names are trimmed: "  New One " saves as "New One" beside Mine (2 files), and " Mine"
    // matches the existing preset, is asked about, and on Replace overwrites it with the -35
    // target set below.
    const std::vector<Case> cases {
        { "a new name", "  New One ", juce::KeyPress::returnKey, nullptr, nullptr, "New One", -20.0f, 2 },
        { "cancelled", "Other", juce::KeyPress::escapeKey, nullptr, nullptr, "Pop Lead", -20.0f, 1 },
        { "only spaces", "   ", juce::KeyPress::returnKey, "OK", "Please enter a name for the preset.", "Pop Lead", -20.0f, 1 },
        { "an existing name, kept", "Mine", juce::KeyPress::returnKey, "Cancel",
          "A user preset named \"Mine\" already exists. Do you want to replace it?", "Pop Lead", -20.0f, 1 },
        { "an existing name, replaced", " Mine", juce::KeyPress::returnKey, "Replace", "already exists", "Mine", -35.0f, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The folder is rebuilt for every case, so no case sees a file that an earlier one saved
        // or replaced.
        presetFolder().deleteRecursively();
        writeUserPreset ("Mine.kvpreset", "Mine", -20.0f);

        // The bar is opened on the first case only; later cases reuse it, so the rescan below is
        // needed to pick up the rewritten folder.
        if (processor == nullptr)
            openBar();

        presets().scanUserPresets();
        presets().loadPreset (indexOf ("Pop Lead"));
        // Modifying Pop Lead makes it dirty and gives the target that a replace writes into
        // Mine.kvpreset.
        setTarget (-35.0f);

        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("name")->setText (c.typed);
        press (*dialog, c.dialogKey);

        auto* second = test::findModalAlert();

        if (c.secondAnswer == nullptr)
        {
            EXPECT_EQ (second, nullptr);
        }
        else
        {
            ASSERT_NE (second, nullptr);
            EXPECT_TRUE (second->getDescription().contains (c.secondMessage)) << second->getDescription();
            // Presses the named button in the second window; the test stops if no such button is
            // found.
            ASSERT_TRUE (answerAlert (c.secondAnswer));
            EXPECT_EQ (test::findModalAlert(), nullptr);
        }

        // A save selects the saved preset, clean; anything else leaves the modified preset current.
        const auto saved = juce::String (c.current) != "Pop Lead";
        EXPECT_EQ (presets().getCurrentName(), c.current);
        // The current index names the same preset, so a save also added the saved preset to the
        // list and selected it.
        EXPECT_EQ (presets().getPresetName (presets().getCurrentIndex()), juce::String (c.current));
        EXPECT_EQ (presets().isDirty(), ! saved);
        EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFiles), c.files);

        Preset mine;
        // Mine.kvpreset must still be readable in every case; its first stored value stays -20
        // unless the case replaced it.
        ASSERT_TRUE (PresetManager::readPresetFile (presetFolder().getChildFile ("Mine.kvpreset"), mine));
        EXPECT_EQ (mine.name, "Mine");
        EXPECT_FLOAT_EQ (mine.values.front().value, c.mineTarget);
    }
}

// The save fails because the folder cannot be created; the warning names the folder, and neither
// the current preset nor the preset list changes.
TEST_F (PresetSaveDialogTest, AFailedSaveShowsTheReasonAndChangesNothing)
{
    openBar();
    // A file where the preset folder should be: the folder cannot be made.
    presetFolder().getParentDirectory().createDirectory();
    // A plain file takes the folder's path, so creating the folder fails.
    ASSERT_TRUE (presetFolder().replaceWithText ("not a folder"));
    presets().loadPreset (indexOf ("Pop Lead"));

    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    // Return accepts the proposed name, "Pop Lead Copy".
    press (*dialog, juce::KeyPress::returnKey);

    auto* problem = test::findModalAlert();
    ASSERT_NE (problem, nullptr);
    EXPECT_EQ (problem->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    const auto message = problem->getDescription();
    EXPECT_TRUE (message.contains ("The preset could not be saved to\n" + presetFolder().getFullPathName())) << message;
    EXPECT_TRUE (message.contains ("could not be created")) << message;

    press (*problem, juce::KeyPress::returnKey);
    EXPECT_EQ (test::findModalAlert(), nullptr);
    EXPECT_EQ (presets().getCurrentName(), "Pop Lead");
    // No user preset was added to the list, so it holds the built-in presets alone.
    EXPECT_EQ (presets().getNumPresets(), presets().getBuiltInCount());
}

TEST_F (PresetSaveDialogTest, AnswerArrivingAfterTheBarIsGoneDoesNothing)
{
    openBar();
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);

    // The window and then the bar are destroyed while their dialog stays open.
    window.reset();
    bar.reset();
    // Return after the bar is gone closes the dialog without saving: the preset folder is never
    // created.
    press (*dialog, juce::KeyPress::returnKey);

    EXPECT_EQ (test::findModalAlert(), nullptr);
    EXPECT_FALSE (presetFolder().exists());
}
// The dialog opened in the real editor by a click, then a name typed on the keyboard at once:
// the keys go to the dialog's own window, as the window manager hands the focus to a new
// window; nothing clicks into the field first.
class PresetSaveDialogKeys : public test::BarsTest
{
};

// Runs twice, once with the header bar's save button and once with the browser's "+ Save as..."
// entry; each run must save a preset named by the keys typed.
TEST_F (PresetSaveDialogKeys, ANameTypedAsTheDialogOpensIsTheSavedName)
{
    struct Case { const char* opener; bool inBrowser; };

    for (const auto& c : { Case { saveName.toRawUTF8(), false }, Case { "+ Save as...", true } })
    {
        SCOPED_TRACE (c.opener);
        presetFolder().deleteRecursively();
        // A fresh processor and editor for each opener, after the folder is cleared, so the later
        // run finds exactly one file of its own.
        makeProcessor();
        test::TestEditor editor (*processor);
        test::MouseDriver mouse (editor);
        presets().loadPreset (indexOf ("Pop Lead"));

        // Both branches are cast to Component& so that the conditional expression has one type.
        auto& parent = c.inBrowser ? static_cast<juce::Component&> (*test::findChild<PresetBrowser> (editor.getCanvas()))
                                   : static_cast<juce::Component&> (*test::findChild<HeaderBar> (editor.getCanvas()));
        auto& opener = child (parent, c.opener);
        // The click lands at the opener's centre, converted into the editor's coordinates, as the
        // mouse driver expects.
        mouse.click (editor.getLocalPoint (&opener, opener.getLocalBounds().getCentre().toFloat()));
        test::runPendingMessages();

        auto* dialog = test::findModalAlert();
        ASSERT_NE (dialog, nullptr);
        // The saved name ends up "Take 2", not "Pop Lead CopyTake 2", so the first typed key
        // replaces the proposed text.
        ASSERT_EQ (dialog->getTextEditorContents ("name"), "Pop Lead Copy");

        test::KeyDriver keys (*dialog);
        // KeyDriver sends real X key events to the dialog's own window and cannot work without an
        // X display.
        ASSERT_TRUE (keys.isOpen()) << "needs an X display";

        // Shift is held for the first key only, giving "Take 2".
        for (const auto key : { XK_t, XK_a, XK_k, XK_e, XK_space, XK_2 })
            keys.type (key, key == XK_t ? test::KeyDriver::shift : test::KeyDriver::none);

        // typeClosingKey reports whether Return actually closed the window.
        ASSERT_TRUE (test::typeClosingKey (*dialog, XK_Return)) << "Return left the window open";
        test::runPendingMessages();

        EXPECT_EQ (test::findModalAlert(), nullptr);
        EXPECT_EQ (presets().getCurrentName(), "Take 2");

        const auto files = presetFolder().findChildFiles (juce::File::findFiles, false);
        ASSERT_EQ (files.size(), 1);
        Preset saved;
        ASSERT_TRUE (PresetManager::readPresetFile (files[0], saved));
        EXPECT_EQ (saved.name, "Take 2");
    }
}
} // namespace
} // namespace kestrovan
