/*
 * Computes Butterworth high-pass coefficients, all divided by a0 so process needs no division; b2
 * equals b0 and b1 is -2 b0.
 */
#include "HighPassBiquad.h"

#include <cmath>
#include <numbers>

namespace kestrovan
{
void HighPassBiquad::design (double frequency, double sampleRate) noexcept
{
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double cosW = std::cos (w);
    const double alpha = std::sin (w) / std::sqrt (2.0);
    const double a0 = 1.0 + alpha;

    b0 = (1.0 + cosW) / 2.0 / a0;
    b2 = b0;
    b1 = -(1.0 + cosW) / a0;
    a1 = -2.0 * cosW / a0;
    a2 = (1.0 - alpha) / a0;
}
} // namespace kestrovan
