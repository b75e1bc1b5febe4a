#include "editor/displays/ActivityDisplay.h"

namespace kestrovan
{
ActivityDisplay::ActivityDisplay (RiderEngine& r) : rider (r) {}

void ActivityDisplay::tick() {}
} // namespace kestrovan
