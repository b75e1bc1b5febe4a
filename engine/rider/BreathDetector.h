#pragma once

#include "RiderMath.h"

namespace kestrovan
{
// A breath: much of the energy above 1200 Hz while the voice is well under its phrase level.
// Stays detected for the breath hold time after the last detection.
struct BreathDetector
{
    double hopSeconds = 0.001;
    int counter = 0;

    bool update (bool on, float ratioDb, float sensitivity, float holdMs, float fastDb,
                 float referenceDb) noexcept
    {
        if (! on)
        {
            counter = 0;
            return false;
        }

        if (ratioDb > -1.0f - 8.0f * sensitivity && fastDb < referenceDb - 6.0f)
            counter = nearestInt (holdMs * 0.001 / hopSeconds) + 1;
        else if (counter > 0)
            --counter;

        return counter > 0;
    }
};
} // namespace kestrovan
