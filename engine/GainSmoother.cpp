/*
 * Moves currentDb one hop toward aimDb: idle uses idleMs, normal uses scaled attack when falling,
 * else scaled release; others use 20 ms.
 */
#include "engine/GainSmoother.h"

#include "engine/RiderMath.h"

namespace kestrovan
{
void GainSmoother::step (float aimDb, Mode mode, float attackScale, float releaseScale) noexcept
{
    float timeMs = 20.0f;

    if (mode == Mode::idle)
        timeMs = idleMs;
    else if (mode == Mode::normal)
        timeMs = currentDb > aimDb ? attackScale * attackMs : releaseScale * releaseMs;

    currentDb += (aimDb - currentDb) * hopCoefficient (hopSeconds, timeMs);
}
} // namespace kestrovan
