// The rider's behaviour as it reaches the audio through the real processor and its parameters.
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/processor/ParameterIds.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrovan
{
namespace
{
using test::setParameter;

std::unique_ptr<KestrovanAudioProcessor> makeProcessor (double rate, bool sidechain = false)
{
    auto processor = std::make_unique<KestrovanAudioProcessor> (false);

    if (sidechain)
    {
        auto layout = processor->getBusesLayout();
        layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
        EXPECT_TRUE (processor->setBusesLayout (layout));
    }

    processor->setRateAndBufferSizeDetails (rate, 48);
    processor->prepareToPlay (rate, 48);
    return processor;
}
} // namespace

TEST (RiderInProcessor, GateOpensOnThe20thHopOfAVocal)
{
    auto processor = makeProcessor (48000.0);
    test::process (*processor, std::vector<float> (48 * 50, 0.0f), 48);

    // One block is one hop at 48 kHz.
    const auto tone = test::sine (48000.0, 1000.0, -40.0f, 48 * 30);
    int openedOn = -1;

    for (int hop = 0; hop < 30 && openedOn < 0; ++hop)
    {
        test::process (*processor, std::vector<float> (tone.begin() + hop * 48, tone.begin() + (hop + 1) * 48), 48);

        if (processor->rider.gateState.load() == GateState::active)
            openedOn = hop + 1;
    }

    EXPECT_EQ (openedOn, 20);
}

TEST (RiderInProcessor, RiderGainInManualAndReadModes)
{
    struct Case { const char* what; float manual; float autoMode; float expectedDb; };
    const Case cases[] = {
        { "manual stays in the range", 1.0f, 0.0f, 6.0f },
        { "automation Read follows the lane's full range", 0.0f, 2.0f, 12.0f },
        { "automation Write rides automatically", 0.0f, 1.0f, 6.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto processor = makeProcessor (48000.0);
        setParameter (*processor, "manualOn", c.manual);
        setParameter (*processor, "autoMode", c.autoMode);
        setParameter (*processor, "riderGain", 12.0f);
        setParameter (*processor, "rangeMax", 6.0f);

        // A quiet vocal at -40 dB that would want +19 dB.
        const auto output = test::process (*processor, test::sine (48000.0, 300.0, -40.0f, 48000 * 4), 480);
        EXPECT_NEAR (processor->rider.appliedGainDb.load(), c.expectedDb, 0.01f);

        const float inputPeak = std::sqrt (2.0f * std::pow (10.0f, -4.0f));
        EXPECT_NEAR (output.getMagnitude (0, output.getNumSamples() - 4800, 4800),
                     inputPeak * juce::Decibels::decibelsToGain (c.expectedDb), 2.0e-3f);
    }
}

// A host can hand over a parameter value that is not a number (the framework's VST3 wrapper passes
// one through) or an infinite one. For one block it must not reach the rider, whose smoothing
// and limits would keep it: the output stays finite and the gain inside the range throughout.
TEST (RiderInProcessor, ANonFiniteParameterValueForOneBlockLeavesNoTrace)
{
    constexpr int block = 48;
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), infinity, -infinity };

    // A quiet vocal at -36 dB that would want +15 dB, against a Range Max of +6 dB, over music.
    const auto vocal = test::sine (48000.0, 220.0, -36.0f, 48000);
    const auto music = test::noise (-30.0f, 48000, 5);

    for (const bool manual : { false, true })
    {
        for (const char* id : ParamIds::all)
        {
            for (const float bad : badValues)
            {
                SCOPED_TRACE (juce::String (id) + " = " + juce::String (bad) + (manual ? ", manual" : ""));
                auto processor = makeProcessor (48000.0, true);
                for (const char* on : { ParamIds::musicOn, ParamIds::breathOn, ParamIds::sibilanceOn, ParamIds::guard })
                    setParameter (*processor, on, 1.0f);
                setParameter (*processor, ParamIds::manualOn, manual ? 1.0f : 0.0f);
                setParameter (*processor, ParamIds::riderGain, 9.0f);

                auto& raw = *processor->parameters.getRawParameterValue (id);
                const float previous = raw.load();

                for (int start = 0; start + block <= (int) vocal.size(); start += block)
                {
                    const bool badBlock = start == 12000;
                    const bool checked = start >= 12000;
                    raw = badBlock ? bad : previous;

                    const std::vector<float> v (vocal.begin() + start, vocal.begin() + start + block);
                    const std::vector<float> m (music.begin() + start, music.begin() + start + block);
                    const auto output = test::process (*processor, v, block, &m);

                    if (! checked)
                        continue;

                    for (int s = 0; s < block; ++s)
                        ASSERT_TRUE (std::isfinite (output.getSample (0, s))) << start + s;

                    const float gainDb = processor->rider.appliedGainDb.load();
                    ASSERT_GE (gainDb, -6.0f - 1.0e-4f) << start;
                    ASSERT_LE (gainDb, 6.0f + 1.0e-4f) << start;
                }
            }
        }
    }
}

TEST (RiderInProcessor, MusicOnTheSidechainRaisesTheTarget)
{
    auto processor = makeProcessor (48000.0, true);
    setParameter (*processor, "musicOn", 1.0f);

    const auto vocal = std::vector<float> (48000 * 3, 0.0f);
    const auto music = test::sine (48000.0, 440.0, -6.0f, 48000 * 3);
    test::process (*processor, vocal, 512, &music);

    EXPECT_NEAR (processor->rider.musicOffsetDb.load(), 6.0f, 0.05f);
    EXPECT_NEAR (processor->rider.effectiveTargetDb.load(), -15.0f, 0.05f);
}

TEST (RiderInProcessor, WithoutASidechainMusicFollowDoesNothing)
{
    auto processor = makeProcessor (48000.0);
    setParameter (*processor, "musicOn", 1.0f);
    test::process (*processor, test::sine (48000.0, 440.0, -6.0f, 48000), 512);

    EXPECT_EQ (processor->rider.musicLevelDb.load(), -120.0f);
    EXPECT_EQ (processor->rider.musicOffsetDb.load(), 0.0f);
}
} // namespace kestrovan
