/*
 * Keeps a ring of two-bit votes for the last 30 hops, with running counts of hops above the
 * threshold and hops within 6 dB of it. From those counts it moves the gate between idle, active
 * and hold. prepare sets how many votes open the gate from the hop length, then clears all state.
 */
#include "VocalGate.h"

#include "RiderMath.h"

namespace kestrovan
{
void VocalGate::prepare (double newHopSeconds) noexcept
{
    hopSeconds = newHopSeconds;
    // Hops in 20 ms, kept within 1 to 30: 20 at 1 ms hops.
    need = std::clamp (nearestInt (0.02 / hopSeconds), 1, ringSize);
    clear();
}

void VocalGate::clear() noexcept
{
    state = GateState::idle;
    holdCounter = 0;
    ring.fill (0);
    position = 0;
    countAbove = 0;
    countNear = 0;
}

GateState VocalGate::update (float hopLevelDb) noexcept
{
    // The oldest vote leaves the counts before the new vote takes its slot.
    const auto oldVote = ring[(size_t) position];
    countAbove -= oldVote & 1;
    countNear -= (oldVote >> 1) & 1;

    const std::uint8_t vote = (std::uint8_t) ((hopLevelDb > thresholdDb ? 1 : 0)
                                              | (hopLevelDb > thresholdDb - 6.0f ? 2 : 0));
    ring[(size_t) position] = vote;
    countAbove += vote & 1;
    countNear += (vote >> 1) & 1;
    position = (position + 1) % ringSize;

    switch (state)
    {
        case GateState::idle:
            if (countAbove >= need)
                state = GateState::active;
            break;

        case GateState::active:
            if (countNear == 0)
            {
                holdCounter = holdHops;
                state = holdHops > 0 ? GateState::hold : GateState::idle;
            }
            break;

        case GateState::hold:
            // The gate goes back to active when half of need hops are near the threshold: 10 of 30
            // at 1 ms hops.
            if (countNear >= need / 2)
            {
                state = GateState::active;
            }
            else
            {
                --holdCounter;
                if (holdCounter <= 0)
                    state = GateState::idle;
            }
            break;
    }

    return state;
}
} // namespace kestrovan
