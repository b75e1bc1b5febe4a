#pragma once

namespace kestrovan
{
// A one-pole smoother in double precision, so per-sample updates with long time constants keep
// their resolution.
struct OnePole
{
    double coefficient = 1.0;
    double state = 0.0;

    void process (double input) noexcept { state += (input - state) * coefficient; }
};
} // namespace kestrovan
