#pragma once

#include "BandAnalyzer.h"
#include "BreathDetector.h"
#include "GainComputer.h"
#include "GainHistoryQueue.h"
#include "GainSmoother.h"
#include "GainTargets.h"
#include "GateState.h"
#include "MusicFollower.h"
#include "OnePole.h"
#include "RiderParameters.h"
#include "SibilanceDetector.h"
#include "VocalGate.h"

#include <algorithm>
#include <atomic>
#include <vector>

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

    // A straight line from one hop's gain factor to the next: sample k of a hop gets
    // current + k * increment, and the next hop starts exactly at `next`, so rounding never
    // accumulates from hop to hop.
    struct GainRamp
    {
        float current = 1.0f;
        float next = 1.0f;
        float increment = 0.0f;

        float at (int sampleInHop) const noexcept { return current + (float) sampleInHop * increment; }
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

    // Measurements of the hop in progress, one entry per sample, written by the caller: the
    // vocal's mean power over its channels and the sidechain's (both limited by limitPower), and
    // the vocal's mono mix. The detectors take them in when the hop is complete.
    std::vector<float> hopVocalPower, hopSidePower, hopMono;
    bool hopHasSidechain = false;

    // Display values: written once per hop, read by the editor at any time.
    std::atomic<float> appliedGainDb { 0.0f };
    std::atomic<float> vocalLevelDb { -120.0f };
    std::atomic<GateState> gateState { GateState::idle };
    std::atomic<float> musicLevelDb { -120.0f };
    std::atomic<float> musicOffsetDb { 0.0f };
    std::atomic<Protection> protectionState { Protection::none };
    std::atomic<float> effectiveTargetDb { -21.0f };

    GainHistoryQueue history;

    RiderEngine();

    void setParameters (const RiderParameters& newParams) noexcept;
    void prepare (double sampleRate); // not on the audio thread: sizes the hop buffers
    void reset() noexcept;
    void processHop() noexcept;

    // One huge sample must not dominate the detectors for long.
    static constexpr float maxPower = 1.0e6f;
    static float limitPower (float power) noexcept { return std::min (power, maxPower); }

    int samplesUntilHop() const noexcept { return hopSize - hopSampleCount; }

    // Audio thread. The caller has written the next numSamples entries of the hop buffers (at
    // most samplesUntilHop()) and applied ramp.at() to them; this counts them and runs the hop
    // when it is complete.
    void completeSamples (int numSamples, bool withSidechain) noexcept
    {
        // The band analyzer takes in the samples counted while a guard was on, in one go at
        // the end of the hop or when the guards go off.
        if (! bandsOn)
        {
            feedBands();
            bandsFed += numSamples;
        }

        if (withSidechain != hopHasSidechain)
            padSidechain (numSamples, withSidechain);

        hopSampleCount += numSamples;

        if (hopSampleCount >= hopSize)
            processHop();
    }

    // One sample at a time: returns the sample's gain factor.
    float nextGain (float vocalPower, float sidePower, float mono) noexcept
    {
        const int k = hopSampleCount;
        hopVocalPower[(size_t) k] = limitPower (vocalPower);
        hopSidePower[(size_t) k] = limitPower (sidePower);
        hopMono[(size_t) k] = mono;
        const float gain = ramp.at (k);
        completeSamples (1, true);
        return gain;
    }

    // Attack and release multipliers of the Adaptive speed for a gap (aim minus current gain,
    // in dB); everything is twice as quick during the onset of a phrase.
    struct SpeedScales
    {
        float attack = 1.0f;
        float release = 1.0f;
    };
    static SpeedScales adaptiveScales (float gapDb, bool onset) noexcept;

private:
    float lastAppliedDb = 0.0f;
    float lastAppliedGain = 1.0f;
    int bandsFed = 0; // samples of this hop the band analyzer has taken in or was off for

    void feedBands() noexcept
    {
        if (bandsFed < hopSampleCount)
            bands.feed (hopMono.data() + bandsFed, hopSampleCount - bandsFed);

        bandsFed = hopSampleCount;
    }

    void sizeHopBuffers();
    void padSidechain (int numSamples, bool withSidechain) noexcept;
    void takeInHop() noexcept;
    float smoothAutomatic (float gainDb, GateState gate) noexcept;
    void publish (float appliedDb, float vocalDb, GateState gateNow, float offsetDb,
                  Protection protection) noexcept;
};
} // namespace kestrovan
