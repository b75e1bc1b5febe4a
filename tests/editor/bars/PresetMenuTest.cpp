// The header bar's preset menu: its items and ids as built, and the menu as the user sees it,
// opened by a click on the preset name and answered through its real popup window.
#include "editor/bars/HeaderBar.h"
#include "editor/bars/PresetMenu.h"

#include "BarsTestRig.h"

#include <set>

namespace kestrovan
{
namespace
{
// A preset with only its name and factory flag set; every other field keeps Preset's defaults.
Preset makePreset (const juce::String& name, bool factory)
{
    Preset preset;
    preset.name = name;
    preset.isFactory = factory;
    return preset;
}

// One line of a built menu: "#" for a section header, "---" for a separator, otherwise the text
// with its id, and "+" when ticked, "x" when disabled.
std::vector<juce::String> describe (const juce::PopupMenu& menu)
{
    std::vector<juce::String> lines;

    // The iterator is made without searching submenus, so it walks only the top-level items in
    // order.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            lines.push_back ("---");
        else if (item.isSectionHeader)
            lines.push_back ("# " + item.text);
        else
            lines.push_back (item.text + " " + juce::String (item.itemID) + (item.isTicked ? " +" : "")
                             + (item.isEnabled ? "" : " x"));
    }

    return lines;
}

TEST (PresetMenu, HoldsFactoryThenUserPresetsThenTheTwoActions)
{
    struct Case
    {
        const char* what;
        std::vector<Preset> presets;
        int current;
        std::vector<juce::String> lines;
    };

    // Preset ids count up from 1000 by list index, and the two actions keep ids 1 and 2. An empty
    // user section shows a disabled placeholder with id -1. The current index picks the ticked
    // item, and -1 ticks none.
    const std::vector<Case> cases {
        { "no user presets",
          { makePreset ("Init", true), makePreset ("Pop", true), makePreset ("Rap", true) },
          1,
          { "# Factory", "Init 1000", "Pop 1001 +", "Rap 1002", "# User", "(no user presets yet) -1 x", "---",
            "Save Preset As... 1", "Rescan User Presets 2" } },
        { "user presets, none current",
          { makePreset ("Init", true), makePreset ("Pop", true), makePreset ("Mine", false), makePreset ("Yours", false) },
          -1,
          { "# Factory", "Init 1000", "Pop 1001", "# User", "Mine 1002", "Yours 1003", "---", "Save Preset As... 1",
            "Rescan User Presets 2" } },
        { "a user preset current",
          { makePreset ("Init", true), makePreset ("Mine", false) },
          1,
          { "# Factory", "Init 1000", "# User", "Mine 1001 +", "---", "Save Preset As... 1", "Rescan User Presets 2" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (describe (PresetMenu::build (c.presets, c.current)), c.lines) << c.what;
}

TEST (PresetMenu, PresetIdsNeverMeetTheActionsOnALongList)
{
    std::vector<Preset> presets { makePreset ("Init", true) };

    // Init plus 10001 more presets, where i below 107 makes 106 factory ones. That gives 107
    // factory entries, 9895 user entries and 10002 in all.
    for (int i = 1; i <= 10001; ++i)
        presets.push_back (makePreset ("P" + juce::String (i), i < 107));

    const auto menu = PresetMenu::build (presets, 10001);
    std::set<int> ids;
    int presetItems = 0;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator || item.isSectionHeader)
            continue;

        // insert() gives false in .second for an id already in the set, so any clash between two
        // items fails here.
        EXPECT_TRUE (ids.insert (item.itemID).second) << "id " << item.itemID << " twice";

        // presetIndexForResult turns a menu id back into a list index, and gives a negative value
        // for ids that are not presets. Each index must name the item's own preset, and only 10001
        // may be ticked.
        if (const auto index = PresetMenu::presetIndexForResult (item.itemID); index >= 0)
        {
            ++presetItems;
            EXPECT_EQ (presets[(size_t) index].name, item.text);
            EXPECT_EQ (item.isTicked, index == 10001);
        }
        else
        {
            EXPECT_TRUE (item.itemID == PresetMenu::saveAsId || item.itemID == PresetMenu::rescanId) << item.text;
        }
    }

    // Every preset appears once as an item that maps back to an index.
    EXPECT_EQ (presetItems, (int) presets.size());
}

class PresetMenuWindow : public test::HeaderBarRig
{
protected:
    void open()
    {
        // The window is given the focus before any click, because the framework closes a popup
        // menu at once while no window has had it.
        focusWindow (openBar());
    }

    // Opens the menu with a click on the preset name; the texts of its entries.
    std::vector<juce::String> openMenu()
    {
        click ("Preset");
        std::vector<juce::String> texts;

        // With no menu window open, the list stays empty, and the size checks in the test report
        // that.
        if (auto* menu = test::findTopMenuWindow())
            for (const auto& entry : test::readMenu (*menu))
                texts.push_back (entry.isSeparator ? "---" : entry.text);

        return texts;
    }
};

TEST_F (PresetMenuWindow, ChoosingAnEntryLoadsRescansOrOpensTheSaveDialog)
{
    writeUserPreset ("Alpha.kvpreset", "Alpha", -20.0f);
    open();

    auto texts = openMenu();
    // The Factory header, 107 factory presets, the User header, Alpha, the separator and the two
    // actions: 1 + 107 + 1 + 1 + 1 + 2 = 113.
    ASSERT_EQ (texts.size(), (size_t) (1 + 107 + 1 + 1 + 1 + 2));
    EXPECT_EQ (texts.front(), "Factory");
    EXPECT_EQ (texts[1], "Init");
    EXPECT_EQ (texts[108], "User");
    EXPECT_EQ (texts[109], "Alpha");
    EXPECT_EQ (std::vector<juce::String> (texts.end() - 3, texts.end()),
               (std::vector<juce::String> { "---", "Save Preset As...", "Rescan User Presets" }));

    // Pending messages are run so that the menu's answer is handled before the state is read.
    ASSERT_TRUE (test::pressMenuEntry ("Alpha"));
    test::runPendingMessages();
    EXPECT_EQ (presets().getCurrentName(), "Alpha");
    EXPECT_EQ (target(), -20.0f);

    // Beta is written after the processor was made, so only the rescan below brings it into the
    // list.
    writeUserPreset ("Beta.kvpreset", "Beta", -21.0f);
    openMenu();
    ASSERT_TRUE (test::pressMenuEntry ("Rescan User Presets"));
    test::runPendingMessages();
    // The factory presets take indexes 0 to 106, so Alpha is at 107 and Beta follows at 108.
    EXPECT_EQ (indexOf ("Beta"), 108);
    EXPECT_EQ (presets().getCurrentName(), "Alpha"); // still current after the rescan

    texts = openMenu();
    EXPECT_EQ (texts[110], "Beta");
    ASSERT_TRUE (test::pressMenuEntry ("Save Preset As..."));
    test::runPendingMessages();
    auto* dialog = test::findModalAlert();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Preset");
    // The name field of the save dialog starts with the current preset's name, Alpha.
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "Alpha");
}
} // namespace
} // namespace kestrovan
