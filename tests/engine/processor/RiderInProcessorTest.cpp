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

std::unique_ptr<KestrovanAudioProcessor> makeProcessor (double rate, juce::AudioChannelSet sidechain = {})
{
    auto processor = std::make_unique<KestrovanAudioProcessor> (false);

    if (! sidechain.isDisabled())
    {
        auto layout = processor->getBusesLayout();
        layout.inputBuses.getReference (1) = sidechain;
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
                auto processor = makeProcessor (48000.0, juce::AudioChannelSet::stereo());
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
    auto processor = makeProcessor (48000.0, juce::AudioChannelSet::stereo());
    setParameter (*processor, "musicOn", 1.0f);

    const auto vocal = std::vector<float> (48000 * 3, 0.0f);
    const auto music = test::sine (48000.0, 440.0, -6.0f, 48000 * 3);
    test::process (*processor, vocal, 512, &music);

    EXPECT_NEAR (processor->rider.musicOffsetDb.load(), 6.0f, 0.05f);
    EXPECT_NEAR (processor->rider.effectiveTargetDb.load(), -15.0f, 0.05f);
}

// One infinite or NaN sample on a mono or stereo sidechain is left out of the music level: block
// by block the level and the offset stay what the music alone gives, and both follow the music
// when it gets louder afterwards. Blocks of 50 samples against hops of 48 put the sample either
// into a whole hop or into a two-sample piece at the end of a block.
TEST (RiderInProcessor, ANonFiniteSidechainSampleLeavesMusicFollowWorking)
{
    constexpr int blockSize = 50, badBlock = 960, louderFromBlock = 1440, numBlocks = 2880;
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const auto quieter = test::noise (-12.0f, louderFromBlock * blockSize, 4);
    const auto louder = test::noise (-4.0f, (numBlocks - louderFromBlock) * blockSize, 5);

    struct Levels { float music, offset; };

    // The music level and offset after each block; the bad sample goes to the last sidechain
    // channel at `place` in block `badBlock`, or nowhere when place is negative.
    auto run = [&] (const juce::AudioChannelSet& sidechain, float bad, int place)
    {
        auto processor = makeProcessor (48000.0, sidechain);
        setParameter (*processor, ParamIds::musicOn, 1.0f);
        const int numSide = sidechain.size();
        juce::AudioBuffer<float> buffer (2 + numSide, blockSize);
        juce::MidiBuffer midi;
        std::vector<Levels> levels;

        for (int block = 0; block < numBlocks; ++block)
        {
            buffer.clear();
            const int start = block * blockSize;
            const float* music = block < louderFromBlock ? quieter.data() + start
                                                         : louder.data() + (start - (int) quieter.size());

            for (int channel = 2; channel < 2 + numSide; ++channel)
                buffer.copyFrom (channel, 0, music, blockSize);

            if (block == badBlock && place >= 0)
                buffer.setSample (1 + numSide, place, bad);

            processor->processBlock (buffer, midi);
            levels.push_back ({ processor->rider.musicLevelDb.load(), processor->rider.musicOffsetDb.load() });
        }

        return levels;
    };

    for (const auto& sidechain : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        const auto clean = run (sidechain, 0.0f, -1);
        // The louder music at -4 dB against the reference of -18 dB at 50 %: +7 dB.
        ASSERT_NEAR (clean.back().music, -4.0f, 0.3f);
        ASSERT_NEAR (clean.back().offset, 7.0f, 0.2f);

        for (const float bad : { std::numeric_limits<float>::quiet_NaN(), infinity, -infinity })
        {
            for (const int place : { 10, 49 })
            {
                SCOPED_TRACE (sidechain.getDescription() + ", " + juce::String (bad) + " at " + juce::String (place));
                const auto levels = run (sidechain, bad, place);

                for (int block = badBlock; block < numBlocks; ++block)
                {
                    ASSERT_NEAR (levels[(size_t) block].music, clean[(size_t) block].music, 0.01f) << "block " << block;
                    ASSERT_NEAR (levels[(size_t) block].offset, clean[(size_t) block].offset, 0.01f) << "block " << block;
                }
            }
        }
    }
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
