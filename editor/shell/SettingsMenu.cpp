/*
 * Builds the settings popup from a State snapshot: language, skin and interface size submenus with
 * the current choice ticked, the tooltip and layout items, the standalone-only recording entries,
 * then the folder and About items. Every grouped item id is a fixed base plus an index, which the
 * editor decodes back into its choice.
 */
#include "editor/shell/SettingsMenu.h"

#include "editor/look/Skins.h"
#include "editor/overlays/ProductInfo.h"
#include "editor/shell/CanvasLayout.h"
#include "editor/text/Translations.h"

#include <cmath>

namespace kestrovan
{
namespace
{
constexpr float sizeTolerance = 0.01f;
// Listed in the order of the format index that firstRecordFormatId is offset by.
const std::array<const char*, SettingsMenu::numRecordFormats> recordFormatNames { "WAV (24 bit)", "FLAC", "OGG" };
} // namespace

juce::PopupMenu SettingsMenu::build (const State& state)
{
    juce::PopupMenu sizes;
    const float widthFactor = (float) state.editorWidth / (float) CanvasLayout::width;
    const auto percent = [] (float factor) { return juce::String (juce::roundToInt (factor * 100.0f)) + " %"; };

    for (size_t i = 0; i < interfaceSizes.size(); ++i)
    {
        // A size reduced to fit the screen is ticked alone, even where the width it got is near
        // another size.
        const bool reduced = (int) i == state.reducedSizeIndex;
        // Without a reduced size, ticking goes by nearness: a 1296-pixel editor gives 1296 / 1440
        // = 0.9 and ticks 90 %, and 1300 gives 0.903, still within 0.01; widths between sizes tick
        // nothing.
        const bool ticked = state.reducedSizeIndex >= 0 ? reduced : std::abs (widthFactor - interfaceSizes[i]) < sizeTolerance;
        // A reduced size shows the factor it got after its label: choosing 150 % where the screen
        // allows 1200 pixels reads "150 % (83 %)".
        sizes.addItem (firstSizeId + (int) i, percent (interfaceSizes[i]) + (reduced ? " (" + percent (widthFactor) + ")" : juce::String()),
                       true, ticked);
    }

    juce::PopupMenu skins;

    for (int skin = 0; skin < numSkins; ++skin)
        skins.addItem (firstSkinId + skin, getSkinName (skin), true, skin == state.skin);

    juce::PopupMenu languages;
    const auto& languageList = getLanguages();

    // A language is ticked only when its code matches exactly, so an unknown stored code ticks
    // none.
    for (size_t i = 0; i < languageList.size(); ++i)
        languages.addItem (firstLanguageId + (int) i, languageList[i].name, true, languageList[i].code == state.languageCode);

    juce::PopupMenu menu;
    menu.addSectionHeader (product::name + " " + product::getVersion());
    menu.addSubMenu (tr ("Language"), languages);
    menu.addSubMenu (tr ("Skin"), skins);
    menu.addSubMenu (tr ("Interface Size"), sizes);
    menu.addItem (showTooltipsId, tr ("Show Tooltips"), true, state.tooltipsShown);
    menu.addItem (resetModuleLayoutId, tr ("Reset Module Layout"));

    if (state.standalone)
    {
        // The recorder takes a stored value out of range as the nearest format; so does the tick.
        const int format = juce::jlimit (0, numRecordFormats - 1, state.recordFormat);
        juce::PopupMenu formats;

        for (int i = 0; i < numRecordFormats; ++i)
            formats.addItem (firstRecordFormatId + i, recordFormatNames[(size_t) i], true, i == format);

        menu.addSubMenu (tr ("Recording Format"), formats);
        menu.addItem (openRecordingsFolderId, tr ("Open Recordings Folder"));
    }

    menu.addSeparator();
    menu.addItem (openUserPresetFolderId, tr ("Open User Preset Folder"));
    menu.addItem (aboutId, tr ("About KESTROVAN"));
    return menu;
}
} // namespace kestrovan
