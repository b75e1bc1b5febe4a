#pragma once

#include "engine/presets/Preset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace kestrovan
{
// The header bar's preset menu: "Init" and the factory presets under "Factory", the user presets
// under "User" (or a disabled line saying there are none), then saving and rescanning. The ids of
// presets start far above those of the actions, so the two never meet however long the list is.
class PresetMenu
{
public:
    static constexpr int saveAsId = 1;
    static constexpr int rescanId = 2;
    static constexpr int emptyUserListId = -1; // the disabled line of an empty user list
    static constexpr int firstPresetId = 1000;

    // The entry at `currentIndex` is ticked; -1 ticks none.
    static juce::PopupMenu build (const std::vector<Preset>& presets, int currentIndex);

    // The list index a menu result stands for, or -1 when it is not a preset.
    static int presetIndexForResult (int result) noexcept;
};
} // namespace kestrovan
