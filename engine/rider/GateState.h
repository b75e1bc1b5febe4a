#pragma once

#include <cstdint>

namespace kestrovan
{
// idle: no vocal, the gain returns to the idle gain; active: a phrase, the gain computer runs;
// hold: a pause within a phrase, the gain is held.
enum class GateState : std::int32_t
{
    idle = 0,
    active = 1,
    hold = 2
};

// The guard in force; breath wins when both detect at once.
enum class Protection : std::int32_t
{
    none = 0,
    breath = 1,
    sibilance = 2
};
} // namespace kestrovan
