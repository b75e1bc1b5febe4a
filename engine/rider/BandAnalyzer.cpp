/*
 * Once per hop, smooths the high-pass pair's energy sums and turns them into breath and sibilance
 * ratios in dB.
 */
#include "BandAnalyzer.h"

#include "RiderMath.h"

namespace kestrovan
{
void BandAnalyzer::prepare (double sampleRate, double hopSeconds) noexcept
{
    highPasses.design ({ 1200.0, 4000.0 }, sampleRate);
    // A 1 ms hop gives 1 - e^-0.2, about 0.18.
    coef = 1.0 - std::exp (-hopSeconds / 0.005);
    clear();
}

void BandAnalyzer::clear() noexcept
{
    highPasses.clear();
    sumTotal = sum1200 = sum4000 = 0.0;
    total = high1200 = high4000 = 0.0;
    breathRatioDb = -120.0f;
    sibilanceRatioDb = -120.0f;
}

void BandAnalyzer::update() noexcept
{
    total += (sumTotal - total) * coef;
    high1200 += (sum1200 - high1200) * coef;
    high4000 += (sum4000 - high4000) * coef;
    // The sums restart from zero so feed collects only the next hop.
    sumTotal = sum1200 = sum4000 = 0.0;

    breathRatioDb = ratioToDb (high1200, total);
    sibilanceRatioDb = ratioToDb (high4000, total);
}
} // namespace kestrovan
