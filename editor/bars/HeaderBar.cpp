#include "editor/bars/HeaderBar.h"

namespace kestrovan
{
HeaderBar::HeaderBar (KestrovanAudioProcessor& p) : processor (p) {}

void HeaderBar::savePreset() {}

void HeaderBar::tick() {}
} // namespace kestrovan
