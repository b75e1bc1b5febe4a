#pragma once

namespace kestrovan
{
// Second-order Butterworth high-pass (Q = 1/sqrt 2), transposed direct form II, double precision.
struct HighPassBiquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    void design (double frequency, double sampleRate) noexcept;

    double process (double x) noexcept
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void clear() noexcept { z1 = z2 = 0.0; }
};
} // namespace kestrovan
