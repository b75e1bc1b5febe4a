// The preset browser on the real processor in a real window: what its list shows for each search
// and tab, what clicks on its rows do, and how it follows the preset list, the current preset and
// the favourites changed elsewhere.
#include "editor/bars/HeaderBar.h"
#include "editor/bars/PresetBrowser.h"
#include "engine/presets/FactoryPresets.h"

#include "BarsTestRig.h"
#include "support/editor/UiDriver.h"

#include <map>

namespace kestrovan
{
namespace
{
using Lines = std::vector<juce::String>;

class PresetBrowserTest : public test::BarsTest
{
protected:
    // The processor (made now, so that the preset files written before are listed) and the
    // browser at its size on the plug-in's canvas, in a window.
    void open()
    {
        writeUserPreset ("Alpha.kvpreset", "Alpha", -20.0f);
        writeUserPreset ("Beta.kvpreset", "Beta", -21.0f);
        makeProcessor();
        browser = std::make_unique<PresetBrowser> (presets());
        browser->setLookAndFeel (lookAndFeel.get());
        browser->setBounds (0, 0, 198, 616);
        mouse = std::make_unique<test::MouseDriver> (*browser);
    }

    // The rows as text: "# Category count" with "v" (open) or ">" (closed) for a header, the
    // name for a preset.
    Lines lines()
    {
        const auto list = presets().getPresets();
        Lines result;

        for (const auto& row : browser->getRows())
            result.push_back (row.presetIndex < 0 ? "# " + row.label + " " + juce::String (row.count) + (row.expanded ? " v" : " >")
                                                  : list[(size_t) row.presetIndex].name);
        return result;
    }

    // Where a row lies in the browser: on its name, or on its heart. The list is scrolled, as
    // with the scroll bar, until the row is in view.
    juce::Point<float> rowPoint (int row, bool heart)
    {
        auto& viewport = *test::findChild<juce::Viewport> (*browser);
        auto& list = *viewport.getViewedComponent();
        const auto top = PresetBrowser::rowHeight * row;

        if (top < viewport.getViewPositionY() || top + PresetBrowser::rowHeight > viewport.getViewPositionY() + viewport.getViewHeight())
            viewport.setViewPosition (0, top);

        const auto x = heart ? (float) list.getWidth() - 15.0f : 40.0f;
        return browser->getLocalPoint (&list, juce::Point<float> (x, (float) (PresetBrowser::rowHeight * row + 15)));
    }

    int rowOf (const juce::String& line)
    {
        const auto all = lines();
        const auto found = std::find (all.begin(), all.end(), line);
        EXPECT_NE (found, all.end()) << line;
        return (int) (found - all.begin());
    }

    void clickRow (const juce::String& line, bool heart = false) { mouse->click (rowPoint (rowOf (line), heart)); }

    void clickTab (const char* text)
    {
        mouse->click (child (*browser, text).getBounds().getCentre().toFloat());
    }

    void search (const juce::String& text)
    {
        test::findChild<juce::TextEditor> (*browser)->setText (text);
        test::runPendingMessages();
    }

    // The grouped view: every category with its count, the open ones followed by their presets.
    static Lines grouped (const std::map<juce::String, Lines>& open, int userCount)
    {
        Lines result;
        const auto add = [&] (const juce::String& category, int count)
        {
            const auto presetsShown = open.find (category);
            result.push_back ("# " + category + " " + juce::String (count) + (presetsShown != open.end() ? " v" : " >"));

            if (presetsShown != open.end())
                result.insert (result.end(), presetsShown->second.begin(), presetsShown->second.end());
        };

        add ("Init", 1);

        for (const auto& category : getFactoryCategories())
            add (category.name, (int) category.presets.size());

        add ("User", userCount);
        return result;
    }

    static Lines categoryNames (size_t category)
    {
        Lines names;

        for (const auto& preset : getFactoryCategories()[category].presets)
            names.push_back (preset.name);

        return names;
    }

    std::unique_ptr<PresetBrowser> browser;
    std::unique_ptr<test::MouseDriver> mouse;
};

TEST_F (PresetBrowserTest, ShowsGroupedOrFlatListsForEachSearchAndTab)
{
    settings->toggleFavourite ("Whisper Pop");
    settings->toggleFavourite ("Alpha");
    settings->toggleFavourite ("whisper pop"); // favourites are case-sensitive
    open();

    Lines pop;
    for (const auto& preset : presets().getPresets())
        if (preset.name.containsIgnoreCase ("pop"))
            pop.push_back (preset.name);
    ASSERT_EQ (pop, (Lines { "Pop Lead", "Modern Pop Sheen", "Whisper Pop", "Synthpop Vocal", "Latin Pop" }));

    struct Case { const char* tab; const char* search; Lines lines; };

    for (const auto& c : { Case { "All", "", grouped ({ { "Init", { "Init" } } }, 2) },
                           Case { "All", "pOP", pop },
                           Case { "All", "   ", grouped ({ { "Init", { "Init" } } }, 2) },
                           Case { "All", " whisper pop ", { "Whisper Pop" } },
                           Case { "Favorites", "", { "Whisper Pop", "Alpha" } },
                           Case { "Favorites", "AL", { "Alpha" } },
                           Case { "User", "", { "Alpha", "Beta" } },
                           Case { "User", "b", { "Beta" } },
                           Case { "User", "pop", {} },
                           Case { "All", "", grouped ({ { "Init", { "Init" } } }, 2) } })
    {
        clickTab (c.tab);
        search (c.search);
        EXPECT_EQ (lines(), c.lines) << c.tab << " \"" << c.search << "\"";
        EXPECT_TRUE (dynamic_cast<juce::Button&> (child (*browser, c.tab)).getToggleState());
    }
}

TEST_F (PresetBrowserTest, RowClicksOpenCategoriesLoadPresetsAndToggleHeartsButNotAfterADrag)
{
    open();

    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* current;
        juce::StringArray favourites;
        Lines lines;
    };

