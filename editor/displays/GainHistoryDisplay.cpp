#include "editor/displays/GainHistoryDisplay.h"

namespace kestrovan
{
GainHistoryDisplay::GainHistoryDisplay (GainHistoryQueue& q) : queue (q) {}

void GainHistoryDisplay::tick() {}
} // namespace kestrovan
