/*
 * Keeps a copy of the preset list and turns it into rows, either grouped under category headers or
 * as a flat filtered list. tick() watches the list generation, the current index and the
 * favourites, and calls rebuild() only when one of them changed. rebuild() recomputes the rows and
 * sizes the list component inside the viewport. A click on a row reaches clickRow(), which opens
 * or closes a header, toggles a favourite or loads a preset.
 */
#include "editor/bars/PresetBrowser.h"

#include "editor/look/ComponentProperties.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/look/UiSettings.h"
#include "editor/text/Translations.h"
#include "engine/presets/FactoryPresets.h"
#include "engine/presets/PresetManager.h"

namespace kestrovan
{
namespace
{
constexpr int titleHeight = 26;
constexpr int searchHeight = 34;
constexpr int tabHeight = 30;
constexpr int saveHeight = 34;
constexpr int listRightGap = 10; // keeps the hearts clear of the scroll bar
// Radio group shared by the three tabs, so that toggling one clears the others.
constexpr int tabGroup = 1;

// The frame the browser draws around its search box and its tab strip.
void drawField (juce::Graphics& g, juce::Rectangle<int> bounds, float cornerRadius)
{
    const auto area = bounds.toFloat();
    // Inset by half a pixel so that the 1 px outline falls on pixel centres.
    const juce::Rectangle<float> r (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                                    juce::jmax (0.0f, area.getHeight() - 1.0f));
    g.setColour (palette::colour (palette::sheen));
    g.fillRoundedRectangle (r, cornerRadius);
    g.setColour (palette::colour (palette::edgeHighlight));
    g.drawRoundedRectangle (r, cornerRadius, 1.0f);
}
} // namespace

PresetBrowser::PresetBrowser (PresetManager& manager)
    : presetManager (manager),
      settings (UiSettings::getShared())
{
    searchBox.setTextToShowWhenEmpty (tr ("Search presets..."), palette::colour (palette::textDim));
    searchBox.setFont (makeInterfaceFont (13.0f, false));

    // The browser paints the box itself.
    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId })
        searchBox.setColour (id, juce::Colours::transparentBlack);

    searchBox.setIndents (10, 7);
    searchBox.setTitle ("Search presets");
    // Each keystroke filters the in-memory entries again.
    searchBox.onTextChange = [this] { rebuild(); };
    addAndMakeVisible (searchBox);

    const std::initializer_list<std::tuple<juce::TextButton*, juce::String, Filter>> tabs {
        { &allTab, tr ("All"), Filter::all },
        { &favouritesTab, tr ("Favorites"), Filter::favourites },
        { &userTab, tr ("User"), Filter::user },
    };

    // The filter is captured by value, so each tab's callback keeps its own filter.
    for (const auto& [tab, text, tabFilter] : tabs)
    {
        tab->setButtonText (text);
        tab->setRadioGroupId (tabGroup);
        tab->setClickingTogglesState (true);
        tab->getProperties().set (property::flat, true);
        tab->setMouseClickGrabsKeyboardFocus (false);
        tab->onClick = [this, f = tabFilter] { setFilter (f); };
        addAndMakeVisible (tab);
    }

    // Set without notification: the filter already starts as all, so there is nothing to call
    // setFilter for.
    allTab.setToggleState (true, juce::dontSendNotification);

    saveAsButton.setButtonText (tr ("+ Save as..."));
    saveAsButton.setMouseClickGrabsKeyboardFocus (false);
    saveAsButton.onClick = [this] {
        if (onSaveAs != nullptr)
            onSaveAs();
    };
    addAndMakeVisible (saveAsButton);

    // The browser owns the list as a member, so the viewport must not delete it.
    viewport.setViewedComponent (&list, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (8);
    addAndMakeVisible (viewport);

    // shownGeneration starts at -1 and shownIndex at -2. Unless the manager reports those very
    // values, the first tick reads the presets and builds the rows.
    tick();
}

PresetBrowser::~PresetBrowser() = default;

void PresetBrowser::readPresets()
{
    // Records the generation read, so that later ticks and clicks can tell whether the entries are
    // stale.
    shownGeneration = presetManager.getListGeneration();
    entries.clear();

    for (const auto& preset : presetManager.getPresets())
        entries.push_back ({ preset.name, preset.category, preset.isFactory });
}

void PresetBrowser::tick()
{
    const auto listChanged = presetManager.getListGeneration() != shownGeneration;
    const auto index = presetManager.getCurrentIndex();

    // The favourites are compared by value each tick, so a change from the header's heart also
    // triggers a rebuild.
    if (! listChanged && index == shownIndex && settings->getFavourites() == shownFavourites)
        return;

    if (listChanged)
        readPresets();

    // A new current preset, or the list read again, opens the current preset's category.
    if (listChanged || index != shownIndex)
    {
        shownIndex = index;

        // Only ever opens a category. Categories the user opened stay open. An index outside the
        // entries, such as -1, opens nothing.
        if (index >= 0 && index < (int) entries.size())
            expandedCategories.insert (entries[(size_t) index].category);
    }

    rebuild();
}

