// The rider driven directly, hop by hop, without the processor around it.
#include "engine/rider/RiderEngine.h"
#include "engine/rider/RiderMath.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
// Drives an engine with a mono vocal and an optional sidechain, one hop at a time.
struct Rig
{
    explicit Rig (double rate, RiderParameters p = {}) : sampleRate (rate), params (p)
    {
        engine.setParameters (params);
        engine.prepare (sampleRate);
    }

    void setParameters (const RiderParameters& p)
    {
        params = p;
        engine.setParameters (params);
    }

    // Feeds the signals sample by sample.
    void feed (const std::vector<float>& vocal, const std::vector<float>* side = nullptr)
    {
        for (size_t i = 0; i < vocal.size(); ++i)
        {
            const float x = vocal[i];
            const float s = side != nullptr ? (*side)[i] : 0.0f;
            engine.nextGain (x * x, s * s, x);
        }
    }

    // Runs hop by hop over the signal, calling onHop after each hop.
    template <typename OnHop>
    void eachHop (const std::vector<float>& vocal, OnHop&& onHop, const std::vector<float>* side = nullptr)
    {
        for (size_t i = 0; i < vocal.size(); ++i)
        {
            const float x = vocal[i];
            const float s = side != nullptr ? (*side)[i] : 0.0f;
            const bool hopEnds = engine.samplesUntilHop() == 1;
            engine.nextGain (x * x, s * s, x);

            if (hopEnds)
                onHop();
        }
    }

    int hops (double seconds) const { return (int) std::lround (seconds * sampleRate / engine.hopSize); }
    std::vector<float> silence (int numHops) const { return std::vector<float> ((size_t) (numHops * engine.hopSize), 0.0f); }
    std::vector<float> tone (int numHops, float powerDb, double frequency = 1000.0) const
    {
        return test::sine (sampleRate, frequency, powerDb, numHops * engine.hopSize);
    }

    double sampleRate;
    RiderParameters params;
    RiderEngine engine;
};

GateState gateOf (const RiderEngine& e) { return e.gateState.load(); }
} // namespace

TEST (RiderEngine, HopSizeAndCountsFollowTheSampleRate)
{
    struct Case { double rate; int hopSize; int need; int onsetHops; int sibilanceHold; };
    const Case cases[] = {
        { 48000.0, 48, 20, 200, 30 },
        { 44100.0, 44, 20, 200, 30 },
        { 96000.0, 96, 20, 200, 30 },
        { 8000.0, 8, 20, 200, 30 },
        { 1000.0, 1, 20, 200, 30 },
        { 1499.0, 1, 30, 300, 45 }, // a hop of one sample lasts 0.667 ms
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Rig rig (c.rate);
        EXPECT_EQ (rig.engine.hopSize, c.hopSize);
        EXPECT_EQ (rig.engine.gate.need, c.need);
        EXPECT_EQ (rig.engine.computer.onsetHops, c.onsetHops);
        EXPECT_EQ (rig.engine.sibilance.holdHops, c.sibilanceHold);
        EXPECT_DOUBLE_EQ (rig.engine.smoother.hopSeconds, c.hopSize / c.rate);
    }

    // Below 1500 Hz every sample is a hop.
    Rig slow (1000.0);
    int hopsRun = 0;
    slow.eachHop (std::vector<float> (10, 0.1f), [&] { ++hopsRun; });
    EXPECT_EQ (hopsRun, 10);
}

TEST (RiderEngine, GateOpensHoldsAndGoesIdleOnTime)
{
    struct Case { float holdMs; bool expectHold; int hopsHeld; };
    const Case cases[] = { { 250.0f, true, 250 }, { 0.0f, false, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.holdMs);
        RiderParameters p;
        p.holdMs = c.holdMs;
        Rig rig (48000.0, p);

        rig.feed (rig.silence (50));
        ASSERT_EQ (gateOf (rig.engine), GateState::idle);

        // A steady vocal 10 dB above the sensitivity opens the gate on its 20th hop.
        int hop = 0, openedOn = -1;
        rig.eachHop (rig.tone (40, p.vocalSensDb + 10.0f), [&]
                     {
                         ++hop;
                         if (openedOn < 0 && gateOf (rig.engine) == GateState::active)
                             openedOn = hop;
                     });
        EXPECT_EQ (openedOn, 20);

        // After the vocal stops, the phrase ends on the 30th hop; then the hold time runs.
        hop = 0;
        int leftActiveOn = -1, idleOn = -1;
        bool sawHold = false;
        rig.eachHop (rig.silence (400), [&]
                     {
                         ++hop;
                         const auto state = gateOf (rig.engine);
                         if (leftActiveOn < 0 && state != GateState::active)
                             leftActiveOn = hop;
                         sawHold = sawHold || state == GateState::hold;
                         if (idleOn < 0 && state == GateState::idle)
                             idleOn = hop;
                     });
        EXPECT_EQ (leftActiveOn, 30);
        EXPECT_EQ (sawHold, c.expectHold);
        EXPECT_EQ (idleOn, 30 + c.hopsHeld);
    }
}

