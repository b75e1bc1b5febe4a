#include "editor/displays/RiderDisplay.h"

namespace kestrovan
{
RiderDisplay::RiderDisplay (KestrovanAudioProcessor& p) : processor (p) {}

void RiderDisplay::tick() {}
} // namespace kestrovan
