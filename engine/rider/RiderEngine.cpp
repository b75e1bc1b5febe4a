/*
 * Runs the rider's once-per-hop decision path. Each completed hop's power buffers are folded into
 * the level smoothers and the music follower, and the band detectors flag breaths and sibilants.
 * The gate then decides whether a phrase is going on, and the gain computer and smoother turn that
 * into an applied gain in dB. That gain becomes the end point of the next hop's linear ramp, and
 * the results are published to atomics and the history queue. prepare must run before audio to set
 * the hop size, coefficients and buffers, and it ends with reset, which restores the starting
 * gain.
 */
#include "RiderEngine.h"

#include "RiderMath.h"

namespace kestrovan
{
namespace
{
constexpr float rangeSlewDbPerHop = 0.5f; // about 500 dB/s at 1 ms hops
// The Adaptive entry of RiderParameters::speedMode; 0 to 2 are the fixed speeds.
constexpr int adaptiveSpeed = 3;
} // namespace

RiderEngine::RiderEngine()
{
    sizeHopBuffers();
}

void RiderEngine::sizeHopBuffers()
{
    hopVocalPower.assign ((size_t) hopSize, 0.0f);
    hopSidePower.assign ((size_t) hopSize, 0.0f);
    hopMono.assign ((size_t) hopSize, 0.0f);

    // level50 and level10 must share the hop size, because OnePole::foldHop reads both with
    // level50's length.
    for (auto* pole : { &level50, &level10, &music.slow, &music.fast })
        pole->prepareHop (hopSize);
}

// Part of a hop came without a sidechain (only around a change of bus layout): those samples
// count as silence, so the entries they left unwritten are cleared.
void RiderEngine::padSidechain (int numSamples, bool withSidechain) noexcept
{
    auto* powers = hopSidePower.data();

    // When the sidechain returns, the earlier hopSampleCount entries count as silence; when it
    // goes away, only the incoming numSamples entries are cleared.
    if (withSidechain)
        std::fill (powers, powers + hopSampleCount, 0.0f);
    else
        std::fill (powers + hopSampleCount, powers + hopSampleCount + numSamples, 0.0f);

    // The hop now takes the sidechain path, with the cleared entries folded in as silence.
    hopHasSidechain = true;
}

void RiderEngine::setParameters (const RiderParameters& newParams) noexcept
{
    params = newParams;
    gate.thresholdDb = params.vocalSensDb;
    // At 1 ms hops a 250 ms hold gives 250 hops.
    gate.holdHops = nearestInt (params.holdMs * 0.001 / gate.hopSeconds);
    smoother.attackMs = params.attackMs;
    smoother.releaseMs = params.releaseMs;
    smoother.idleMs = params.idleMs;
    targets.idleGainDb = params.idleGainDb;
    targets.dynamics = params.dynamics;
    // The band analyzer only runs when one of its two detectors needs it.
    bandsOn = params.breathOn || params.sibilanceOn;
}

void RiderEngine::prepare (double sampleRate)
{
    // About 1 ms of samples and at least one: 48000 Hz gives 48, 44100 Hz gives 44.
    hopSize = std::max (1, nearestInt (sampleRate * 0.001));
    const double hopSeconds = hopSize / sampleRate;

    // Per-sample coefficient for a 50 ms time constant; at 48 kHz it is about 1/2400.
    level50.coefficient = 1.0 - std::exp (-1.0 / (sampleRate * 0.05));
    level10.coefficient = 1.0 - std::exp (-1.0 / (sampleRate * 0.01));

    gate.prepare (hopSeconds);
    computer.prepare (hopSeconds);
    smoother.hopSeconds = hopSeconds;
    music.prepare (sampleRate, hopSeconds);
    bands.prepare (sampleRate, hopSeconds);
    breath.hopSeconds = hopSeconds;
    // Sibilance is held for 30 ms, which is 30 hops at 1 ms.
    sibilance.holdHops = nearestInt (0.03 / hopSeconds);
    sizeHopBuffers();

    reset();
}

void RiderEngine::reset() noexcept
{
    gate.clear();
    level50.state = 0.0;
    level10.state = 0.0;
    computer.clear();
    targets.currentMinDb = params.rangeMinDb;
    targets.currentMaxDb = params.rangeMaxDb;
    music.clear();
    bands.clear();
    breath.counter = 0;
    sibilance.counter = 0;
    hopSampleCount = 0;
    bandsFed = 0;
    hopPowerSum = 0.0f;
    hopHasSidechain = false;

    computer.desiredDb = limitTo (params.idleGainDb, targets.currentMinDb, targets.currentMaxDb);

    // Starts at the manual gain when manual is on, otherwise at the idle gain, clamped into the
    // range; the ramp starts and ends there, so the first hop is flat.
    const float startDb = limitTo (params.manualOn ? params.riderGainDb : params.idleGainDb,
                                   params.rangeMinDb, params.rangeMaxDb);
    smoother.currentDb = startDb;
    ramp.current = ramp.next = dbToGain (startDb);
    ramp.increment = 0.0f;

    publish (startDb, -120.0f, GateState::idle, 0.0f, Protection::none);
    musicLevelDb.store (-120.0f, std::memory_order_relaxed);
}

void RiderEngine::takeInHop() noexcept
{
    // The vocal power is folded into both vocal smoothers in one pass, and its plain sum gives the
    // hop's mean level below.
    hopPowerSum = OnePole::foldHop (level50, level10, hopVocalPower.data());

    if (hopHasSidechain)
        music.foldHop (hopSidePower.data());
    else
        music.foldSilentHop();

    // The next hop starts without a sidechain until a sample brings one, at which point
    // completeSamples calls padSidechain.
    hopHasSidechain = false;
}

void RiderEngine::processHop() noexcept
{
    takeInHop();

    // Mean power of this hop alone: 48 samples summing to 0.48 give 0.01, which is -20 dB.
    float hopLevelDb = powerToDb (hopPowerSum / (float) hopSize);
    const float slowDb = powerToDb ((float) level50.state);
    const float fastDb = powerToDb ((float) level10.state);

    // With a guard on, samples not yet fed go to the analyzer now; with both guards off,
    // completeSamples has already fed them.
    if (bandsOn)
    {
        feedBands();
        bands.update();
    }

    bandsFed = 0;

    // The reference is the one of the current or last phrase, before this hop updates it.
    const bool breathActive = breath.update (params.breathOn, bands.breathRatioDb,
                                             params.breathSens, params.breathHoldMs, fastDb,
                                             computer.referenceDb);
    const bool sibilanceActive = sibilance.update (params.sibilanceOn, bands.sibilanceRatioDb,
                                                   params.sibilanceSens);
    const bool protection = breathActive || sibilanceActive;

    // A breath or a sibilant must never open the gate.
    if (protection && gate.state == GateState::idle)
        hopLevelDb = -120.0f;

    // The gate sees this hop's own level, not a smoothed one.
    const GateState gateNow = gate.update (hopLevelDb);

    // The range ends move toward the parameters by at most 0.5 dB per hop, so a change from 6 to
    // 12 dB takes 12 hops.
    targets.currentMinDb = slewTowards (targets.currentMinDb, params.rangeMinDb, rangeSlewDbPerHop);
    targets.currentMaxDb = slewTowards (targets.currentMaxDb, params.rangeMaxDb, rangeSlewDbPerHop);

    const float offsetDb = music.update (params.musicOn, params.musicSens, params.musicRefDb);
    // The target plus the music offset, kept between -42 and 0 dB.
    targets.effectiveTargetDb = std::clamp (params.targetDb + offsetDb, -42.0f, 0.0f);

    // During a breath, boosts shrink with the breath sensitivity: at 0.5 a +4 dB boost becomes +2
    // dB.
    const float boostScale = breathActive ? 1.0f - params.breathSens : 1.0f;
    // Adaptive speed follows the 10 ms level once it is more than 1.5 dB above the 50 ms one: fast
    // -18 and slow -22 give -19.5.
    const float vocalDb = params.speedMode == adaptiveSpeed ? std::max (fastDb - 1.5f, slowDb)
                                                            : slowDb;

    computer.update (gateNow, vocalDb, fastDb, protection, targets);

    // The clamp into the slewed range comes before the breath scaling, so only boosts shrink.
    float gainDb = limitTo (computer.desiredDb, targets.currentMinDb, targets.currentMaxDb);
    if (gainDb > 0.0f)
        gainDb *= boostScale;

    float appliedDb = 0.0f;

    if (params.automationRead)
    {
        // The automation lane is followed over its full range, whatever the rider's range.
        smoother.step (params.riderGainDb, GainSmoother::Mode::fixed);
        appliedDb = smoother.currentDb;
    }
    else if (params.manualOn)
    {
        smoother.step (limitTo (params.riderGainDb, targets.currentMinDb, targets.currentMaxDb),
                       GainSmoother::Mode::fixed);
        appliedDb = limitTo (smoother.currentDb, targets.currentMinDb, targets.currentMaxDb);
    }
    else
    {
        appliedDb = smoothAutomatic (gainDb, gateNow);
    }

    // Each hop starts exactly where the last one was aimed, so rounding in the increment never
    // builds up.
    ramp.current = ramp.next;

    if (appliedDb != lastAppliedDb) // a steady gain needs no new power of ten
    {
        lastAppliedDb = appliedDb;
        lastAppliedGain = dbToGain (appliedDb);
    }

    ramp.next = lastAppliedGain;
    // Going from a gain of 1.0 to 1.096 over 48 samples steps 0.002 per sample.
    ramp.increment = (ramp.next - ramp.current) / (float) hopSize;
    hopSampleCount = 0;
    hopPowerSum = 0.0f;

    // Breath is reported over sibilance when both are active.
    const Protection protectionNow = breathActive      ? Protection::breath
                                     : sibilanceActive ? Protection::sibilance
                                                       : Protection::none;
    publish (appliedDb, slowDb, gateNow, offsetDb, protectionNow);
    musicLevelDb.store (music.slowDb, std::memory_order_relaxed);
    effectiveTargetDb.store (targets.effectiveTargetDb, std::memory_order_relaxed);

    // The gate counts as open in both active and hold.
    history.hopPassed ({ appliedDb, slowDb, targets.effectiveTargetDb, gateNow != GateState::idle });
}

RiderEngine::SpeedScales RiderEngine::adaptiveScales (float gapDb, bool onset) noexcept
{
    // Small upward corrections release up to twice as slowly; large downward corrections attack
    // up to four times as fast.
    SpeedScales scales;
    // The release scale is 2 for gaps of 0 dB or below and falls to 1 at +3 dB: a gap of +1.5 dB
    // gives 1.5.
    scales.release = 1.0f + std::clamp (1.0f - gapDb / 3.0f, 0.0f, 1.0f);
    // The attack scale stays 1 down to -1.5 dB and shrinks beyond it: -4.5 dB gives 1/3.
    scales.attack = 1.0f / (1.0f + std::max (0.0f, -gapDb - 1.5f) / 1.5f);

    if (onset)
    {
        scales.release *= 0.5f;
        scales.attack *= 0.5f;
    }

    // The floor applies after the onset halving, so attack is never more than four times as fast.
    scales.attack = std::max (scales.attack, 0.25f);
    return scales;
}

float RiderEngine::smoothAutomatic (float gainDb, GateState gateNow) noexcept
{
    static constexpr float fixedSpeedScales[] = { 0.4f, 1.0f, 2.5f }; // Fast, Medium, Slow

    SpeedScales scales;

    if (params.speedMode == adaptiveSpeed)
    {
        scales = adaptiveScales (gainDb - smoother.currentDb, computer.onsetCounter > 0);
    }
    else
    {
        // Speed modes outside 0 to 2 are clamped into the table.
        scales.attack = scales.release = fixedSpeedScales[(size_t) std::clamp (params.speedMode, 0, 2)];
    }

    smoother.step (gainDb,
                   gateNow == GateState::idle ? GainSmoother::Mode::idle : GainSmoother::Mode::normal,
                   scales.attack, scales.release);

    // Clamped again, because the smoother can sit outside the range while the range slews.
    return limitTo (smoother.currentDb, targets.currentMinDb, targets.currentMaxDb);
}

void RiderEngine::publish (float appliedDb, float vocalDb, GateState gateNow, float offsetDb,
                           Protection protection) noexcept
{
    appliedGainDb.store (appliedDb, std::memory_order_relaxed);
    vocalLevelDb.store (vocalDb, std::memory_order_relaxed);
    gateState.store (gateNow, std::memory_order_relaxed);
    musicOffsetDb.store (offsetDb, std::memory_order_relaxed);
    protectionState.store (protection, std::memory_order_relaxed);
}
} // namespace kestrovan
