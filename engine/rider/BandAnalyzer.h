#pragma once

#include "HighPassPair.h"

namespace kestrovan
{
// Measures how much of the vocal's energy lies above 1200 Hz (breaths) and above 4000 Hz
// (sibilants). Takes in the vocal only while a guard is on.
struct BandAnalyzer
{
    HighPassPair highPasses; // 1200 Hz, 4000 Hz
    double sumTotal = 0.0, sum1200 = 0.0, sum4000 = 0.0; // this hop's energies
    double total = 0.0, high1200 = 0.0, high4000 = 0.0;  // smoothed per hop
    double coef = 1.0; // per hop, 5 ms
    float breathRatioDb = -120.0f;
    float sibilanceRatioDb = -120.0f;

    void prepare (double sampleRate, double hopSeconds) noexcept;
    void clear() noexcept;

    // Takes in n samples of the vocal's mono mix.
    void feed (const float* mono, int n) noexcept
    {
        double sums[HighPassPair::numFilters] { sum1200, sum4000 };
        highPasses.run (mono, n, sumTotal, sums);
        sum1200 = sums[0];
        sum4000 = sums[1];
    }

    void update() noexcept;
};
} // namespace kestrovan
