/*
 * Counts editor ticks between vertical blanks, which reset the count; past the limit, each tick
 * flushes the pending repaints of every window.
 */
#include "editor/shell/RepaintWatchdog.h"

#include <algorithm>

namespace kestrovan
{
RepaintWatchdog::RepaintWatchdog (juce::Component& watched)
    : component (watched),
      vblank (&watched, [this] { ticksSinceVBlank = 0; })
{
}

void RepaintWatchdog::tick()
{
    // Off screen nothing paints, and no vertical blank is to be expected.
    if (component.getPeer() == nullptr)
        ticksSinceVBlank = 0;
    else
        ticksSinceVBlank = std::min (ticksSinceVBlank + 1, ticksWithoutVBlank + 1);

    // With the limit of 3, the fourth tick without a blank is the first to stand in.
    standingIn = ticksSinceVBlank > ticksWithoutVBlank;

    if (! standingIn)
        return;

    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
}
} // namespace kestrovan
