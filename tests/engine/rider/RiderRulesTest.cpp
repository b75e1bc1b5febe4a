// Rules of the rider checked against values worked out from their own numbers (time constants,
// thresholds, counts), so that a rule misread the same way in the engine and in a second
// implementation of it still shows. Driven through the real processor at 48 kHz, one block per
// 1 ms hop, with signals whose power is the same on every sample, so levels follow exact curves.
#include "engine/processor/KestrovanAudioProcessor.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace kestrovan
{
namespace
{
constexpr double rate = 48000.0;
constexpr int hopSize = 48;
constexpr double hopSeconds = 0.001;

using Settings = std::vector<std::pair<const char*, float>>;
using Signal = std::function<float (long sample)>;

double power (double db) { return std::pow (10.0, db / 10.0); }

// The same power on every sample: a constant.
Signal steady (double db)
{
    return [a = (float) std::sqrt (power (db))] (long) { return a; };
}

// A 12 kHz tone sampled where its magnitude is the same on every sample: almost all its energy
// lies above both guard bands.
Signal bright (double db)
{
    return [a = (float) std::sqrt (power (db))] (long s) { return (s & 2) == 0 ? a : -a; };
}

Signal tone (double frequency, double db)
{
    return [=] (long s) { return (float) (std::sqrt (2.0 * power (db)) * std::sin (2.0 * std::numbers::pi * frequency * (double) s / rate)); };
}

// A one-pole level with time constant tau after `samples` samples of p2, starting from p1.
double levelAfter (double p1, double p2, double tau, long samples)
{
    const double keep = std::exp (-1.0 / (rate * tau));
    return p2 + (p1 - p2) * std::pow (keep, (double) samples);
}

double toDb (double p) { return 10.0 * std::log10 (p); }

struct RulesRig
{
    explicit RulesRig (const Settings& settings)
    {
        for (const auto& [id, value] : settings)
            test::setParameter (processor, id, value);

        processor.setRateAndBufferSizeDetails (rate, hopSize);
        processor.prepareToPlay (rate, hopSize);
    }

    // Runs whole hops of the signal on both channels; onHop (1, 2, ...) returns false to stop.
    void run (int numHops, const Signal& signal, const std::function<bool (int)>& onHop = {})
    {
        for (int hop = 1; hop <= numHops; ++hop)
        {
            for (int s = 0; s < hopSize; ++s, ++sample)
                block.setSample (0, s, signal (sample));

            block.copyFrom (1, 0, block, 0, 0, hopSize);
            processor.processBlock (block, midi);

            if (onHop && ! onHop (hop))
                return;
        }
    }

    const RiderEngine& rider() const { return processor.rider; }

    KestrovanAudioProcessor processor { false };
    juce::AudioBuffer<float> block { 2, hopSize };
    juce::MidiBuffer midi;
    long sample = 0;
};
} // namespace

TEST (RiderRules, HoldReturnsToActiveWhenTenOfThirtyHopsComeNear)
{
    // Threshold -50 dB: "near" is within 6 dB of it. A hold of 120 ms is 120 hops.
    struct Case { const char* what; double pauseDb; int activeOnHop; int idleOnHop; };
    const Case cases[] = {
        { "3 dB under the threshold: near", -53.0, 10, -1 },
        { "7 dB under the threshold: not near", -57.0, -1, 120 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RulesRig rig ({ { "holdTime", 120.0f } });
        rig.run (100, steady (-40.0));
        ASSERT_EQ (rig.rider().gateState.load(), GateState::active);

        rig.run (30, steady (-120.0));
        ASSERT_EQ (rig.rider().gateState.load(), GateState::hold);

        int activeOn = -1, idleOn = -1;
        rig.run (300, steady (c.pauseDb), [&] (int hop)
                 {
                     const auto state = rig.rider().gateState.load();
                     if (state == GateState::active)
                         activeOn = hop;
                     if (state == GateState::idle)
                         idleOn = hop;
                     return state == GateState::hold;
                 });

        EXPECT_EQ (activeOn, c.activeOnHop);
        EXPECT_EQ (idleOn, c.idleOnHop);
    }
}

TEST (RiderRules, FreezeWithinAWordHoldsTheGainWhileTheVoiceFallsAway)
{
    // Medium speed, so the vocal measure is the 50 ms level. After a steady -30 dB the level
    // steps. The desired gain stands still exactly while the 10 ms level is more than 1.5 dB under
    // the 50 ms level or more than 12 dB under the phrase reference, which moves on every hop a
    // 1.5 s step towards the measure, never aiming more than 12 dB below itself.
    struct Case { const char* what; double stepToDb; int minimumFrozenHops; };
    const Case cases[] = {
        { "a rise is never frozen", -24.0, 0 },
        { "a 10 dB fall: frozen until the 50 ms level catches up", -40.0, 100 },
        { "a 20 dB fall: frozen while it stays 12 dB under the reference", -50.0, 500 },
    };
    const double slowCoef = 1.0 - std::exp (-hopSeconds / 1.5);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RulesRig rig ({ { "speedMode", 1.0f }, { "target", -30.0f }, { "vocalSens", -60.0f },
                   { "rangeMin", -12.0f }, { "rangeMax", 12.0f } });
        rig.run (3000, steady (-30.0));

        double referenceDb = rig.rider().computer.referenceDb;
        float lastDesiredDb = rig.rider().computer.desiredDb;
        int frozenHops = 0;

        rig.run (600, steady (c.stepToDb), [&] (int hop)
                 {
                     const double fastDb = toDb (levelAfter (power (-30.0), power (c.stepToDb), 0.01, hop * hopSize));
                     const double slowDb = toDb (levelAfter (power (-30.0), power (c.stepToDb), 0.05, hop * hopSize));
                     const bool frozen = fastDb < referenceDb - 12.0 || fastDb < slowDb - 1.5;
                     referenceDb += (std::max (referenceDb - 12.0, slowDb) - referenceDb) * slowCoef;
                     frozenHops += frozen ? 1 : 0;

                     const float desiredDb = rig.rider().computer.desiredDb;
                     EXPECT_EQ (desiredDb == lastDesiredDb, frozen) << "hop " << hop;
                     lastDesiredDb = desiredDb;
                     return true;
                 });

        EXPECT_GE (frozenHops, c.minimumFrozenHops);
        EXPECT_NEAR (rig.rider().computer.referenceDb, referenceDb, 0.01); // it moved while frozen too
    }
}

TEST (RiderRules, BreathWinsOverASimultaneousSibilantAndScalesTheBoost)
{
    // A phrase at -30 dB wants +9 dB; the range stops it at +6. A quiet bright sound inside it is
    // a breath (10 ms level more than 6 dB under the reference) and a sibilant at once.
    RulesRig rig ({ { "breathOn", 1.0f }, { "sibilanceOn", 1.0f }, { "breathSens", 50.0f }, { "breathHold", 20.0f } });
    rig.run (3000, steady (-30.0));
    ASSERT_NEAR (rig.rider().appliedGainDb.load(), 6.0f, 0.01f);

    // The bands need some 20 hops to tell the new sound; from then on the gain computer stands.
    float desiredDb = 0.0f;
    rig.run (400, bright (-45.0), [&] (int hop)
             {
                 if (hop == 30)
                     desiredDb = rig.rider().computer.desiredDb;
                 if (hop >= 30)
                     EXPECT_EQ (rig.rider().protectionState.load(), Protection::breath) << hop;
                 EXPECT_EQ (rig.rider().gateState.load(), GateState::active);
                 return true;
             });
    EXPECT_NEAR (rig.rider().appliedGainDb.load(), 6.0f * (1.0f - 0.5f), 0.01f);
    EXPECT_EQ (rig.rider().computer.desiredDb, desiredDb);

    // Louder, the same sound is no longer a breath: breath shows until its 20 ms hold has run
    // out after the last hop whose 10 ms level was under the reference minus 6 dB, then
    // sibilance shows, and the boost is no longer scaled.
    const double referenceDb = rig.rider().computer.referenceDb;
    int lastBreathHop = 0;
    while (toDb (levelAfter (power (-45.0), power (-28.0), 0.01, (lastBreathHop + 1) * hopSize)) < referenceDb - 6.0)
        ++lastBreathHop;

    rig.run (300, bright (-28.0), [&] (int hop)
             {
                 const auto expected = hop <= lastBreathHop + 20 ? Protection::breath : Protection::sibilance;
                 EXPECT_EQ (rig.rider().protectionState.load(), expected) << hop;
                 return true;
             });
    EXPECT_GT (rig.rider().appliedGainDb.load(), 4.0f);
}

TEST (RiderRules, GuardBandsAreButterworthHighPassesAt1200And4000Hz)
{
    // A tone's share of energy above a second-order Butterworth high-pass at fc, made by the
    // bilinear transform, is W^4 / (1 + W^4) with W = tan(pi f / rate) / tan(pi fc / rate).
    const auto shareDb = [] (double f, double fc)
    {
        const double w4 = std::pow (std::tan (std::numbers::pi * f / rate) / std::tan (std::numbers::pi * fc / rate), 4.0);
        return (float) toDb (w4 / (1.0 + w4));
    };

    // Whole periods in every 1 ms hop, so each hop's energies are exact.
    for (const double frequency : { 1000.0, 2000.0, 3000.0, 4000.0, 6000.0 })
    {
        SCOPED_TRACE (frequency);
        RulesRig rig ({ { "sibilanceOn", 1.0f } });
        rig.run (300, tone (frequency, -30.0));
        EXPECT_NEAR (rig.rider().bands.breathRatioDb, shareDb (frequency, 1200.0), 0.02f);
        EXPECT_NEAR (rig.rider().bands.sibilanceRatioDb, shareDb (frequency, 4000.0), 0.02f);
    }
}

TEST (RiderRules, SpeedModesScaleAttackAndReleaseTimes)
{
    // Attack 40 ms, release 400 ms. A steady -30 dB phrase; the target then moves so that the
    // range limit makes the aim jump from +6 to -6 dB (attack) and back (release).
    struct Case { const char* what; int mode; float scale; }; // scale 0: the Adaptive rule
    const Case cases[] = { { "Fast", 0, 0.4f }, { "Medium", 1, 1.0f }, { "Slow", 2, 2.5f }, { "Adaptive", 3, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RulesRig rig ({ { "speedMode", (float) c.mode }, { "attack", 40.0f }, { "release", 400.0f } });
        rig.run (3000, steady (-30.0));

        for (const auto& step : { std::pair { -40.0f, -6.0 }, std::pair { -21.0f, 6.0 } })
        {
            const double aimDb = step.second;
            test::setParameter (rig.processor, "target", step.first);
            double expected = rig.rider().appliedGainDb.load();

            rig.run (200, steady (-30.0), [&] (int hop)
                     {
                         const double gap = aimDb - expected;
                         double attackScale = c.scale, releaseScale = c.scale;
                         if (c.mode == 3)
                         {
                             releaseScale = 1.0 + std::clamp (1.0 - gap / 3.0, 0.0, 1.0);
                             attackScale = std::max (0.25, 1.0 / (1.0 + std::max (0.0, -gap - 1.5) / 1.5));
                         }
                         const double ms = gap < 0.0 ? attackScale * 40.0 : releaseScale * 400.0;
                         expected += gap * (1.0 - std::exp (-hopSeconds / (ms * 0.001)));
                         EXPECT_NEAR (rig.rider().appliedGainDb.load(), expected, 1.0e-3) << "hop " << hop;
                         return true;
                     });
        }
    }
}

TEST (RiderRules, ResetStartsFromTheManualOrIdleGainInsideTheRange)
{
    struct Case { const char* what; Settings settings; float startDb; };
    const Case cases[] = {
        { "manual, limited to the range", { { "manualOn", 1 }, { "riderGain", 9 } }, 6.0f },
        { "manual inside the range", { { "manualOn", 1 }, { "riderGain", -4 }, { "idleGain", 3 } }, -4.0f },
        { "manual off: the idle gain", { { "riderGain", 9 }, { "idleGain", -2 } }, -2.0f },
        { "idle gain under the range", { { "idleGain", -10 }, { "rangeMin", -7 } }, -7.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RulesRig rig (c.settings);
        const float x = (float) std::sqrt (power (-30.0));
        const float startGain = (float) std::pow (10.0, c.startDb / 20.0);

        EXPECT_NEAR (rig.rider().appliedGainDb.load(), c.startDb, 1.0e-6f);
        rig.run (1, steady (-30.0));
        EXPECT_NEAR (rig.block.getSample (0, 0), x * startGain, 1.0e-6f * x);

        // After riding a quiet vocal for a while, the host's reset starts over from the same gain.
        rig.run (2000, steady (-42.0));
        rig.processor.reset();
        EXPECT_NEAR (rig.rider().appliedGainDb.load(), c.startDb, 1.0e-6f);
        rig.run (1, steady (-30.0));
        EXPECT_NEAR (rig.block.getSample (1, 0), x * startGain, 1.0e-6f * x);
    }
}
} // namespace kestrovan