    const auto userOpen = grouped ({ { "User", { "Alpha", "Beta" } } }, 2);
    const auto dragFrom = [this] (const juce::String& line, bool heart, juce::Point<float> by) {
        const auto from = rowPoint (rowOf (line), heart);
        mouse->drag (from, from + by);
    };

    const std::vector<Step> steps {
        { "close Init", [&] { clickRow ("# Init 1 v"); }, "Init", {}, grouped ({}, 2) },
        { "open User", [&] { clickRow ("# User 2 >"); }, "Init", {}, userOpen },
        { "heart of Beta", [&] { clickRow ("Beta", true); }, "Init", { "Beta" }, userOpen },
        { "load Alpha", [&] { clickRow ("Alpha"); }, "Alpha", { "Beta" }, userOpen },
        { "drag from Beta", [&] { dragFrom ("Beta", false, { 0.0f, 20.0f }); }, "Alpha", { "Beta" }, userOpen },
        { "drag on Beta's heart", [&] { dragFrom ("Beta", true, { -30.0f, 0.0f }); }, "Alpha", { "Beta" }, userOpen },
        { "drag on a header", [&] { dragFrom ("# User 2 v", false, { 0.0f, 12.0f }); }, "Alpha", { "Beta" }, userOpen },
        { "search, heart Pop Lead", [&] { search ("pop lead"); clickRow ("Pop Lead", true); }, "Alpha", { "Beta", "Pop Lead" },
          { "Pop Lead" } },
        { "load it from the search", [&] { clickRow ("Pop Lead"); }, "Pop Lead", { "Beta", "Pop Lead" }, { "Pop Lead" } },
        { "clear the search", [&] { search ({}); }, "Pop Lead", { "Beta", "Pop Lead" },
          grouped ({ { "Pop & R&B", categoryNames (1) }, { "User", { "Alpha", "Beta" } } }, 2) },
        { "heart of Beta again", [&] { clickRow ("Beta", true); }, "Pop Lead", { "Pop Lead" },
          grouped ({ { "Pop & R&B", categoryNames (1) }, { "User", { "Alpha", "Beta" } } }, 2) },
    };

    for (const auto& step : steps)
    {
        step.act();
        browser->tick();
        EXPECT_EQ (presets().getCurrentName(), step.current) << step.what;
        EXPECT_EQ (settings->getFavourites(), step.favourites) << step.what;
        EXPECT_EQ (lines(), step.lines) << step.what;
    }
}

TEST_F (PresetBrowserTest, FollowsRescansSavesAndFavouritesAndPresetsLoadedElsewhere)
{
    open();
    HeaderBar bar (*processor);
    bar.setLookAndFeel (lookAndFeel.get());
    bar.setBounds (0, 0, 1392, 60);
    test::TestWindow barWindow (bar);
    clickTab ("User");
    search ("LPH");
    ASSERT_EQ (lines(), (Lines { "Alpha" }));

    // Alpha becomes Zeta: the count stays, every index moves, and nothing matches the search.
    ASSERT_TRUE (presetFolder().getChildFile ("Alpha.kvpreset").deleteFile());
    writeUserPreset ("Zeta.kvpreset", "Zeta", -26.0f);
    presets().scanUserPresets();

    // A click before the next tick must not load what is now at the row's old place.
    mouse->click (rowPoint (0, false));
    EXPECT_EQ (presets().getCurrentName(), "Init");
    EXPECT_EQ (lines(), Lines {});

    search ({});
    EXPECT_EQ (lines(), (Lines { "Beta", "Zeta" }));
    clickRow ("Beta");
    EXPECT_EQ (presets().getCurrentName(), "Beta");
    EXPECT_EQ (target(), -21.0f);

    presets().saveUserPreset ("Gamma");
    browser->tick();
    EXPECT_EQ (lines(), (Lines { "Beta", "Gamma", "Zeta" }));

    // The header bar's heart reaches the Favorites tab at the next tick, both ways.
    clickTab ("Favorites");
    EXPECT_EQ (lines(), Lines {});
    barWindow.click (child (bar, "Add this preset to your favourites"));
    browser->tick();
    EXPECT_EQ (lines(), (Lines { "Gamma" }));
    clickRow ("Gamma", true);
    bar.tick();
    EXPECT_EQ (lines(), Lines {});
    EXPECT_EQ (dynamic_cast<juce::Button&> (child (bar, "Add this preset to your favourites")).getTooltip(),
               "Add this preset to your favourites");

    // A preset loaded by the bar opens its category in the grouped view.
    clickTab ("All");
    presets().loadPreset (0);
    browser->tick();
    barWindow.click (child (bar, "Next preset"));
    browser->tick();
    EXPECT_EQ (lines(), grouped ({ { "Init", { "Init" } }, { "Vocals", categoryNames (0) }, { "User", { "Beta", "Gamma", "Zeta" } } }, 3));
}
} // namespace
} // namespace kestrovan
