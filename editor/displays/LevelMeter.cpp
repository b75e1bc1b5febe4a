#include "editor/displays/LevelMeter.h"

namespace kestrovan
{
LevelMeter::LevelMeter (MeterLevels& l, bool output) : levels (l), isOutput (output) {}

void LevelMeter::tick() {}
} // namespace kestrovan
