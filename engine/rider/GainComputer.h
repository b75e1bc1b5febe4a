#pragma once

#include "GainTargets.h"
#include "GateState.h"

namespace kestrovan
{
// Follows the level of a phrase with a reference and aims the blend of the momentary level and
// that reference at the target, so a phrase is levelled while the words keep their dynamics.
struct GainComputer
{
    float coefFast = 1.0f; // per hop, 50 ms: the first 200 ms of a phrase
    float coefSlow = 1.0f; // per hop, 1.5 s: the rest of the phrase
    int onsetHops = 200;
    int onsetCounter = 0;
    bool latched = false;
    float referenceDb = 0.0f;
    float desiredDb = 0.0f;

    void prepare (double hopSeconds) noexcept;
    void clear() noexcept;

    // vocalDb is the vocal measure P, fastDb the 10 ms level E.
    void update (GateState gate, float vocalDb, float fastDb, bool protection,
                 const GainTargets& targets) noexcept;
};
} // namespace kestrovan
