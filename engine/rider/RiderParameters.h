#pragma once

namespace kestrovan
{
// The per-block snapshot of the rider's parameters: percentages as 0 to 1, switches as bools.
struct RiderParameters
{
    float targetDb = -21.0f;
    float vocalSensDb = -50.0f;
    float holdMs = 250.0f;
    float attackMs = 30.0f;
    float releaseMs = 250.0f;
    float idleMs = 500.0f;
    float dynamics = 0.3f;
    float rangeMinDb = -6.0f;
    float rangeMaxDb = 6.0f;
    float idleGainDb = 0.0f;
    float riderGainDb = 0.0f;
    bool manualOn = false;
    bool automationRead = false;
    int speedMode = 3; // 0 Fast, 1 Medium, 2 Slow, 3 Adaptive
    bool musicOn = false;
    float musicSens = 0.5f;
    float musicRefDb = -18.0f;
    bool breathOn = false;
    float breathSens = 0.5f;
    float breathHoldMs = 80.0f;
    bool sibilanceOn = false;
    float sibilanceSens = 0.5f;
};
} // namespace kestrovan
