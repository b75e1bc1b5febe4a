#include "engine/OnePole.h"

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
// Four running sums in a fixed order: fast, and the same result however the hop's samples arrived.
double weightedSum (const double* weights, const float* inputs, size_t n) noexcept
{
    double sum[4] = {};
    size_t k = 0;

    for (; k + 4 <= n; k += 4)
        for (size_t j = 0; j < 4; ++j)
            sum[j] += weights[k + j] * (double) inputs[k + j];

    for (; k < n; ++k)
        sum[0] += weights[k] * (double) inputs[k];

    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}
} // namespace

void OnePole::foldHop (const float* inputs) noexcept
{
    state = hopDecay * state + weightedSum (hopWeights.data(), inputs, hopWeights.size());
}
} // namespace kestrovan
