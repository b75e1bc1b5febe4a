/*
 * Holds the compiled-in skin table and one process-wide live palette. applySkin copies a row of
 * the table into that palette, and palette::colour and palette::selection read the copy when
 * widgets paint. getSkinColour instead reads the table directly, so it reaches the glow columns
 * and skins other than the current one. Every index into the table is clamped before use.
 */
#include "editor/look/Skins.h"

#include <array>

namespace kestrovan
{
namespace
{
using SkinRow = std::array<juce::uint32, palette::numSkinColumns>;

// Rows: Alto - Graphite, Tenor - Amber, Bass - Liquid, Soprano - Pearl. Columns: palette::Index.
constexpr std::array<SkinRow, numSkins> skinTable { {
    { 0xFF0E1116, 0xFF191D26, 0x70131720, 0xFF1C212C, 0x6E0A0D12, 0xFF2E3644, 0xFF465266,
      0x30FFFFFF, 0x18FFFFFF, 0x66000000, 0xFFE8ECF2, 0xFFA6B0BE, 0xFF6E7886, 0xFF6FD6E8,
      0xFF9A86E8, 0xFF58AEE0, 0xFF5FD6B8, 0xFF2C323E, 0xFF0C0F14, 0xFFF3F5FF, 0xFFC9D0EA,
      0xFF20243C, 0xFF090B16, 0xFF3F8EA6, 0xFF6A5CB8, 0xFF35566E },
    { 0xFF0B0805, 0xFF17100A, 0x78120C08, 0xFF221A12, 0x6B0B0805, 0xFF4A3A28, 0xFF75593A,
      0x38FFFFFF, 0x1FFFFFFF, 0x66000000, 0xFFFBF3E8, 0xFFC9B8A0, 0xFF8A7B67, 0xFFFFB46A,
      0xFF3FD9C8, 0xFFFF7A5C, 0xFF3FD9C8, 0xFF3A3026, 0xFF100C08, 0xFFFFF4E4, 0xFFDCC9AC,
      0xFF2C241A, 0xFF0C0906, 0xFFFFB46A, 0xFF2FAE9F, 0xFFB8743A },
    { 0xFF16083F, 0xFF062056, 0x5C0A0E2E, 0xFF141A4C, 0x5A05061C, 0xFF3A4BC0, 0xFF5A6EEA,
      0x38FFFFFF, 0x1FFFFFFF, 0x66000000, 0xFFF2F4FF, 0xFFB6C0F0, 0xFF7A86C4, 0xFF37A6FF,
      0xFFD05CFF, 0xFFFF5AB8, 0xFF35E8FF, 0xFF2C3070, 0xFF0A0C28, 0xFFF4EFFF, 0xFFCFC4F4,
      0xFF242052, 0xFF090820, 0xFF37A6FF, 0xFFD05CFF, 0xFF35E8FF },
    { 0xFFDFE6F8, 0xFFF0EAFA, 0x70FFFFFF, 0xFFF3F4FB, 0x66FFFFFF, 0xFFCDD3EA, 0xFFA9B2D6,
      0xCCFFFFFF, 0x66FFFFFF, 0x335A64A0, 0xFF20264A, 0xFF5E6690, 0xFF8C93B6, 0xFF3A8DF0,
      0xFF9A6BF0, 0xFFEE5F9C, 0xFF22B6B0, 0xFFFFFFFF, 0xFFD7DCEF, 0xFFFFFFFF, 0xFFD9DEF0,
      0xFF3C4266, 0xFF171A30, 0xFFB8D4FF, 0xFFDCC4FF, 0xFFFFC8E0 },
} };

// The live palette and skin state, message thread only. Until the first applySkin the palette
// holds the first skin so that a widget painted early still has colours.
struct LiveSkin
{
    LiveSkin()
    {
        for (int i = 0; i < palette::numColours; ++i)
            colours[(size_t) i] = juce::Colour (skinTable[0][(size_t) i]);

        // The selection colour is derived from two live colours, so it is recomputed after every
        // copy of a row; applySkin does the same.
        updateSelection();
    }

    void updateSelection()
    {
        selection = colours[palette::accentRider].interpolatedWith (colours[palette::accent], 0.35f);
    }

    std::array<juce::Colour, palette::numColours> colours;
    juce::Colour selection;
    int index = 0;
    int generation = 0;
};

LiveSkin& live()
{
    // A function-local static is built on first use, so the palette has colours before any skin is
    // applied, whatever the order of static initialisation.
    static LiveSkin skin;
    return skin;
}
} // namespace

juce::Colour palette::colour (int index)
{
    jassert (index >= 0 && index < numColours);
    // Debug builds assert on a bad index; release builds clamp it instead, so index 30 reads
    // colour 22 (spare4).
    return live().colours[(size_t) juce::jlimit (0, numColours - 1, index)];
}

juce::Colour palette::selection()
{
    return live().selection;
}

const juce::String& getSkinName (int skin)
{
    static const std::array<juce::String, numSkins> names {
        "Alto - Graphite", "Tenor - Amber", "Bass - Liquid", "Soprano - Pearl"
    };

    // An out-of-range skin falls back to the nearest name: -1 gives the first name and 7 gives the
    // last.
    return names[(size_t) juce::jlimit (0, numSkins - 1, skin)];
}

juce::Colour getSkinColour (int skin, int column)
{
    // Reads the table, not the live palette, so it also serves the glow columns and skins other
    // than the current one.
    return juce::Colour (skinTable[(size_t) juce::jlimit (0, numSkins - 1, skin)]
                                  [(size_t) juce::jlimit (0, palette::numSkinColumns - 1, column)]);
}

void applySkin (int skin)
{
    // Callers clamp; a bad index must still never read outside the table.
    jassert (skin >= 0 && skin < numSkins);
    skin = juce::jlimit (0, numSkins - 1, skin);

    auto& state = live();
    // Incremented even when `skin` equals the current index, so a generation saved earlier differs
    // after every call.
    ++state.generation;
    state.index = skin;

    for (int i = 0; i < palette::numColours; ++i)
        state.colours[(size_t) i] = juce::Colour (skinTable[(size_t) skin][(size_t) i]);

    state.updateSelection();
}

int getSkinIndex()
{
    return live().index;
}

int getSkinGeneration()
{
    // Starts at 0 and only grows with each applySkin.
    return live().generation;
}
} // namespace kestrovan