TEST (RiderEngine, IdleGateReturnsTheGainToIdleGainWithIdleTime)
{
    RiderParameters p;
    p.idleGainDb = -3.0f;
    p.idleMs = 100.0f;
    Rig rig (48000.0, p);

    // Start away from the idle gain, then let the idle smoother run for one time constant.
    rig.engine.smoother.currentDb = 3.0f;
    rig.feed (rig.silence (100));

    const float expected = -3.0f + 6.0f * std::exp (-100.0f * 0.001f / 0.1f);
    EXPECT_NEAR (rig.engine.appliedGainDb.load(), expected, 0.01f);
}

TEST (RiderEngine, RangeSlewsHalfADecibelPerHop)
{
    RiderParameters p;
    p.rangeMaxDb = 12.0f;
    p.manualOn = true;
    p.riderGainDb = 12.0f;
    Rig rig (48000.0, p);
    rig.feed (rig.silence (500));
    ASSERT_NEAR (rig.engine.appliedGainDb.load(), 12.0f, 0.01f);

    p.rangeMaxDb = 0.0f;
    rig.setParameters (p);

    int hop = 0;
    rig.eachHop (rig.silence (30), [&]
                 {
                     ++hop;
                     const float expectedMax = std::max (0.0f, 12.0f - 0.5f * (float) hop);
                     EXPECT_FLOAT_EQ (rig.engine.targets.currentMaxDb, expectedMax) << "hop " << hop;
                     EXPECT_LE (rig.engine.appliedGainDb.load(), expectedMax);
                 });
}

TEST (RiderEngine, ManualAndAutomationReadFollowRiderGain)
{
    struct Case { bool manual; bool read; float expected; };
    // Manual riding stays inside the range; automation Read follows the lane's full range.
    const Case cases[] = { { true, false, 6.0f }, { false, true, 12.0f }, { true, true, 12.0f } };

    for (const auto& c : cases)
    {
        RiderParameters p;
        p.manualOn = c.manual;
        p.automationRead = c.read;
        p.riderGainDb = 12.0f;
        p.rangeMaxDb = 6.0f;
        Rig rig (48000.0, p);
        rig.feed (rig.tone (1000, -30.0f));
        EXPECT_NEAR (rig.engine.appliedGainDb.load(), c.expected, 1.0e-3f) << c.manual << c.read;
    }
}

TEST (RiderEngine, MusicFollowMovesTheTarget)
{
    struct Case { bool on; float targetDb; float musicDb; bool hasSidechain; float offset; float effective; };
    const Case cases[] = {
        { true, -21.0f, -6.0f, true, 6.0f, -15.0f },
        { true, -3.0f, -6.0f, true, 6.0f, 0.0f },       // limited to 0 dB
        { true, -21.0f, -6.0f, false, 0.0f, -21.0f },   // no sidechain signal
        { false, -21.0f, -6.0f, true, 0.0f, -21.0f },   // follow switched off
    };

    for (const auto& c : cases)
    {
        RiderParameters p;
        p.musicOn = c.on;
        p.targetDb = c.targetDb;
        p.musicRefDb = -18.0f;
        p.musicSens = 0.5f;
        Rig rig (48000.0, p);

        const int hops = 4000;
        const auto vocal = rig.silence (hops);
        const auto music = c.hasSidechain ? rig.tone (hops, c.musicDb, 440.0) : rig.silence (hops);
        rig.feed (vocal, &music);

        EXPECT_NEAR (rig.engine.musicOffsetDb.load(), c.offset, 0.05f);
        EXPECT_NEAR (rig.engine.effectiveTargetDb.load(), c.effective, 0.05f);
        EXPECT_NEAR (rig.engine.musicLevelDb.load(), c.hasSidechain ? c.musicDb : -120.0f, 0.1f);
    }
}

