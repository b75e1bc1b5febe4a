// The rider written out again in its plainest form: every detector steps once per sample and
// every decision is made in one function per hop, in the rider's own order, with no folding,
// caching or buffering. It shares no code with the engine, so that comparing the two finds a
// rule that either of them gets wrong.
#pragma once

#include "ReferenceHighPass.h"

namespace kestrovan::test
{
class ReferenceRider
{
public:
    enum class Gate
    {
        idle = 0,
        active = 1,
        hold = 2
    };

    enum class Guard
    {
        none = 0,
        breath = 1,
        sibilance = 2
    };

    // The rider's parameters in the engine's units: percentages as 0 to 1, switches as bools.
    struct Settings
    {
        float targetDb = -21.0f, vocalSensDb = -50.0f, holdMs = 250.0f, attackMs = 30.0f;
        float releaseMs = 250.0f, idleMs = 500.0f, dynamics = 0.3f, rangeMinDb = -6.0f;
        float rangeMaxDb = 6.0f, idleGainDb = 0.0f, riderGainDb = 0.0f;
        bool manualOn = false, automationRead = false;
        int speedMode = 3;
        bool musicOn = false;
        float musicSens = 0.5f, musicRefDb = -18.0f;
        bool breathOn = false;
        float breathSens = 0.5f, breathHoldMs = 80.0f;
        bool sibilanceOn = false;
        float sibilanceSens = 0.5f;
    };

    void setSettings (const Settings& newSettings); // at the start of every block
    void prepare (double sampleRate);
    void reset();

    bool bandsOn() const { return settings.breathOn || settings.sibilanceOn; }

    // One sample: the vocal's mean power over its channels, the sidechain's, and the vocal's mono
    // mix. Returns the gain factor for this sample.
    float sample (float vocalPower, float sidePower, float mono);

    // What the rider shows after its last hop.
    float appliedDb = 0.0f, vocalDb = -120.0f, musicDb = -120.0f, musicOffsetDb = 0.0f;
    float effectiveTargetDb = -21.0f;
    Gate gate = Gate::idle;
    Guard guard = Guard::none;

private:
    void hop();
    void stepGate (float hopDb);
    void computeDesired (float measureDb, float fastDb, bool protection);
    float smooth (float aimDb, int mode, float attackScale, float releaseScale);

    Settings settings;
    double hopSeconds = 0.001;
    int hopSize = 48, samplesInHop = 0;
    float powerSum = 0.0f;

    double c50 = 1.0, c10 = 1.0, c400 = 1.0;
    double level50 = 0.0, level10 = 0.0, musicSlow = 0.0, musicFast = 0.0;

    ReferenceHighPass hp1200, hp4000;
    double energyAll = 0.0, energy1200 = 0.0, energy4000 = 0.0;
    double smoothAll = 0.0, smooth1200 = 0.0, smooth4000 = 0.0, bandCoef = 1.0;
    float breathRatioDb = -120.0f, sibilanceRatioDb = -120.0f;
    int breathCount = 0, sibilanceCount = 0, sibilanceHoldHops = 30;

    int votes[30] = {};
    int voteIndex = 0, need = 20, holdCount = 0;

    float fastCoef = 1.0f, slowCoef = 1.0f;
    int onsetHops = 200, onsetCount = 0;
    bool latched = false;
    float referenceDb = 0.0f, desiredDb = 0.0f;

    float currentDb = 0.0f;
    float offsetCoef = 1.0f, offsetTargetDb = 0.0f, offsetDb = 0.0f;
    float minDb = -6.0f, maxDb = 6.0f;

    float rampGain = 1.0f, rampNext = 1.0f, rampStep = 0.0f;
};
} // namespace kestrovan::test
