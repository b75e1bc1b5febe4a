#pragma once

namespace kestrovan
{
// Moves the applied gain towards its aim once per hop, like a fader: attack when the gain goes
// down, release when it goes up, the idle time while no vocal is heard, 20 ms when following
// "riderGain" by hand or from automation.
struct GainSmoother
{
    enum class Mode
    {
        normal,
        idle,
        fixed
    };

    double hopSeconds = 0.001;
    float attackMs = 30.0f;
    float releaseMs = 250.0f;
    float idleMs = 500.0f;
    float currentDb = 0.0f;

    void step (float aimDb, Mode mode, float attackScale = 1.0f, float releaseScale = 1.0f) noexcept;

    // The coefficient of the last time used: most hops use the same time as the one before, and
    // this saves an exponential per hop.
    float cachedTimeMs = -1.0f;
    double cachedHopSeconds = 0.0;
    float cachedCoefficient = 1.0f;
};
} // namespace kestrovan
