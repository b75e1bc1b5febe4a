/*
 * Runs once per hop. Idle drops the latch and aims at the idle gain, and hold changes nothing. On
 * the first active hop it latches the reference to the vocal, then follows the vocal fast for
 * onsetHops hops and slowly after that.
 */
#include "GainComputer.h"

#include "RiderMath.h"

namespace kestrovan
{
void GainComputer::prepare (double hopSeconds) noexcept
{
    coefFast = (float) (1.0 - std::exp (-hopSeconds / 0.05));
    coefSlow = (float) (1.0 - std::exp (-hopSeconds / 1.5));
    // A 1 ms hop gives 200 fast hops.
    onsetHops = nearestInt (0.2 / hopSeconds);
    clear();
}

void GainComputer::clear() noexcept
{
    onsetCounter = 0;
    latched = false;
    referenceDb = 0.0f;
}

void GainComputer::update (GateState gate, float vocalDb, float fastDb, bool protection,
                           const GainTargets& targets) noexcept
{
    if (gate == GateState::idle)
    {
        latched = false;
        onsetCounter = 0;
        desiredDb = targets.idleGainDb;
        return;
    }

    if (gate == GateState::hold)
        return;

    if (! latched)
    {
        onsetCounter = onsetHops;
        referenceDb = vocalDb;
        latched = true;
    }

    // A breath or a sibilant must not move the reference or the gain.
    if (protection)
        return;

    // The voice falling away within a word must not be chased upwards.
    const bool freeze = fastDb < referenceDb - 12.0f || fastDb < vocalDb - 1.5f;

    const int onsetBefore = onsetCounter;
    if (onsetCounter > 0)
        --onsetCounter;

    // The reference never aims more than 12 dB below itself in one step.
    const float aim = std::max (referenceDb - 12.0f, vocalDb);
    referenceDb += (aim - referenceDb) * (onsetBefore > 0 ? coefFast : coefSlow);

    // With target -21, reference -20, vocal -17 and dynamics 0.3: -21 - (-20 + 0.7 * 3) = -3.1 dB.
    if (! freeze)
        desiredDb = targets.effectiveTargetDb
                    - (referenceDb + (1.0f - targets.dynamics) * (vocalDb - referenceDb));
}
} // namespace kestrovan
