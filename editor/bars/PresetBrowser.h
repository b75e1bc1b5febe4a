#pragma once

#include "editor/displays/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace kestrovan
{
class PresetManager;
class UiSettings;

// The preset panel at the left of the main area: a search box, the All / Favorites / User tabs, the
// scrolling list of presets and "+ Save as...". With an empty search on "All" the list is grouped
// by category under headers that open and close; otherwise it is a flat list of the matching
// presets. A click on a row loads its preset, a click on its heart toggles the favourite.
//
// The browser keeps its own copy of the names and categories, read again only when the preset
// list changes, so typing in the search box filters in memory. It follows the current preset, the
// list and the favourites on every tick. Message thread only.
class PresetBrowser : public juce::Component, public Animated
{
public:
    enum class Filter : int
    {
        all = 0,
        favourites = 1,
        user = 2
    };

    // One line of the list: a category header (presetIndex -1) or a preset.
    struct Row
    {
        juce::String label; // the category of a header row; empty for a preset row
        int presetIndex = -1;
        bool expanded = false;
        int count = 0; // presets in a header row's category
    };

    static constexpr int rowHeight = 30;
    static constexpr int heartColumn = 30; // the right end of a preset row

    explicit PresetBrowser (PresetManager& presetManager);
    ~PresetBrowser() override;

    void tick() override;

    // Builds the rows again from the copy of the list, the search text, the tab and the open
    // categories.
    void rebuild();

    void resized() override;
    void paint (juce::Graphics&) override;

    const std::vector<Row>& getRows() const noexcept { return rows; }

    std::function<void()> onSaveAs; // the "+ Save as..." button

private:
    // The rows, 30 px apart, in the browser's viewport.
    class List : public juce::Component
    {
    public:
        explicit List (PresetBrowser& owner);

        void paint (juce::Graphics&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        void paintHeader (juce::Graphics&, const Row&, float y, float width);
        void paintPreset (juce::Graphics&, const Row&, float y, float width, bool current, bool hovered);

        PresetBrowser& owner;
        int hoverRow = -1;
    };

    // What the list shows of one preset.
    struct Entry
    {
        juce::String name;
        juce::String category;
        bool isFactory = true;
    };

    void readPresets();
    void setFilter (Filter newFilter);
    void clickRow (int rowIndex, bool onHeart);

    PresetManager& presetManager;
    std::shared_ptr<UiSettings> settings;
    juce::TextEditor searchBox;
    juce::TextButton allTab, favouritesTab, userTab;
    juce::TextButton saveAsButton;
    juce::Viewport viewport;
    List list { *this };
    std::vector<Row> rows;
    std::set<juce::String> expandedCategories;
    Filter filter = Filter::all;

    std::vector<Entry> entries;     // the preset list as last read
    int shownGeneration = -1;       // the list generation `entries` was read at
    int shownIndex = -2;            // the current index the list last followed
    juce::StringArray shownFavourites;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
} // namespace kestrovan
