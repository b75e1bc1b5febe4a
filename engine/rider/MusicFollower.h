#pragma once

#include "OnePole.h"

namespace kestrovan
{
// Shifts the target with the level of the music on the sidechain: louder music raises the
// target, and switching the follower off lets the offset glide back to 0.
struct MusicFollower
{
    OnePole slow; // 400 ms, per sample
    OnePole fast; // 50 ms, per sample
    float offsetCoef = 1.0f; // per hop, 300 ms
    float offsetTargetDb = 0.0f;
    float offsetDb = 0.0f;
    float slowDb = -120.0f; // the music's level, as of the last update

    // Sets the coefficients; the owner sizes the hop weights of both smoothers afterwards.
    void prepare (double sampleRate, double hopSeconds) noexcept;
    void clear() noexcept;

    // Takes in one hop of sidechain powers, or a hop without a sidechain.
    void foldHop (const float* powers) noexcept { OnePole::foldHop (slow, fast, powers); }

    void foldSilentHop() noexcept
    {
        slow.foldSilentHop();
        fast.foldSilentHop();
    }

    // Once per hop: returns the smoothed offset in dB.
    float update (bool on, float sensitivity, float referenceDb) noexcept;
};
} // namespace kestrovan
