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
    for (int k = hopSize - 1; k >= 0; --k)
    {
        hopWeights[(size_t) k] = (float) (coefficient * power);
        power *= keep;
    }

    hopDecay = power;
}

float OnePole::foldHop (OnePole& a, OnePole& b, const float* inputs) noexcept
{
    // Four running sums of each kind in a fixed order: fast, and the same result however the
    // hop's samples arrived.
    const float* weightsA = a.hopWeights.data();
    const float* weightsB = b.hopWeights.data();
    const size_t n = a.hopWeights.size();
    auto sumA = FloatQuad::zero(), sumB = FloatQuad::zero(), sumPlain = FloatQuad::zero();
    size_t k = 0;

    for (; k + 4 <= n; k += 4)
    {
        const auto x = FloatQuad::load (inputs + k);
        sumA += FloatQuad::load (weightsA + k) * x;
        sumB += FloatQuad::load (weightsB + k) * x;
        sumPlain += x;
    }

    float laneA[4], laneB[4], plain[4];
    sumA.store (laneA);
    sumB.store (laneB);
    sumPlain.store (plain);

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
