/*
 * Moves a dB value towards its aim with a one-pole coefficient picked by mode and direction. The
 * exponential is recomputed only when the time or the hop length changes.
 */
#include "GainSmoother.h"

#include "RiderMath.h"

namespace kestrovan
{
void GainSmoother::step (float aimDb, Mode mode, float attackScale, float releaseScale) noexcept
{
    // Mode::fixed keeps 20 ms.
    float timeMs = 20.0f;

    if (mode == Mode::idle)
        timeMs = idleMs;
    else if (mode == Mode::normal)
        timeMs = currentDb > aimDb ? attackScale * attackMs : releaseScale * releaseMs;

    if (timeMs != cachedTimeMs || hopSeconds != cachedHopSeconds)
    {
        cachedTimeMs = timeMs;
        cachedHopSeconds = hopSeconds;
        cachedCoefficient = hopCoefficient (hopSeconds, timeMs);
    }

    currentDb += (aimDb - currentDb) * cachedCoefficient;
}
} // namespace kestrovan
