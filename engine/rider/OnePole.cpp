/*
 * Precomputes, for one hop size, the per-sample weights and the decay that fold a whole hop of
 * input into a one-pole state at once, then folds a hop into two smoothers in a single vector
 * pass. prepareHop must run on both smoothers with the same hop size before foldHop, which reads
 * b's weights over a's length.
 */
#include "OnePole.h"

#include "FloatQuad.h"

#include <cmath>

namespace kestrovan
{
void OnePole::prepareHop (int hopSize)
{
    const double keep = 1.0 - coefficient;
    hopWeights.assign ((size_t) hopSize, 0.0f);

    double power = 1.0; // keep^(hopSize - 1 - k), built from the last sample backwards
    // Going backwards, the last sample gets c itself and each earlier sample one more factor of
    // keep: with c = 0.5 and a hop of 3 the weights are 0.125, 0.25, 0.5.
    for (int k = hopSize - 1; k >= 0; --k)
    {
        hopWeights[(size_t) k] = (float) (coefficient * power);
        power *= keep;
    }

    // After the loop power is keep^hopSize, the factor the old state keeps over the hop: 0.125 in
    // that example.
    hopDecay = power;
}

float OnePole::foldHop (OnePole& a, OnePole& b, const float* inputs) noexcept
{
    // Running sums on two sets of four lanes in a fixed order: fast, and the same result however
    // the hop's samples arrived.
    const float* weightsA = a.hopWeights.data();
    const float* weightsB = b.hopWeights.data();
    const size_t n = a.hopWeights.size();
    FloatQuad sumA[2] { FloatQuad::zero(), FloatQuad::zero() }, sumB[2] { FloatQuad::zero(), FloatQuad::zero() };
    FloatQuad sumPlain[2] { FloatQuad::zero(), FloatQuad::zero() };
    size_t k = 0;

    for (; k + 8 <= n; k += 8)
        for (size_t j = 0; j < 2; ++j)
        {
            const auto x = FloatQuad::load (inputs + k + 4 * j);
            sumA[j] += FloatQuad::load (weightsA + k + 4 * j) * x;
            sumB[j] += FloatQuad::load (weightsB + k + 4 * j) * x;
            sumPlain[j] += x;
        }

    if (k + 4 <= n)
    {
        const auto x = FloatQuad::load (inputs + k);
        sumA[0] += FloatQuad::load (weightsA + k) * x;
        sumB[0] += FloatQuad::load (weightsB + k) * x;
        sumPlain[0] += x;
        k += 4;
    }

    float laneA[4], laneB[4], plain[4];
    (sumA[0] + sumA[1]).store (laneA);
    (sumB[0] + sumB[1]).store (laneB);
    (sumPlain[0] + sumPlain[1]).store (plain);

    // The leftover samples, fewer than four, go into lane 0 only.
    for (; k < n; ++k)
    {
        laneA[0] += weightsA[k] * inputs[k];
        laneB[0] += weightsB[k] * inputs[k];
        plain[0] += inputs[k];
    }

    a.state = a.hopDecay * a.state + (double) ((laneA[0] + laneA[1]) + (laneA[2] + laneA[3]));
    b.state = b.hopDecay * b.state + (double) ((laneB[0] + laneB[1]) + (laneB[2] + laneB[3]));
    return (plain[0] + plain[1]) + (plain[2] + plain[3]);
}
} // namespace kestrovan
