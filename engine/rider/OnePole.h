#pragma once

#include <vector>

namespace kestrovan
{
// A one-pole smoother in double precision, so long time constants keep their resolution.
// One step is state += (input - state) * coefficient. The rider reads these states only at the
// end of each hop, so a hop's inputs are folded in at once: the state after n steps is
// decay * state + sum of weight[k] * input[k], with weight[k] = c (1 - c)^(n-1-k) and
// decay = (1 - c)^n. That sum has no chain from one sample to the next, unlike the steps; it is
// taken in single precision like the inputs it weighs, and only the state needs double.
struct OnePole
{
    double coefficient = 1.0;
    double state = 0.0;
    std::vector<float> hopWeights;   // for a hop of hopWeights.size() samples
    double hopDecay = 0.0;

    // Message thread (allocates).
    void prepareHop (int hopSize);

    // Folds the same hop into two smoothers of the same hop size in one pass over it, and
    // returns the plain sum of its inputs on the way.
    static float foldHop (OnePole& a, OnePole& b, const float* inputs) noexcept;

    // The same as folding a hop of silence.
    void foldSilentHop() noexcept { state = hopDecay * state + 0.0; }
};
} // namespace kestrovan
