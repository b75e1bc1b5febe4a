#pragma once

namespace kestrovan
{
// A sibilant: much of the energy above 4000 Hz. Stays detected for 30 ms after the last detection.
struct SibilanceDetector
{
    int holdHops = 30;
    int counter = 0;

    bool update (bool on, float ratioDb, float sensitivity) noexcept
    {
        if (! on)
        {
            counter = 0;
            return false;
        }

        if (ratioDb > -3.0f - 9.0f * sensitivity)
            counter = holdHops + 1;
        else if (counter > 0)
            --counter;

        return counter > 0;
    }
};
} // namespace kestrovan
