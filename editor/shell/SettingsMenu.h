#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace kestrovan
{
// The settings menu that the header bar's settings button opens: language, skin and interface
// size, tooltips, the module layout reset, in the standalone application the recording format
// and the recordings folder, then the user preset folder and the About card. The ids are fixed;
// the editor acts on them.
class SettingsMenu
{
public:
    enum ItemId
    {
        showTooltipsId = 1,
        openUserPresetFolderId = 2,
        aboutId = 3,
        resetModuleLayoutId = 4,
        openRecordingsFolderId = 5,
        firstSizeId = 100,         // + position in interfaceSizes
        firstSkinId = 200,         // + skin index
        firstRecordFormatId = 300, // + Recorder::Format
        firstLanguageId = 400      // + position in getLanguages()
    };

    // Factors of the 1440 x 900 canvas, in menu order.
    static constexpr std::array<float, 5> interfaceSizes { 0.75f, 0.9f, 1.0f, 1.25f, 1.5f };
    static constexpr int numRecordFormats = 3;

    // What the menu shows ticked, and whether it has the standalone application's items.
    struct State
    {
        int editorWidth = 0;    // the size whose factor is within 0.01 of width / 1440 is ticked
        // A size chosen in the menu that did not fit on the screen, the editor's width being the
        // size given instead: ticked alone, with the size in effect after its own. -1: none.
        int reducedSizeIndex = -1;
        int skin = 0;
        juce::String languageCode;
        bool tooltipsShown = true;
        bool standalone = false;
        int recordFormat = 0; // as stored: below 0 counts as WAV, above 2 as Ogg Vorbis
    };

    static juce::PopupMenu build (const State&);
};
} // namespace kestrovan
