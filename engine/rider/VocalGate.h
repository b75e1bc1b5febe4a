#pragma once

#include "GateState.h"

#include <array>
#include <cstdint>

namespace kestrovan
{
// Decides per hop whether a phrase is going on, from votes of the last 30 hop levels: it opens
// when `need` of them were above the threshold, leaves a phrase only after 30 hops in a row at
// least 6 dB under it, and holds for the hold time before going idle.
struct VocalGate
{
    static constexpr int ringSize = 30;

    GateState state = GateState::idle;
    double hopSeconds = 0.001;
    float thresholdDb = -50.0f;
    int need = 20;
    int holdHops = 250;
    int holdCounter = 0;
    std::array<std::uint8_t, ringSize> ring {};
    int position = 0;
    int countAbove = 0;
    int countNear = 0;

    void prepare (double newHopSeconds) noexcept;
    void clear() noexcept;
    GateState update (float hopLevelDb) noexcept;
};
} // namespace kestrovan
