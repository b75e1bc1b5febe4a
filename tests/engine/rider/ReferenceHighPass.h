// A second-order Butterworth high-pass (the cookbook design, Q = 1/sqrt 2) in transposed direct
// form II, double precision, for the reference rider's guard bands.
#pragma once

#include <cmath>
#include <numbers>

namespace kestrovan::test
{
struct ReferenceHighPass
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0, z1 = 0.0, z2 = 0.0;

    void design (double frequency, double sampleRate)
    {
        const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
        const double alpha = std::sin (w) / std::sqrt (2.0);
        const double a0 = 1.0 + alpha;
        b0 = (1.0 + std::cos (w)) / 2.0 / a0;
        b2 = b0;
        b1 = -(1.0 + std::cos (w)) / a0;
        a1 = -2.0 * std::cos (w) / a0;
        a2 = (1.0 - alpha) / a0;
    }

    double run (double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};
} // namespace kestrovan::test