void PresetBrowser::rebuild()
{
    rows.clear();
    // Taking the snapshot here means rebuilds caused by search or clicks also update it, so the
    // next tick sees no change.
    shownFavourites = settings->getFavourites();
    const auto query = searchBox.getText().trim();

    // Any search text or any tab other than All switches to the flat list, with no headers.
    if (query.isNotEmpty() || filter != Filter::all)
    {
        const std::set<juce::String> favourites (shownFavourites.begin(), shownFavourites.end());

        for (int i = 0; i < (int) entries.size(); ++i)
        {
            const auto& entry = entries[(size_t) i];

            // A preset row keeps an empty label and points into entries by index.
            if ((query.isEmpty() || entry.name.containsIgnoreCase (query))
                && (filter != Filter::favourites || favourites.count (entry.name) > 0)
                && (filter != Filter::user || ! entry.isFactory))
                rows.push_back ({ {}, i, false, 0 });
        }
    }
    else
    {
        const auto& categories = getPresetCategories();
        // Grouped in the order of getPresetCategories(). An entry whose category is not listed
        // there appears only in the flat list.
        std::vector<std::vector<int>> members ((size_t) categories.size());

        for (int i = 0; i < (int) entries.size(); ++i)
            if (const auto c = categories.indexOf (entries[(size_t) i].category); c >= 0)
                members[(size_t) c].push_back (i);

        for (int c = 0; c < categories.size(); ++c)
        {
            const auto& category = categories[c];
            const auto expanded = expandedCategories.count (category) > 0;
            // The count covers the whole category, even while the header is closed.
            rows.push_back ({ category, -1, expanded, (int) members[(size_t) c].size() });

            if (expanded)
                for (const auto i : members[(size_t) c])
                    rows.push_back ({ {}, i, false, 0 });
        }
    }

    // The height is at least the viewport's height. For example, 20 rows give 600 px. The width
    // leaves listRightGap clear of the scroll bar.
    list.setBounds (list.getX(), list.getY(), juce::jmax (0, viewport.getWidth() - listRightGap),
                    juce::jmax (viewport.getHeight(), rowHeight * (int) rows.size()));
    list.repaint();
}

void PresetBrowser::setFilter (Filter newFilter)
{
    filter = newFilter;
    rebuild();
    // rebuild() repaints only the list; the tab pills are drawn by the browser itself.
    repaint(); // the pill of the chosen tab
}

void PresetBrowser::clickRow (int rowIndex, bool onHeart)
{
    // Rows built from a list that has since been read again may point at other presets.
    if (presetManager.getListGeneration() != shownGeneration)
    {
        tick();
        return;
    }

    // Expects rowIndex to lie within rows. The row is copied because rebuild() below clears rows.
    const auto row = rows[(size_t) rowIndex];

    if (row.presetIndex < 0)
    {
        if (row.expanded)
            expandedCategories.erase (row.label);
        else
            expandedCategories.insert (row.label);

        rebuild();
    }
    else if (onHeart)
    {
        // Favourites are keyed by preset name, not by index.
        settings->toggleFavourite (entries[(size_t) row.presetIndex].name);
        rebuild();
    }
    else
    {
        // The next tick sees the new current preset, opens its category and rebuilds.
        presetManager.loadPreset (row.presetIndex);
    }
}

void PresetBrowser::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (titleHeight);
    searchBox.setBounds (area.removeFromTop (searchHeight));
    area.removeFromTop (9);

    auto tabRow = area.removeFromTop (tabHeight);
    // Example: a width of 250 gives 83, 83 and 84 px; the User tab takes the remainder.
    const auto third = getWidth() / 3;
    allTab.setBounds (tabRow.removeFromLeft (third));
    favouritesTab.setBounds (tabRow.removeFromLeft (third));
    userTab.setBounds (tabRow);
    area.removeFromTop (8);

    // The save button is cut from the bottom before the viewport takes the rest, so it always
    // keeps its height.
    saveAsButton.setBounds (area.removeFromBottom (saveHeight));
    area.removeFromBottom (8);
    viewport.setBounds (area);
    // The list's width and minimum height depend on the viewport, so the rows are sized again.
    rebuild();
}

void PresetBrowser::paint (juce::Graphics& g)
{
    g.setColour (palette::colour (palette::textDim));
    g.setFont (makeInterfaceFont (11.0f, true).withExtraKerningFactor (0.2f));
    g.drawText (tr ("PRESETS"), juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), 20)),
                juce::Justification::centredLeft, false);

    drawField (g, searchBox.getBounds(), 10.0f);

    const auto strip = allTab.getBounds().getUnion (userTab.getBounds());
    // Half the strip's height as radius gives it round ends like the pills inside it.
    drawField (g, strip, juce::jmax (0.0f, (float) strip.getHeight() - 1.0f) * 0.5f);

    for (const auto* tab : { &allTab, &favouritesTab, &userTab })
    {
        if (! tab->getToggleState())
            continue;

        // Only the toggled tab gets a pill, inset 2.5 px, filled with the accent at alpha 82 of
        // 255 and outlined in the full colour.
        const auto b = tab->getBounds().toFloat();
        const juce::Rectangle<float> pill (b.getX() + 2.5f, b.getY() + 2.5f, juce::jmax (0.0f, b.getWidth() - 5.0f),
                                           juce::jmax (0.0f, b.getHeight() - 5.0f));
        const auto accentRider = palette::colour (palette::accentRider);
        g.setColour (accentRider.withAlpha ((juce::uint8) 82));
        g.fillRoundedRectangle (pill, pill.getHeight() * 0.5f);
        g.setColour (accentRider);
        g.drawRoundedRectangle (pill, pill.getHeight() * 0.5f, 1.0f);
    }
}
} // namespace kestrovan
