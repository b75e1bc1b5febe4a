#pragma once

#include "HighPassBiquad.h"

namespace kestrovan
{
// Measures how much of the vocal's energy lies above 1200 Hz (breaths) and above 4000 Hz
// (sibilants). Runs per sample only while a guard is on.
struct BandAnalyzer
{
    HighPassBiquad hp1200, hp4000;
    double sumTotal = 0.0, sum1200 = 0.0, sum4000 = 0.0; // this hop's energies
    double total = 0.0, high1200 = 0.0, high4000 = 0.0;  // smoothed per hop
    double coef = 1.0; // per hop, 5 ms
    float breathRatioDb = -120.0f;
    float sibilanceRatioDb = -120.0f;

    void prepare (double sampleRate, double hopSeconds) noexcept;
    void clear() noexcept;

    void feed (double mono) noexcept
    {
        sumTotal += mono * mono;
        const double k = hp1200.process (mono);
        sum1200 += k * k;
        const double h = hp4000.process (mono);
        sum4000 += h * h;
    }

    void update() noexcept;
};
} // namespace kestrovan
