#pragma once

namespace kestrovan
{
// What the gain computer aims at this hop.
struct GainTargets
{
    float effectiveTargetDb = -21.0f; // target plus music offset, limited to -42..0
    float idleGainDb = 0.0f;
    float currentMinDb = -6.0f;       // the range, slewed at 0.5 dB per hop
    float currentMaxDb = 6.0f;
    float dynamics = 0.3f;
};
} // namespace kestrovan
