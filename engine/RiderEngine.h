#pragma once

#include "engine/BandAnalyzer.h"
#include "engine/BreathDetector.h"
#include "engine/GainComputer.h"
#include "engine/GainHistoryQueue.h"
#include "engine/GainSmoother.h"
#include "engine/GainTargets.h"
#include "engine/GateState.h"
#include "engine/MusicFollower.h"
#include "engine/OnePole.h"
#include "engine/RiderParameters.h"
#include "engine/SibilanceDetector.h"
#include "engine/VocalGate.h"

#include <algorithm>
#include <atomic>

namespace kestrovan
{
// The level rider. Runs at two rates: per sample (nextGain) it feeds the level detectors and
// steps a linear gain ramp; once per hop of about 1 ms (processHop) it makes every decision and
// sets the ramp for the next hop. Audio thread only, except the display values and the history
// queue, which the editor reads without locks.
struct RiderEngine
{
    using GateState = kestrovan::GateState;
    using Protection = kestrovan::Protection;

    // A straight line from one hop's gain factor to the next; each hop restarts exactly from
    // the previous hop's end value so rounding never accumulates.
    struct GainRamp
    {
        float current = 1.0f;
        float next = 1.0f;
        float increment = 0.0f;
    };

    RiderParameters params;
    GainTargets targets;
    OnePole level50; // vocal power, 50 ms
    OnePole level10; // vocal power, 10 ms
    VocalGate gate;
    GainComputer computer;
    GainSmoother smoother;
    MusicFollower music;
    BandAnalyzer bands;
    BreathDetector breath;
    SibilanceDetector sibilance;
    bool bandsOn = false;
    int hopSize = 48;
    int hopSampleCount = 0;
    float hopPowerSum = 0.0f;
    GainRamp ramp;

    // Display values: written once per hop, read by the editor at any time.
    std::atomic<float> appliedGainDb { 0.0f };
    std::atomic<float> vocalLevelDb { -120.0f };
    std::atomic<GateState> gateState { GateState::idle };
    std::atomic<float> musicLevelDb { -120.0f };
    std::atomic<float> musicOffsetDb { 0.0f };
    std::atomic<Protection> protectionState { Protection::none };
    std::atomic<float> effectiveTargetDb { -21.0f };

    GainHistoryQueue history;

    void setParameters (const RiderParameters& newParams) noexcept;
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;
    void processHop() noexcept;

    // Feeds one sample: the vocal's mean power over its channels, the sidechain's mean power and
    // the vocal's mono mix. Returns the gain factor for this sample and steps the ramp; the hop
    // is not counted here (see countSamples), so a caller can run a whole hop in a tight loop.
    float feed (float vocalPower, float sidePower, float mono) noexcept
    {
        if (bandsOn)
            bands.feed ((double) mono);

        const float v = std::min (vocalPower, 1.0e6f);
        level50.process (v);
        level10.process (v);

        music.feed (std::min (sidePower, 1.0e6f));

        hopPowerSum += v;

        const float gain = ramp.current;
        ramp.current += ramp.increment;
        return gain;
    }

    int samplesUntilHop() const noexcept { return hopSize - hopSampleCount; }

    // Counts fed samples, at most samplesUntilHop(), and runs the hop when it is complete.
    void countSamples (int numSamples) noexcept
    {
        hopSampleCount += numSamples;

        if (hopSampleCount >= hopSize)
            processHop();
    }

    // Attack and release multipliers of the Adaptive speed for a gap (aim minus current gain,
    // in dB); everything is twice as quick during the onset of a phrase.
    struct SpeedScales
    {
        float attack = 1.0f;
        float release = 1.0f;
    };
    static SpeedScales adaptiveScales (float gapDb, bool onset) noexcept;

    float nextGain (float vocalPower, float sidePower, float mono) noexcept
    {
        const float gain = feed (vocalPower, sidePower, mono);
        countSamples (1);
        return gain;
    }

private:
    float smoothAutomatic (float gainDb, GateState gate) noexcept;
    void publish (float appliedDb, float vocalDb, GateState gateNow, float offsetDb,
                  Protection protection) noexcept;
};
} // namespace kestrovan
