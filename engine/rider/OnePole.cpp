#include "OnePole.h"

#include <cmath>

namespace kestrovan
{
void OnePole::prepareHop (int hopSize)
{
    const double keep = 1.0 - coefficient;
    hopWeights.assign ((size_t) hopSize, 0.0);

    double power = 1.0; // keep^(hopSize - 1 - k), built from the last sample backwards
    for (int k = hopSize - 1; k >= 0; --k)
    {
        hopWeights[(size_t) k] = coefficient * power;
        power *= keep;
    }

    hopDecay = power;
}

namespace
{
// Eight running sums in a fixed order: fast, and the same result however the hop's samples
// arrived.
double weightedSum (const double* weights, const float* inputs, size_t n) noexcept
{
    constexpr size_t lanes = 8;
    double sum[lanes] = {};
    size_t k = 0;

    for (; k + lanes <= n; k += lanes)
        for (size_t j = 0; j < lanes; ++j)
            sum[j] += weights[k + j] * (double) inputs[k + j];

    for (; k < n; ++k)
        sum[0] += weights[k] * (double) inputs[k];

    return ((sum[0] + sum[1]) + (sum[2] + sum[3])) + ((sum[4] + sum[5]) + (sum[6] + sum[7]));
}
} // namespace

void OnePole::foldHop (const float* inputs) noexcept
{
    state = hopDecay * state + weightedSum (hopWeights.data(), inputs, hopWeights.size());
}
} // namespace kestrovan
