/*
 * Builds a display bound to a processor; tick does nothing.
 */
#include "editor/RiderDisplay.h"

namespace kestrovan
{
RiderDisplay::RiderDisplay (KestrovanAudioProcessor& p) : processor (p) {}

void RiderDisplay::tick() {}
} // namespace kestrovan
