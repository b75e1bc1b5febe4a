/*
 * Builds the header bar's preset popup: a "Factory" header with the factory presets in list order,
 * a "User" header with the user presets, a disabled placeholder when no user preset was added,
 * then a separator and the save and rescan actions. Each preset's item id is firstPresetId plus
 * its list index, so presetIndexForResult recovers the index by subtraction and maps any lower
 * result to -1.
 */
#include "editor/bars/PresetMenu.h"

#include "editor/text/Translations.h"

#include <limits>

namespace kestrovan
{
juce::PopupMenu PresetMenu::build (const std::vector<Preset>& presets, int currentIndex)
{
    // Results are ints: a list beyond what they can number shows what fits.
    const auto count = (int) juce::jmin (presets.size(), (size_t) (std::numeric_limits<int>::max() - firstPresetId));
    juce::PopupMenu menu;
    bool anyUserPreset = false;

    // Called once per kind, so the list is walked twice. Each preset lands under its own header
    // but keeps the id of its position in the whole list, and the tick follows that position.
    const auto addPresets = [&] (bool factory)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto& preset = presets[(size_t) i];

            if (preset.isFactory == factory)
            {
                menu.addItem (firstPresetId + i, preset.name, true, i == currentIndex);
                // Only an added user item sets the flag, so the placeholder appears when every
                // listed preset is a factory one or the list is empty.
                anyUserPreset = anyUserPreset || ! factory;
            }
        }
    };

    menu.addSectionHeader (tr ("Factory"));
    addPresets (true);
    menu.addSectionHeader (tr ("User"));
    addPresets (false);

    if (! anyUserPreset)
        menu.addItem (emptyUserListId, tr ("(no user presets yet)"), false);

    menu.addSeparator();
    menu.addItem (saveAsId, tr ("Save Preset As..."));
    menu.addItem (rescanId, tr ("Rescan User Presets"));
    return menu;
}

int PresetMenu::presetIndexForResult (int result) noexcept
{
    // For example, 1003 gives 3, while saveAsId (1), rescanId (2), the placeholder (-1) and a
    // dismissed menu's 0 all give -1.
    return result >= firstPresetId ? result - firstPresetId : -1;
}
} // namespace kestrovan
