#pragma once

#include <algorithm>
#include <cmath>

namespace kestrovan
{
// Levels are power levels in dB with a floor of -120 dB; linear factors appear only where a
// sample is multiplied.
inline float powerToDb (float power) noexcept
{
    if (! (power > 1.0e-12f)) // silence, the most common case, needs no logarithm
        return -120.0f;

    // 10 log10 (power) as a natural logarithm times 10 / ln 10: the same value to rounding, a
    // cheaper function.
    return std::max (-120.0f, 4.342944819f * std::log (power));
}

// 10^(dB / 20), as e^(dB ln10 / 20): the same value, a cheaper function.
inline float dbToGain (float db) noexcept
{
    return std::exp (db * (0.05f * 2.302585093f));
}

// Energy ratio a / b in dB; -120 when the reference energy is too small to mean anything.
inline float ratioToDb (double a, double b) noexcept
{
    if (b > 1.0e-9)
        return (float) (4.342944819032518 * std::log (std::max (1.0e-12, a / b))); // 10 / ln 10

    return -120.0f;
}

inline float slewTowards (float current, float target, float maxStep) noexcept
{
    return current + std::clamp (target - current, -maxStep, maxStep);
}

// One-pole coefficient for a time constant of `ms`, applied once per hop of `hopSeconds`.
inline float hopCoefficient (double hopSeconds, float ms) noexcept
{
    if (ms > 0.0f)
        return (float) (1.0 - std::exp (-hopSeconds / (ms * 0.001)));

    return 1.0f;
}

// Counts of hops and samples derived from times: nearest integer, halves away from zero.
inline int nearestInt (double x) noexcept
{
    return (int) std::lround (x);
}

// Clamps without std::clamp's precondition, so a range whose ends cross never misbehaves:
// above the maximum gives the maximum, below the minimum gives the minimum.
inline float limitTo (float value, float minimum, float maximum) noexcept
{
    if (value > maximum)
        return maximum;

    if (value < minimum)
        return minimum;

    return value;
}
} // namespace kestrovan
