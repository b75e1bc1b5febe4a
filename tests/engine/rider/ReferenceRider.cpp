/*
 * Models the rider one sample at a time. sample() feeds each sample's power into one-pole
 * followers for the vocal (50 ms and 10 ms) and the music (400 ms and 50 ms), into optional
 * high-pass band energies and into a hop accumulator, and returns a gain that ramps linearly
 * across each hop. Once per hop, hop() updates the breath and sibilance guards, steps the voting
 * gate, follows the music offset, computes the desired gain and smooths it into appliedDb, which
 * becomes the end point of the next ramp. prepare() must precede sample(), and most settings are
 * read at each hop.
 */
#include "ReferenceRider.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kestrovan::test
{
namespace
{
// Power is floored at 1e-12 before the log and the result at -120 dB, so silence gives -120 rather
// than minus infinity.
float toDb (float power) { return std::max (-120.0f, 10.0f * std::log10 (std::max (1.0e-12f, power))); }
float toGain (float db) { return std::pow (10.0f, db * 0.05f); }
int nearest (double x) { return (int) std::lround (x); }

// Gives a band's share of the total energy in dB, and -120 when the total is essentially zero, so
// silence cannot trip a guard.
float ratioDb (double part, double whole)
{
    return whole > 1.0e-9 ? (float) (10.0 * std::log10 (std::max (1.0e-12, part / whole))) : -120.0f;
}

// Above the top gives the top, below the bottom the bottom.
float limit (float value, float bottom, float top) { return value > top ? top : (value < bottom ? bottom : value); }

// Turns a time constant into a per-hop coefficient: with a 1 ms hop, 50 ms gives 1 - exp(-0.02),
// about 0.0198. A zero or negative time gives 1, which jumps straight to the aim.
float perHop (double hopSeconds, double seconds)
{
    return seconds > 0.0 ? (float) (1.0 - std::exp (-hopSeconds / seconds)) : 1.0f;
}

constexpr int idleMode = 0, normalMode = 1, fixedMode = 2;
} // namespace

void ReferenceRider::setSettings (const Settings& newSettings)
{
    settings = newSettings;
}

void ReferenceRider::prepare (double sampleRate)
{
    // At 48 kHz a hop is 48 samples. At very low rates it is still at least one sample.
    hopSize = std::max (1, nearest (sampleRate * 0.001));
    hopSeconds = hopSize / sampleRate;

    c50 = 1.0 - std::exp (-1.0 / (sampleRate * 0.05));
    c10 = 1.0 - std::exp (-1.0 / (sampleRate * 0.01));
    c400 = 1.0 - std::exp (-1.0 / (sampleRate * 0.4));

    // need is the number of votes that opens the gate: 20 ms of hops, clamped to the 30-slot vote
    // ring. At 48 kHz it is 20, so a steady tone above the threshold opens the gate on its 20th
    // hop.
    need = std::clamp (nearest (0.02 / hopSeconds), 1, 30);
    fastCoef = perHop (hopSeconds, 0.05);
    slowCoef = perHop (hopSeconds, 1.5);
    onsetHops = nearest (0.2 / hopSeconds);
    offsetCoef = perHop (hopSeconds, 0.3);
    hp1200.design (1200.0, sampleRate);
    hp4000.design (4000.0, sampleRate);
    bandCoef = 1.0 - std::exp (-hopSeconds / 0.005);
    sibilanceHoldHops = nearest (0.03 / hopSeconds);

    reset();
}

void ReferenceRider::reset()
{
    gate = Gate::idle;
    std::fill (std::begin (votes), std::end (votes), 0);
    voteIndex = 0;
    holdCount = 0;
    level50 = level10 = musicSlow = musicFast = 0.0;
    latched = false;
    onsetCount = 0;
    referenceDb = 0.0f;
    // The range edges start at the settings and afterwards glide toward them in hop().
    minDb = settings.rangeMinDb;
    maxDb = settings.rangeMaxDb;
    offsetTargetDb = offsetDb = 0.0f;
    hp1200.z1 = hp1200.z2 = hp4000.z1 = hp4000.z2 = 0.0;
    energyAll = energy1200 = energy4000 = 0.0;
    smoothAll = smooth1200 = smooth4000 = 0.0;
    breathRatioDb = sibilanceRatioDb = -120.0f;
    breathCount = sibilanceCount = 0;
    samplesInHop = 0;
    powerSum = 0.0f;
    desiredDb = limit (settings.idleGainDb, minDb, maxDb);

    // The starting gain is the rider gain in manual and the idle gain otherwise, limited to the
    // range. The ramp starts flat at that gain.
    currentDb = limit (settings.manualOn ? settings.riderGainDb : settings.idleGainDb,
                       settings.rangeMinDb, settings.rangeMaxDb);
    rampGain = rampNext = toGain (currentDb);
    rampStep = 0.0f;

    appliedDb = currentDb;
    vocalDb = -120.0f;
    musicDb = -120.0f;
    musicOffsetDb = 0.0f;
    guard = Guard::none;
}

float ReferenceRider::sample (float vocalPower, float sidePower, float mono)
{
    if (bandsOn())
    {
        const double m = mono;
        energyAll += m * m;
        const double k = hp1200.run (m);
        energy1200 += k * k;
        const double h = hp4000.run (m);
        energy4000 += h * h;
    }

    // Powers are capped at 1e6 so that an extreme input cannot blow up the followers.
    const float v = std::min (vocalPower, 1.0e6f);
    level50 += (v - level50) * c50;
    level10 += (v - level10) * c10;

    const float p = std::min (sidePower, 1.0e6f);
    musicSlow += (p - musicSlow) * c400;
    musicFast += (p - musicFast) * c50;

    powerSum += v;

    // The returned gain is the ramp value before this sample's step, so the first sample of a hop
    // gets exactly the previous end point.
    const float gain = rampGain;
    rampGain += rampStep;

    // hop() runs after the sample that completes the hop, so its new ramp applies from the next
    // sample onward.
    if (++samplesInHop >= hopSize)
        hop();

    return gain;
}

void ReferenceRider::hop()
{
    float hopDb = toDb (powerSum / (float) hopSize);
    const float slowDb = toDb ((float) level50);
    const float fastDb = toDb ((float) level10);

    if (bandsOn())
    {
        // Band energies are summed over the hop, smoothed with a 5 ms time constant, then cleared
        // for the next hop.
        smoothAll += (energyAll - smoothAll) * bandCoef;
        smooth1200 += (energy1200 - smooth1200) * bandCoef;
        smooth4000 += (energy4000 - smooth4000) * bandCoef;
        energyAll = energy1200 = energy4000 = 0.0;
        breathRatioDb = ratioDb (smooth1200, smoothAll);
        sibilanceRatioDb = ratioDb (smooth4000, smoothAll);
    }

    // Breath is detected when the share above 1200 Hz exceeds -1 - 8·sens dB (for example -5 dB at
    // sens 0.5) and the fast level sits more than 6 dB below the reference. Each detection
    // restarts a countdown of breathHold plus one hop.
    if (! settings.breathOn)
        breathCount = 0;
    else if (breathRatioDb > -1.0f - 8.0f * settings.breathSens && fastDb < referenceDb - 6.0f)
        breathCount = nearest (settings.breathHoldMs * 0.001 / hopSeconds) + 1;
    else if (breathCount > 0)
        --breathCount;

    if (! settings.sibilanceOn)
        sibilanceCount = 0;
    else if (sibilanceRatioDb > -3.0f - 9.0f * settings.sibilanceSens)
        sibilanceCount = sibilanceHoldHops + 1;
    else if (sibilanceCount > 0)
        --sibilanceCount;

    const bool breathNow = breathCount > 0;
    const bool sibilanceNow = sibilanceCount > 0;
    const bool protection = breathNow || sibilanceNow;

    // While a guard is active, an idle gate sees the hop as silence, so breath or sibilance cannot
    // open it.
    if (protection && gate == Gate::idle)
        hopDb = -120.0f;

    stepGate (hopDb);

    // The range edges move at most 0.5 dB per hop, so a 6 dB change in a setting takes 12 hops.
    minDb += limit (settings.rangeMinDb - minDb, -0.5f, 0.5f);
    maxDb += limit (settings.rangeMaxDb - maxDb, -0.5f, 0.5f);

    const float musicSlowDb = toDb ((float) musicSlow);
    const float musicFastDb = toDb ((float) musicFast);

    // The offset target is zero when music follow is off or the fast music level is at or below
    // -70 dB. It is updated only while the fast level stays within 6 dB of the slow level and is
    // held otherwise. For example, music at -4 dB against a reference of -18 dB at sens 0.5 gives
    // +7 dB, limited to ±12.
    if (! settings.musicOn || musicFastDb <= -70.0f)
        offsetTargetDb = 0.0f;
    else if (musicFastDb >= musicSlowDb - 6.0f)
        offsetTargetDb = limit ((musicSlowDb - settings.musicRefDb) * settings.musicSens, -12.0f, 12.0f);

    offsetDb += (offsetTargetDb - offsetDb) * offsetCoef;
    effectiveTargetDb = limit (settings.targetDb + offsetDb, -42.0f, 0.0f);

    // During breath, only a positive gain is scaled down by 1 - sens. Cuts are left as they are.
    const float boost = breathNow ? 1.0f - settings.breathSens : 1.0f;
    // Speed mode 3 measures with the fast level less 1.5 dB whenever that is above the slow level,
    // so it reacts to rises sooner.
    const float measureDb = settings.speedMode == 3 ? std::max (fastDb - 1.5f, slowDb) : slowDb;

    computeDesired (measureDb, fastDb, protection);

    float gainDb = limit (desiredDb, minDb, maxDb);
    if (gainDb > 0.0f)
        gainDb *= boost;

    // Read mode follows riderGain with no range limit. Manual mode limits the value both before
    // and after smoothing. Both use the fixed 20 ms time.
    if (settings.automationRead)
    {
        appliedDb = smooth (settings.riderGainDb, fixedMode, 1.0f, 1.0f);
    }
    else if (settings.manualOn)
    {
        appliedDb = limit (smooth (limit (settings.riderGainDb, minDb, maxDb), fixedMode, 1.0f, 1.0f),
                           minDb, maxDb);
    }
    else
    {
        float attackScale = 1.0f, releaseScale = 1.0f;

        if (settings.speedMode == 0)
            attackScale = releaseScale = 0.4f;
        else if (settings.speedMode == 2)
            attackScale = releaseScale = 2.5f;
        else if (settings.speedMode == 3)
        {
            // In mode 3 a small gap slows the release by up to 2x, and a drop of more than 1.5 dB
            // speeds up the attack. A gap of -4.5 dB gives an attackScale of 1/(1 + 3/1.5) = 1/3.
            // Both scales are halved during an onset.
            const float gap = gainDb - currentDb;
            releaseScale = 1.0f + limit (1.0f - gap / 3.0f, 0.0f, 1.0f);
            attackScale = 1.0f / (1.0f + std::max (0.0f, -gap - 1.5f) / 1.5f);

            if (onsetCount > 0)
            {
                attackScale *= 0.5f;
                releaseScale *= 0.5f;
            }

            attackScale = std::max (attackScale, 0.25f);
        }

        appliedDb = limit (smooth (gainDb, gate == Gate::idle ? idleMode : normalMode, attackScale, releaseScale),
                           minDb, maxDb);
    }

    // The new ramp starts at the previous end point and reaches the gain of appliedDb after
    // hopSize samples.
    rampGain = rampNext;
    rampNext = toGain (appliedDb);
    rampStep = (rampNext - rampGain) / (float) hopSize;
    samplesInHop = 0;
    powerSum = 0.0f;

    vocalDb = slowDb;
    musicDb = musicSlowDb;
    musicOffsetDb = offsetDb;
    guard = breathNow ? Guard::breath : (sibilanceNow ? Guard::sibilance : Guard::none);
}

void ReferenceRider::stepGate (float hopDb)
{
    const float threshold = settings.vocalSensDb;
    // Each vote packs two bits: bit 0 for a hop above the threshold, and bit 1 for a hop above the
    // threshold less 6 dB, which is also set when bit 0 is.
    votes[voteIndex] = (hopDb > threshold ? 1 : 0) + (hopDb > threshold - 6.0f ? 2 : 0);
    voteIndex = (voteIndex + 1) % 30;

    int above = 0, near = 0;
    for (const int vote : votes)
    {
        above += vote & 1;
        near += (vote >> 1) & 1;
    }

    const int holdHops = nearest (settings.holdMs * 0.001 / hopSeconds);

    // Idle opens on enough votes above the threshold. Active falls to hold once no hop in the ring
    // is near the threshold, or straight to idle with a zero hold time. Hold reopens on need/2
    // near votes and otherwise counts down to idle.
    if (gate == Gate::idle)
    {
        if (above >= need)
            gate = Gate::active;
    }
    else if (gate == Gate::active)
    {
        if (near == 0)
        {
            holdCount = holdHops;
            gate = holdHops > 0 ? Gate::hold : Gate::idle;
        }
    }
    else if (near >= need / 2)
    {
        gate = Gate::active;
    }
    else
    {
        --holdCount;
        if (holdCount <= 0)
            gate = Gate::idle;
    }
}

void ReferenceRider::computeDesired (float measureDb, float fastDb, bool protection)
{
    // Idle clears the latch and aims at the idle gain, hold keeps the last desired gain, and the
    // first active hop latches the reference to the measured level and starts the onset.
    if (gate == Gate::idle)
    {
        latched = false;
        onsetCount = 0;
        desiredDb = settings.idleGainDb;
        return;
    }

    if (gate == Gate::hold)
        return;

    if (! latched)
    {
        onsetCount = onsetHops;
        referenceDb = measureDb;
        latched = true;
    }

    if (protection)
        return;

    // The desired gain is frozen when the fast level drops 12 dB below the reference or 1.5 dB
    // below the measured level.
    const bool freeze = fastDb < referenceDb - 12.0f || fastDb < measureDb - 1.5f;
    const int onsetBefore = onsetCount;
    if (onsetCount > 0)
        --onsetCount;

    // The reference moves toward the measured level but never aims more than 12 dB below itself.
    // It moves quickly during the onset and slowly afterwards.
    const float aim = std::max (referenceDb - 12.0f, measureDb);
    referenceDb += (aim - referenceDb) * (onsetBefore > 0 ? fastCoef : slowCoef);

    // Dynamics 1 aims at target minus the reference, and 0 aims at target minus the measured
    // level. For example, a target of -20, a reference of -35, a measured level of -30 and
    // dynamics 0.5 give 12.5 dB.
    if (! freeze)
        desiredDb = effectiveTargetDb - (referenceDb + (1.0f - settings.dynamics) * (measureDb - referenceDb));
}

float ReferenceRider::smooth (float aimDb, int mode, float attackScale, float releaseScale)
{
    // currentDb above the aim means the gain must come down, so attack applies. Fixed mode keeps
    // the 20 ms default.
    float ms = 20.0f;

    if (mode == idleMode)
        ms = settings.idleMs;
    else if (mode == normalMode)
        ms = currentDb > aimDb ? attackScale * settings.attackMs : releaseScale * settings.releaseMs;

    currentDb += (aimDb - currentDb) * perHop (hopSeconds, ms * 0.001);
    return currentDb;
}
} // namespace kestrovan::test
