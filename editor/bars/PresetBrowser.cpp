#include "editor/bars/PresetBrowser.h"

namespace kestrovan
{
PresetBrowser::PresetBrowser (PresetManager& manager) : presetManager (manager) {}

void PresetBrowser::tick() {}
} // namespace kestrovan
