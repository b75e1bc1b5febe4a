// The real processor beside a plain per-sample transcription of the rider, on a sung scene with
// every situation the rider decides on, with parameters set as a host sets them.
#include "ReferenceProcessor.h"

#include "engine/processor/KestrovanAudioProcessor.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kestrovan
{
namespace
{
// Builds a five-second sung scene of words, breaths, a sibilant and music from timed spans, then
// runs it block by block through the real processor and through the plain reference processor, for
// several sample rates, block sizes, bus layouts and timed parameter changes. After each block it
// compares the rider's display values with the reference's, then every output sample within a
// relative tolerance, and stops at the first difference. Both sides read parameters through the
// processor's host parameters, so a change reaches them at the same block. Last, it checks the
// clip meter and that each case reached the hold, breath and sibilance decisions it declares.
struct Span
{
    // Times in seconds; a span sounds for start <= t < end, so spans that meet at one time never
    // overlap.
    double start, end;
    // Power of the span's sound in dB; envelope turns it into amplitude as sqrt(10^(dB/10)), e.g.
    // -20 dB gives 0.1, because every source is scaled to a mean power of 1.
    float powerDb;
    double fallsFrom = 0.0; // from here to the end the word dies away by 25 dB
};

// Words of phrases, with a pause that a hold bridges, a sibilant and a breath inside the second
// phrase, a long pause, a loud last phrase, and a breath before the first phrase.
const Span words[] = {
    { 0.50, 0.78, -28.0f }, { 0.80, 1.05, -22.0f }, { 1.08, 1.30, -33.0f, 1.22 }, { 1.32, 1.50, -30.0f },
    { 1.66, 1.93, -27.0f }, { 2.01, 2.14, -29.0f }, { 2.34, 2.55, -25.0f },
    { 3.35, 3.70, -17.0f }, { 3.72, 4.05, -20.0f }, { 4.08, 4.35, -15.0f, 4.25 },
};
const Span breaths[] = { { 0.22, 0.42, -46.0f }, { 2.16, 2.32, -44.0f } };
// The sibilant fills the gap between the words ending at 1.93 and starting at 2.01, so it sits
// inside the second phrase.
const Span sibilants[] = { { 1.93, 2.01, -26.0f } };

// Music that comes in, rises fast, falls fast, stops and comes back.
const Span music[] = { { 0.6, 1.2, -30.0f }, { 1.2, 2.6, -8.0f }, { 2.6, 3.6, -36.0f }, { 4.2, 5.0, -14.0f } };

// makeScene truncates rate times this to a sample count, e.g. 22050 Hz gives 110250 samples.
constexpr double sceneSeconds = 5.0;

// A raised-cosine envelope of `fade` seconds at both ends of a span, 0 outside it.
double envelope (const Span& span, double t, double fade)
{
    if (t < span.start || t >= span.end)
        return 0.0;

    // Distance to the nearer edge; within `fade` of an edge the raised cosine rises from 0 to 1,
    // e.g. halfway through the fade it is 0.5.
    const double edge = std::min (t - span.start, span.end - t);
    double shape = edge < fade ? 0.5 - 0.5 * std::cos (std::numbers::pi * edge / fade) : 1.0;

    // The exponent reaches -1.25 at the span's end, an amplitude factor of 10^-1.25, which is 25
    // dB down in power.
    if (span.fallsFrom > 0.0 && t > span.fallsFrom)
        shape *= std::pow (10.0, -1.25 * (t - span.fallsFrom) / (span.end - span.fallsFrom));

    return shape * std::sqrt (std::pow (10.0, span.powerDb / 10.0));
}

template <size_t n>
double amplitudeAt (const Span (&spans)[n], double t, double fade)
{
    // Amplitudes of overlapping spans in one array would add; the half-open test keeps touching
    // spans from adding.
    double a = 0.0;
    for (const auto& span : spans)
        a += envelope (span, t, fade);
    return a;
}

struct Scene
{
    std::vector<float> vocal, music;
};

Scene makeScene (double rate)
{
    const int n = (int) (rate * sceneSeconds);
    Scene scene { std::vector<float> ((size_t) n), std::vector<float> ((size_t) n) };
    // A fixed seed gives the same noise on every run.
    juce::Random random (11);
    double white = 0.0, previousWhite = 0.0, previousSlope = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const double t = i / rate;

        // A voiced sound of five harmonics of 180 Hz (mean power 0.732 before scaling).
        double voiced = 0.0;
        // Harmonic k has amplitude 1/k, so the mean power is (1 + 1/4 + 1/9 + 1/16 + 1/25) / 2,
        // about 0.732; dividing by its root gives unit power.
        for (int k = 1; k <= 5; ++k)
            voiced += std::sin (2.0 * std::numbers::pi * 180.0 * k * t) / k;

        // Breath: white noise differenced once (bright); sibilant: differenced twice (brighter).
        previousWhite = white;
        // Uniform noise in [-1, 1) has variance 1/3; its first difference has variance 2/3 and its
        // second difference (1 + 4 + 1) / 3 = 2, the divisors used below.
        white = 2.0 * random.nextDouble() - 1.0;
        const double slope = white - previousWhite;
        const double curvature = slope - previousSlope;
        previousSlope = slope;

        scene.vocal[(size_t) i] = (float) (voiced / std::sqrt (0.732) * amplitudeAt (words, t, 0.015)
                                           + slope / std::sqrt (2.0 / 3.0) * amplitudeAt (breaths, t, 0.02)
                                           + curvature / std::sqrt (2.0) * amplitudeAt (sibilants, t, 0.005));

        // Two sines of amplitude 1 and 0.7 have mean power 0.5 + 0.245 = 0.745, so the music is
        // scaled to unit power before its spans.
        const double band = std::sin (2.0 * std::numbers::pi * 110.0 * t) + 0.7 * std::sin (2.0 * std::numbers::pi * 660.0 * t);
        scene.music[(size_t) i] = (float) (band / std::sqrt (0.745) * amplitudeAt (music, t, 0.005));
    }

    return scene;
}

// A parameter id and a value in the parameter's own units, set once the scene time reaches `time`.
struct Change
{
    double time;
    const char* id;
    float value;
};

struct Case
{
    const char* what;
    double rate;
    int blockSize;
    int mainChannels, sideChannels;
    std::vector<Change> settings; // at the start, then at their times
    // Whether the scene is expected to show a hold cut short by a new phrase, a breath guard and a
    // sibilance guard.
    bool holdCutShort, breath, sibilance;
};

// The first display value of the rider that the reference does not share, or an empty text.
juce::String firstDifference (const RiderEngine& rider, const test::ReferenceRider& plain)
{
    // Gate and protection are compared as their integer values with no tolerance.
    struct Value { const char* name; float got, want, tolerance; };
    const Value values[] = {
        { "gate", (float) (int) rider.gateState.load(), (float) (int) plain.gate, 0.0f },
        { "protection", (float) (int) rider.protectionState.load(), (float) (int) plain.guard, 0.0f },
        { "applied gain", rider.appliedGainDb.load(), plain.appliedDb, 1.0e-3f },
        { "vocal level", rider.vocalLevelDb.load(), plain.vocalDb, 1.0e-3f },
        { "music level", rider.musicLevelDb.load(), plain.musicDb, 1.0e-3f },
        { "music offset", rider.musicOffsetDb.load(), plain.musicOffsetDb, 1.0e-3f },
        { "effective target", rider.effectiveTargetDb.load(), plain.effectiveTargetDb, 1.0e-3f },
    };

    // The negated test also reports a NaN on either side as a difference.
    for (const auto& v : values)
        if (! (std::abs (v.got - v.want) <= v.tolerance))
            return juce::String (v.name) + " " + juce::String (v.got) + " instead of " + juce::String (v.want);

    return {};
}

std::unique_ptr<KestrovanAudioProcessor> makeProcessor (const Case& c)
{
    auto processor = std::make_unique<KestrovanAudioProcessor> (false);
    auto layout = processor->getBusesLayout();
    const auto set = [] (int channels) { return juce::AudioChannelSet::canonicalChannelSet (channels); };
    // Main input and output get the same channel count; without sidechain channels the second
    // input bus is disabled, and the layout must be accepted.
    layout.inputBuses.getReference (0) = layout.outputBuses.getReference (0) = set (c.mainChannels);
    layout.inputBuses.getReference (1) = c.sideChannels > 0 ? set (c.sideChannels) : juce::AudioChannelSet::disabled();
    EXPECT_TRUE (processor->setBusesLayout (layout));
    return processor;
}
} // namespace