TEST (RiderEngine, GainComputerLevelsThePhraseAndKeepsWordDynamics)
{
    GainComputer computer;
    computer.prepare (0.001);
    GainTargets targets; // target -21, dynamics 30 %

    computer.update (GateState::active, -30.0f, -30.0f, false, targets);
    EXPECT_NEAR (computer.referenceDb, -30.0f, 1.0e-4f);
    EXPECT_NEAR (computer.desiredDb, 9.0f, 1.0e-4f);

    // Past the onset, a word 6 dB louder lowers the desired gain by 0.7 x 6 dB at once while the
    // reference creeps after it.
    computer.onsetCounter = 0;
    computer.update (GateState::active, -24.0f, -24.0f, false, targets);
    EXPECT_NEAR (computer.desiredDb, 9.0f - 4.2f, 0.01f);
    EXPECT_GT (computer.referenceDb, -30.0f);
    EXPECT_LT (computer.referenceDb, -29.99f);

    // Protection and hold leave everything as it is.
    const auto before = computer;
    computer.update (GateState::active, -10.0f, -10.0f, true, targets);
    computer.update (GateState::hold, -10.0f, -10.0f, false, targets);
    EXPECT_EQ (computer.desiredDb, before.desiredDb);
    EXPECT_EQ (computer.referenceDb, before.referenceDb);

    // Idle aims at the idle gain and unlatches.
    computer.update (GateState::idle, -10.0f, -10.0f, false, targets);
    EXPECT_EQ (computer.desiredDb, targets.idleGainDb);
    EXPECT_FALSE (computer.latched);
}

TEST (RiderEngine, SteadyVocalSettlesAtTheRangeLimit)
{
    // A vocal at -30 dB wants +9 dB to reach -21 dB; the default range stops it at +6 dB.
    Rig rig (48000.0);
    rig.feed (rig.tone (3000, -30.0f));
    EXPECT_NEAR (rig.engine.computer.desiredDb, 9.0f, 0.05f);
    EXPECT_NEAR (rig.engine.appliedGainDb.load(), 6.0f, 0.01f);
}

TEST (RiderEngine, AdaptiveSpeedScalesAttackAndRelease)
{
    struct Case { float gap; bool onset; float attack; float release; };
    const Case cases[] = {
        { -9.0f, false, 0.25f, 2.0f },        // large cut: a quarter of the attack time
        { 0.5f, false, 1.0f, 1.0f + 5.0f / 6.0f }, // small boost: about 1.83 x the release time
        { 0.5f, true, 0.5f, (1.0f + 5.0f / 6.0f) * 0.5f },
        { 6.0f, false, 1.0f, 1.0f },
        { -3.0f, false, 0.5f, 2.0f },
    };

    for (const auto& c : cases)
    {
        const auto scales = RiderEngine::adaptiveScales (c.gap, c.onset);
        EXPECT_NEAR (scales.attack, c.attack, 1.0e-5f) << c.gap;
        EXPECT_NEAR (scales.release, c.release, 1.0e-5f) << c.gap;
    }
}

