/*
 * Once per hop, the slow sidechain level minus the reference is scaled by sensitivity and limited
 * to ±12 dB. The offset then glides towards it.
 */
#include "MusicFollower.h"

#include "RiderMath.h"

namespace kestrovan
{
void MusicFollower::prepare (double sampleRate, double hopSeconds) noexcept
{
    // Per-sample coefficients: 0.4 s at 48 kHz is 19200 samples.
    slow.coefficient = 1.0 - std::exp (-1.0 / (sampleRate * 0.4));
    fast.coefficient = 1.0 - std::exp (-1.0 / (sampleRate * 0.05));
    offsetCoef = (float) (1.0 - std::exp (-hopSeconds / 0.3));
    clear();
}

void MusicFollower::clear() noexcept
{
    slow.state = 0.0;
    fast.state = 0.0;
    offsetTargetDb = 0.0f;
    offsetDb = 0.0f;
    slowDb = -120.0f;
}

float MusicFollower::update (bool on, float sensitivity, float referenceDb) noexcept
{
    slowDb = powerToDb ((float) slow.state);

    if (on)
    {
        const float fastDb = powerToDb ((float) fast.state);

        // Music at or below -70 dB counts as gone, so the offset aims at 0.
        if (fastDb <= -70.0f)
            offsetTargetDb = 0.0f;
        else if (fastDb >= slowDb - 6.0f) // while the music falls away the offset stays
            offsetTargetDb = std::clamp ((slowDb - referenceDb) * sensitivity, -12.0f, 12.0f);
    }
    else
    {
        offsetTargetDb = 0.0f;
    }

    offsetDb += (offsetTargetDb - offsetDb) * offsetCoef;
    return offsetDb;
}
} // namespace kestrovan
