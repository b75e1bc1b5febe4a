#include "editor/displays/RiderReadout.h"

namespace kestrovan
{
RiderReadout::RiderReadout (RiderEngine& r) : rider (r) {}

void RiderReadout::tick() {}
} // namespace kestrovan