TEST (RiderReference, ProcessorMatchesThePlainRiderSampleBySample)
{
    const Case cases[] = {
        { "48 kHz, guards, music, clip guard, adaptive speed", 48000.0, 100, 2, 2,
          { { 0, "breathOn", 1 }, { 0, "sibilanceOn", 1 }, { 0, "musicOn", 1 }, { 0, "guard", 1 },
            { 0, "outputGain", 3 }, { 3.0, "rangeMax", 2 }, { 3.0, "target", -24 } },
          true, true, true },
        { "44.1 kHz, fast speed, every rider setting moved", 44100.0, 37, 2, 1,
          { { 0, "speedMode", 0 }, { 0, "attack", 12 }, { 0, "release", 400 }, { 0, "dynamics", 70 },
            { 0, "rangeMin", -9 }, { 0, "rangeMax", 10 }, { 0, "idleGain", -3 }, { 0, "idleTime", 150 },
            { 0, "holdTime", 300 }, { 0, "vocalSens", -45 }, { 0, "target", -18 }, { 0, "breathOn", 1 },
            { 0, "breathSens", 100 }, { 0, "breathHold", 40 }, { 0, "sibilanceOn", 1 },
            { 0, "sibilanceSens", 80 }, { 0, "musicOn", 1 }, { 0, "musicSens", 90 }, { 0, "musicRef", -24 },
            { 0, "outputGain", -2 }, { 2.2, "sibilanceOn", 0 }, { 3.3, "rangeMin", -3 } },
          true, true, true },
        { "96 kHz mono, slow speed, no hold, bypass, then automation Read", 96000.0, 512, 1, 0,
          { { 0, "speedMode", 2 }, { 0, "holdTime", 0 }, { 0, "attack", 80 }, { 0, "release", 900 },
            { 0, "dynamics", 0 }, { 0, "sibilanceOn", 1 }, { 0, "sibilanceSens", 20 }, { 0, "rangeMin", -12 },
            { 0, "rangeMax", 12 }, { 0, "idleGain", 4 }, { 0, "idleTime", 40 }, { 0, "vocalSens", -55 },
            { 0, "target", -30 }, { 0, "musicOn", 1 }, { 2.0, "bypass", 1 }, { 2.6, "bypass", 0 },
            { 4.0, "riderGain", -7 }, { 4.0, "autoMode", 2 } },
          false, false, true },
        { "22.05 kHz, manual riding handed back to the rider, medium then adaptive", 22050.0, 64, 2, 2,
          { { 0, "manualOn", 1 }, { 0, "riderGain", 5 }, { 0, "rangeMax", 4 }, { 0, "speedMode", 1 },
            { 0, "autoMode", 1 }, { 0, "musicOn", 1 }, { 0, "musicSens", 40 }, { 0, "musicRef", -30 },
            { 0, "breathOn", 1 }, { 0, "breathSens", 30 }, { 0, "breathHold", 200 }, { 0, "dynamics", 100 },
            { 0, "guard", 1 }, { 0, "outputGain", 12 }, { 0, "holdTime", 180 }, { 1.2, "manualOn", 0 },
            { 2.5, "speedMode", 3 } },
          true, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto scene = makeScene (c.rate);
        auto processor = makeProcessor (c);
        test::ReferenceProcessor reference;

        // The reference reads each parameter's value as the host sees it, not the processor's copy.
        const test::ReferenceProcessor::HostValue hostValue = [&processor] (const char* id)
        {
            // Converting the normalised value back gives the value in the parameter's units, as a
            // host reads it.
            auto* parameter = processor->parameters.getParameter (id);
            return parameter->convertFrom0to1 (parameter->getValue());
        };

        size_t nextChange = 0;
        // nextChange persists across calls, so each change is applied once and in order; the
        // settings of a case must be sorted by time.
        auto applyChangesUntil = [&] (double time)
        {
            for (; nextChange < c.settings.size() && c.settings[nextChange].time <= time; ++nextChange)
                test::setParameter (*processor, c.settings[nextChange].id, c.settings[nextChange].value);
        };

        // Changes at time zero are set before prepareToPlay, so both processors start from them.
        applyChangesUntil (0.0);
        processor->setRateAndBufferSizeDetails (c.rate, c.blockSize);
        processor->prepareToPlay (c.rate, c.blockSize);
        reference.prepare (c.rate, hostValue);

        const int numSamples = (int) scene.vocal.size();
        juce::AudioBuffer<float> hostBuffer (c.mainChannels + c.sideChannels, c.blockSize);
        juce::AudioBuffer<float> input (c.mainChannels, c.blockSize), expected, side (c.sideChannels, c.blockSize);
        juce::MidiBuffer midi;
        bool holdCutShort = false, breath = false, sibilance = false;
        auto previousGate = GateState::idle;
        juce::String difference;

        // The loop ends at the first block with a difference, so the message names the earliest
        // one.
        for (int start = 0; start < numSamples && difference.isEmpty(); start += c.blockSize)
        {
            // A change lands at the first block that starts at or after its time, e.g. 3.0 s with
            // 37-sample blocks at 44.1 kHz lands at sample 132313.
            applyChangesUntil (start / c.rate);
            const int n = std::min (c.blockSize, numSamples - start);

            // The last block can be shorter than blockSize; resizing without reallocating keeps
            // all three buffers the same length.
            for (auto* buffer : { &hostBuffer, &input, &side })
                buffer->setSize (buffer->getNumChannels(), n, false, false, true);

            // The second vocal channel is 0.6 times the first, and a second sidechain channel 0.8
            // times, so the mean over channels is exercised.
            for (int channel = 0; channel < c.mainChannels; ++channel)
                for (int s = 0; s < n; ++s)
                    input.setSample (channel, s, scene.vocal[(size_t) (start + s)] * (channel == 0 ? 1.0f : 0.6f));

            for (int channel = 0; channel < c.sideChannels; ++channel)
                for (int s = 0; s < n; ++s)
                    side.setSample (channel, s, scene.music[(size_t) (start + s)] * (channel == 0 ? 1.0f : 0.8f));

            // The host buffer holds the main channels first, then the sidechain channels after
            // them.
            for (int channel = 0; channel < c.mainChannels; ++channel)
                hostBuffer.copyFrom (channel, 0, input, channel, 0, n);
            for (int channel = 0; channel < c.sideChannels; ++channel)
                hostBuffer.copyFrom (c.mainChannels + channel, 0, side, channel, 0, n);

            // The reference processes a copy, so `input` keeps the unprocessed samples for the
            // tolerance below.
            expected.makeCopyOf (input);
            processor->processBlock (hostBuffer, midi);
            reference.process (expected, side, hostValue);

            const auto& rider = processor->rider;
            const auto& plain = reference.rider;
            const auto gate = rider.gateState.load();
            // A hold cut short is seen only when one block ends in hold and the next ends active,
            // so it depends on the block size.
            holdCutShort = holdCutShort || (previousGate == GateState::hold && gate == GateState::active);
            previousGate = gate;
            breath = breath || rider.protectionState.load() == Protection::breath;
            sibilance = sibilance || rider.protectionState.load() == Protection::sibilance;

            // Display values are checked before samples, and a differing value stops the sample
            // loop below.
            if (const auto what = firstDifference (rider, plain); what.isNotEmpty())
                difference = what + " at " + juce::String (start / c.rate, 4) + " s";

            for (int channel = 0; channel < c.mainChannels && difference.isEmpty(); ++channel)
                for (int s = 0; s < n && difference.isEmpty(); ++s)
                {
                    const float x = input.getSample (channel, s), want = expected.getSample (channel, s);
                    const float got = hostBuffer.getSample (channel, s);

                    // The tolerance is relative to the larger of input and expected magnitude;
                    // where both are zero the output must be exactly zero.
                    if (std::abs (got - want) > 1.0e-4f * std::max (std::abs (want), std::abs (x)))
                        difference = "sample " + juce::String (got, 7) + " instead of " + juce::String (want, 7)
                                     + " on channel " + juce::String (channel) + " at " + juce::String ((start + s) / c.rate, 5) + " s";
                }
        }

        // Comparing with an empty string prints the difference text when the test fails.
        EXPECT_EQ (difference, juce::String());
        // The clip flag has to agree over the whole scene, not per block.
        EXPECT_EQ (processor->meters.clipped.load(), reference.clipped);

        // The scene really reached the decisions it is made for.
        EXPECT_EQ (holdCutShort, c.holdCutShort);
        EXPECT_EQ (breath, c.breath);
        EXPECT_EQ (sibilance, c.sibilance);
    }
}
} // namespace kestrovan