TEST (RiderEngine, GuardsFollowTheirDetectionsAndHoldTimes)
{
    // A breath: energy mostly above 1200 Hz. A sibilant: mostly above 4000 Hz.
    struct Case { bool breath; double frequency; Protection expected; int holdHops; };
    const Case cases[] = { { true, 2500.0, Protection::breath, 80 }, { false, 9000.0, Protection::sibilance, 30 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        RiderParameters p;
        p.breathOn = c.breath;
        p.sibilanceOn = ! c.breath;
        Rig rig (48000.0, p);

        // While the gate is idle, protection keeps the burst from opening it.
        std::vector<float> signal = rig.tone (300, -20.0f, c.frequency);
        const auto tail = rig.silence (200);
        signal.insert (signal.end(), tail.begin(), tail.end());

        int hopsSinceDetection = 1000;
        bool sawProtection = false;
        rig.eachHop (signal, [&]
                     {
                         const auto& e = rig.engine;
                         const bool detected = c.breath ? e.bands.breathRatioDb > -1.0f - 8.0f * p.breathSens
                                                        : e.bands.sibilanceRatioDb > -3.0f - 9.0f * p.sibilanceSens;
                         hopsSinceDetection = detected ? 0 : hopsSinceDetection + 1;
                         const bool expectActive = hopsSinceDetection <= c.holdHops;
                         EXPECT_EQ (e.protectionState.load() == c.expected, expectActive);
                         sawProtection = sawProtection || expectActive;
                         EXPECT_EQ (gateOf (e), GateState::idle);
                     });
        EXPECT_TRUE (sawProtection);
    }
}

TEST (RiderEngine, WithoutTheGuardTheSameBurstOpensTheGate)
{
    Rig rig (48000.0);
    rig.feed (rig.tone (300, -20.0f, 2500.0));
    EXPECT_EQ (gateOf (rig.engine), GateState::active);
}

TEST (RiderEngine, SibilantFreezesTheGainInsideAPhrase)
{
    RiderParameters p;
    p.sibilanceOn = true;
    Rig rig (48000.0, p);
    rig.feed (rig.tone (1000, -30.0f, 300.0));
    ASSERT_EQ (gateOf (rig.engine), GateState::active);

    // A loud sibilant inside the phrase: the desired gain must not move while it is detected.
    auto burst = rig.tone (40, -20.0f, 9000.0);
    float frozenAt = rig.engine.computer.desiredDb;
    int protectedHops = 0;
    rig.eachHop (burst, [&]
                 {
                     if (rig.engine.protectionState.load() == Protection::sibilance)
                     {
                         ++protectedHops;
                         EXPECT_EQ (rig.engine.computer.desiredDb, frozenAt);
                     }
                     frozenAt = rig.engine.computer.desiredDb;
                 });
    EXPECT_GT (protectedHops, 30);
}

TEST (RiderEngine, BreathSensitivityScalesTheBoostOfABreath)
{
    // A quiet phrase is raised to the top of the range (+6 dB); a breath inside it may keep
    // only (1 - sensitivity) of that boost, and none at all at 100 %.
    struct Case { float sensitivity; float expectedDb; };
    const Case cases[] = { { 1.0f, 0.0f }, { 0.5f, 3.0f } };

    for (const auto& c : cases)
    {
        RiderParameters p;
        p.breathOn = true;
        p.breathSens = c.sensitivity;
        Rig rig (48000.0, p);

        rig.feed (rig.tone (4000, -30.0f, 300.0));
        ASSERT_EQ (gateOf (rig.engine), GateState::active);
        ASSERT_NEAR (rig.engine.appliedGainDb.load(), 6.0f, 0.01f);

        int breathHops = 0;
        rig.eachHop (rig.tone (400, -45.0f, 3000.0), [&]
                     {
                         if (rig.engine.protectionState.load() == Protection::breath)
                             ++breathHops;
                     });
        EXPECT_GT (breathHops, 350); // once the 10 ms level has fallen under the phrase
        EXPECT_NEAR (rig.engine.appliedGainDb.load(), c.expectedDb, 0.01f) << c.sensitivity;
    }
}

TEST (RiderEngine, HistoryQueueKeeps1023PointsAndSurvivesReset)
{
    Rig rig (48000.0);
    rig.feed (rig.silence (1024 * 20 + 200));
    EXPECT_EQ (rig.engine.history.getNumReady(), 1023);

    rig.engine.reset();
    EXPECT_EQ (rig.engine.history.getNumReady(), 1023);

    GainHistoryPoint point;
    int drained = 0;
    while (rig.engine.history.pop (point))
        ++drained;
    EXPECT_EQ (drained, 1023);

    rig.feed (rig.silence (40));
    EXPECT_EQ (rig.engine.history.getNumReady(), 2);
}

TEST (RiderMath, Conversions)
{
    EXPECT_FLOAT_EQ (powerToDb (0.0f), -120.0f);
    EXPECT_FLOAT_EQ (powerToDb (1.0f), 0.0f);
    EXPECT_NEAR (dbToGain (-6.0f), 0.501187f, 1.0e-6f);
    EXPECT_FLOAT_EQ (ratioToDb (1.0, 1.0e-10), -120.0f);
    EXPECT_FLOAT_EQ (slewTowards (12.0f, 0.0f, 0.5f), 11.5f);
    EXPECT_FLOAT_EQ (hopCoefficient (0.001, 0.0f), 1.0f);
    EXPECT_EQ (nearestInt (2.5), 3);
    EXPECT_EQ (nearestInt (-2.5), -3);
}
} // namespace kestrovan
