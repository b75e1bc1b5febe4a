// The settings menu: what it holds for the editor as it is (items, ids, ticks), and what each
// choice does when made in the real menu opened from the header bar's settings button.
#include "editor/look/Skins.h"
#include "editor/look/UiSettings.h"
#include "editor/modules/ModuleRack.h"
#include "editor/overlays/AboutOverlay.h"
#include "editor/shell/FolderOpener.h"
#include "editor/text/Translations.h"

#include "EditorWindowRig.h"
#include "support/editor/ControlTestSupport.h"
#include "support/editor/SourceBarRig.h"

namespace kestrovan
{
namespace
{
// One line per entry, submenus indented under theirs: "# header", "---", "text id", "+" when
// ticked, "x" when disabled, "text >" for a submenu.
void describe (const juce::PopupMenu& menu, const juce::String& indent, std::vector<juce::String>& lines)
{
    // Walks the items in menu order; a submenu's own line comes before its items, which recurse
    // with two more spaces of indent, so a ticked "FLAC" with id 301 inside a submenu gives "
    // FLAC 301 +".
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        // Separators and section headers are tested first, so they never get an id; a submenu's
        // line carries only its text and " >", and its items follow on the next lines.
        if (item.isSeparator)
            lines.push_back (indent + "---");
        else if (item.isSectionHeader)
            lines.push_back (indent + "# " + item.text);
        else if (item.subMenu != nullptr)
            lines.push_back (indent + item.text + " >");
        else
            lines.push_back (indent + item.text + " " + juce::String (item.itemID) + (item.isTicked ? " +" : "")
                             + (item.isEnabled ? "" : " x"));

        // The recursion runs after the submenu's own line is pushed, which keeps each item
        // directly under its parent line.
        if (item.subMenu != nullptr)
            describe (*item.subMenu, indent + "  ", lines);
    }
}

// Top-level entries start with an empty indent.
std::vector<juce::String> describe (const juce::PopupMenu& menu)
{
    std::vector<juce::String> lines;
    describe (menu, {}, lines);
    return lines;
}

// The lines of the menu for one set of ticks; the standalone's lines only when asked for.
std::vector<juce::String> expectedMenu (int size, int skin, int language, bool tooltips, int format)
{
    // Produces the same " +" suffix that describe appends for a ticked item, so both sides compare
    // line for line.
    const auto tick = [] (bool ticked) { return juce::String (ticked ? " +" : ""); };
    const char* sizes[] = { "75 %", "90 %", "100 %", "125 %", "150 %" };
    const char* skins[] = { "Alto - Graphite", "Tenor - Amber", "Bass - Liquid", "Soprano - Pearl" };
    const char* formats[] = { "WAV (24 bit)", "FLAC", "OGG" };

    // Ids by group: sizes from 100, skins from 200, formats from 300 and languages from 400, with
    // the plain items at 1 to 5. For example, size 2 gives the line "  100 % 102 +".
    std::vector<juce::String> lines { "# KESTROVAN 1.0.0", tr ("Language") + " >" };

    // Only the first three languages are listed; an index outside 0 to 2 ticks none of them.
    for (int i = 0; i < 3; ++i)
        lines.push_back ("  " + getLanguages()[(size_t) i].name + " " + juce::String (400 + i) + tick (i == language));

    lines.push_back (tr ("Skin") + " >");
    for (int i = 0; i < 4; ++i)
        lines.push_back ("  " + juce::String (skins[i]) + " " + juce::String (200 + i) + tick (i == skin));

    lines.push_back (tr ("Interface Size") + " >");
    for (int i = 0; i < 5; ++i)
        lines.push_back ("  " + juce::String (sizes[i]) + " " + juce::String (100 + i) + tick (i == size));

    lines.push_back (tr ("Show Tooltips") + " 1" + tick (tooltips));
    lines.push_back (tr ("Reset Module Layout") + " 4");

    // A negative format drops both the Recording Format submenu and the recordings folder item,
    // which is how the plug-in's menu is described.
    if (format >= 0)
    {
        lines.push_back (tr ("Recording Format") + " >");
        for (int i = 0; i < 3; ++i)
            lines.push_back ("  " + juce::String (formats[i]) + " " + juce::String (300 + i) + tick (i == format));
        lines.push_back (tr ("Open Recordings Folder") + " 5");
    }

    // The folder and About items always come after the separator, in the plug-in and in the
    // standalone alike.
    lines.push_back ("---");
    lines.push_back (tr ("Open User Preset Folder") + " 2");
    lines.push_back (tr ("About KESTROVAN") + " 3");
    return lines;
}

struct MenuCase
{
    const char* what;
    bool standalone;
    // The test derives the height as the width divided by 1.6.
    int width;           // the editor's
    int skin;
    const char* language; // as selected; an unknown code selects English
    // Written to the shared settings before the editor exists. The cases expect a stored 7 to tick
    // the last format and a stored -3 to tick the first.
    int storedFormat;
    // With 75 % at 1080 wide, 90 % is 1296: a width of 1310 is 14 away and ticks 90 %, while 1320
    // is 24 away and ticks no size.
    int tickedSize, tickedLanguage, tickedFormat; // -1: none ticked (format: no such submenu)
};

// Makes gtest print a failing case by its description.
void PrintTo (const MenuCase& c, std::ostream* os) { *os << c.what; }

class SettingsMenuContents : public test::EditorTest, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P (SettingsMenuContents, ShowsTheChoicesOfTheDeliverableWithTheCurrentOnesTicked)
{
    const auto& c = GetParam();
    // The settings object is shared and persists across tests, so each value is stored here and
    // the record format is reset at the end.
    const auto settings = UiSettings::getShared();
    settings->setRecordFormat (c.storedFormat);
    settings->setSkin (c.skin);         // the editor applies what is stored
    settings->setLanguage (c.language);

    auto processor = test::makeProcessor (c.standalone);
    test::TestEditor editor (*processor);
    // For example, 1310 / 1.6 = 818.75, which rounds to a height of 819.
    editor.setSize (c.width, juce::roundToInt (c.width / 1.6));

    // Tooltips are expected ticked in every case, since none of them turns them off.
    EXPECT_EQ (describe (editor.createSettingsMenu()),
               expectedMenu (c.tickedSize, c.skin, c.tickedLanguage, true, c.standalone ? c.tickedFormat : -1));

    settings->setRecordFormat (0);
}

INSTANTIATE_TEST_SUITE_P (Editor, SettingsMenuContents,
                          ::testing::Values (MenuCase { "plug-in as it opens", false, 1296, 0, "en", 0, 1, 0, -1 },
                                             MenuCase { "90 % within 14 units", false, 1310, 1, "ru", 0, 1, 1, -1 },
                                             MenuCase { "between two sizes", true, 1320, 2, "es", 1, -1, 2, 1 },
                                             MenuCase { "100 % within 14 units", true, 1454, 3, "de", 0, 2, 0, 0 },
                                             MenuCase { "largest size, format beyond the list", true, 2160, 0, "en", 7, 4, 0, 2 },
                                             MenuCase { "smallest size, negative format", true, 1080, 0, "en", -3, 0, 0, 0 }),
                          [] (const auto& info) {
                              // gtest accepts only letters, digits and underscores in names. "90 %
                              // within 14 units" loses the "%" and becomes "90__within_14_units".
                              return juce::String (info.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 ")
                                  .replaceCharacter (' ', '_').toStdString();
                          });

// The desktop's file manager as the tests see it: the folders it was asked to open.
class FolderRequests
{
public:
    // Replaces the desktop's folder opener with a recorder that keeps each folder and answers with
    // succeed.
    FolderRequests()
    {
        FolderOpener::getDesktopCall() = [this] (const juce::File& folder) {
            opened.push_back (folder);
            return succeed;
        };
    }

    // Puts the default opener back so later tests reach the real desktop call.
    ~FolderRequests() { FolderOpener::getDesktopCall() = FolderOpener::makeDefaultDesktopCall(); }

    std::vector<juce::File> opened;
    bool succeed = true;
};

class SettingsMenuChoices : public test::EditorWindowRig
{
protected:
    explicit SettingsMenuChoices (bool standalone = true) : EditorWindowRig (standalone) {}

    ~SettingsMenuChoices() override { UiSettings::getShared()->setRecordFormat (0); }

    // Looks up the rack among the canvas's children each time it is called, so it finds the
    // current rack.
    ModuleRack& rack() { return *test::findChild<ModuleRack> (editor->getCanvas()); }
    // Counts only the editor's direct children that are tooltip windows.
    int tooltipWindows()
    {
        int count = 0;

        for (auto* child : editor->getChildren())
            count += dynamic_cast<juce::TooltipWindow*> (child) != nullptr ? 1 : 0;

        return count;
    }

    // A member of the fixture, so every folder the menu opens in these tests is recorded rather
    // than shown.
    FolderRequests folders;
};

// The cases share one editor and run in order: "tooltips off" and "tooltips on" choose the same
// item twice, and the preset folder case relies on the recordings case before it.
TEST_F (SettingsMenuChoices, EachChoiceDoesWhatItSays)
{
    // Stops the test before deleteRecursively could be called on an empty File.
    ASSERT_TRUE (getRecordingsFolder() != juce::File());
    // Both folders are removed so that the isDirectory checks show the menu created them.
    getRecordingsFolder().deleteRecursively();
    PresetManager::getUserPresetFolder().deleteRecursively();

    struct Case
    {
        const char* what;
        juce::StringArray path;
        std::function<void()> before;
        std::function<void()> check;
    };

    // A SafePointer becomes null when its component is deleted, which the skin and language cases
    // use to detect a rebuild.
    juce::Component::SafePointer<juce::Component> control;
    const auto settings = UiSettings::getShared();

    const std::vector<Case> cases {
        { "a size", { tr ("Interface Size"), "100 %" }, {}, [&] { EXPECT_EQ (editor->getWidth(), 1440); EXPECT_EQ (editor->getHeight(), 900); } },
        { "another size", { tr ("Interface Size"), "75 %" }, {}, [&] { EXPECT_EQ (editor->getWidth(), 1080); EXPECT_EQ (editor->getHeight(), 675); } },
        { "tooltips off", { tr ("Show Tooltips") }, {}, [&] { EXPECT_EQ (tooltipWindows(), 0); } },
        { "tooltips on", { tr ("Show Tooltips") }, {}, [&] { EXPECT_EQ (tooltipWindows(), 1); } },
        { "layout reset", { tr ("Reset Module Layout") },
          [&] { rack().applyLayoutString ("protection:1,music:0,range:0"); },
          [&] {
              // The reset gives this layout whatever layout was applied before, and it is written
              // to the stored settings as well.
              EXPECT_EQ (rack().getLayoutString(), "range:1,music:1,protection:1");
              EXPECT_EQ (settings->getModuleLayout(), "range:1,music:1,protection:1");
          } },
        { "a recording format", { tr ("Recording Format"), "FLAC" }, {}, [&] { EXPECT_EQ (settings->getRecordFormat(), 1); } },
        { "another recording format", { tr ("Recording Format"), "OGG" }, {}, [&] { EXPECT_EQ (settings->getRecordFormat(), 2); } },
        { "the recordings folder", { tr ("Open Recordings Folder") }, {}, [&] {
              // The recordings folder is the first one opened in this test, so exactly one request
              // is expected.
              EXPECT_EQ (folders.opened, std::vector<juce::File> { getRecordingsFolder() });
              EXPECT_TRUE (getRecordingsFolder().isDirectory());
          } },
        { "the user preset folder", { tr ("Open User Preset Folder") }, [&] { folders.opened.clear(); }, [&] {
              EXPECT_EQ (folders.opened, std::vector<juce::File> { PresetManager::getUserPresetFolder() });
              EXPECT_TRUE (PresetManager::getUserPresetFolder().isDirectory());
          } },
        { "the About card", { tr ("About KESTROVAN") }, {}, [&] {
              auto* about = test::findChild<AboutOverlay> (editor->getCanvas());
              EXPECT_TRUE (about->isVisible());
              EXPECT_TRUE (about->hasKeyboardFocus (true));
              // Hidden again so the cases that follow start without the card shown.
              about->setVisible (false);
          } },
        { "a skin", { tr ("Skin"), "Soprano - Pearl" }, [&] { control = editor->findControl ("target"); }, [&] {
              EXPECT_EQ (settings->getSkin(), 3);
              EXPECT_EQ (getSkinIndex(), 3);
              // The rebuild happens on a tick, so the control found before the choice is gone only
              // after it.
              editor->tick();
              EXPECT_EQ (control.getComponent(), nullptr); // rebuilt
          } },
        { "a language", { tr ("Language"), getLanguages()[2].name }, [&] { control = editor->findControl ("target"); }, [&] {
              EXPECT_EQ (settings->getLanguage(), "es");
              EXPECT_EQ (getCurrentLanguageCode(), "es");
              editor->tick();
              EXPECT_EQ (control.getComponent(), nullptr);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (c.before)
            c.before();

        chooseInSettingsMenu (c.path);
        // Prints the alert's text when a choice unexpectedly raised one.
        EXPECT_EQ (test::findModalAlert(), nullptr) << test::alertText();
        c.check();
    }
}

TEST_F (SettingsMenuChoices, AFolderThatCannotBeCreatedOrOpenedIsReported)
{
    const auto presets = PresetManager::getUserPresetFolder();
    const auto recordings = getRecordingsFolder();
    recordings.deleteRecursively();
    presets.deleteRecursively();

    struct Case
    {
        const char* what;
        const char* item;
        juce::File folder;
        bool blockedByAFile;
        bool desktopRefuses;
        const char* message;
    };

    // A file at the folder's path makes creation fail, and the desktop is never asked; a refusing
    // desktop is asked once and fails.
    const std::vector<Case> cases {
        { "a file in the way", "Open User Preset Folder", presets, true, false, "The folder could not be created: {folder}" },
        { "the desktop refuses", "Open User Preset Folder", presets, false, true, "The folder could not be opened: {folder}" },
        { "a file in the way", "Open Recordings Folder", recordings, true, false, "The folder could not be created: {folder}" },
        { "the desktop refuses", "Open Recordings Folder", recordings, false, true, "The folder could not be opened: {folder}" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.item) + ", " + c.what);
        c.folder.deleteRecursively();
        // Both deletions are needed because the path may hold a directory or a file left by an
        // earlier case.
        c.folder.deleteFile();

        if (c.blockedByAFile)
            ASSERT_TRUE (c.folder.getParentDirectory().createDirectory() && c.folder.replaceWithText ("in the way"));

        folders.succeed = ! c.desktopRefuses;
        folders.opened.clear();
        chooseInSettingsMenu ({ tr (c.item) });

        // The alert starts with the item's text, then the translated message with the folder's
        // full path in place of {folder}.
        EXPECT_EQ (test::alertText(), juce::String (c.item) + ". " + tr (c.message, { { "folder", c.folder.getFullPathName() } }));
        EXPECT_EQ (folders.opened.size(), c.desktopRefuses ? 1u : 0u);
        test::dismissAlert();
        // Removes the blocking file so that the next case starts from an empty path.
        c.folder.deleteFile();
    }
}

class SettingsMenuInPlugin : public SettingsMenuChoices
{
protected:
    SettingsMenuInPlugin() : SettingsMenuChoices (false) {}
};

TEST_F (SettingsMenuInPlugin, AChoiceArrivingAfterTheEditorIsGoneDoesNothing)
{
    // The false argument leaves the choice pending, to be delivered only when pending messages
    // run.
    chooseInSettingsMenu ({ tr ("Skin"), "Bass - Liquid" }, false);

    // The host closes the window before the choice is delivered.
    editor.reset();
    test::runPendingMessages();

    // Neither the stored skin nor the applied skin changes from 0.
    EXPECT_EQ (UiSettings::getShared()->getSkin(), 0);
    EXPECT_EQ (getSkinIndex(), 0);
}
} // namespace
} // namespace kestrovan
