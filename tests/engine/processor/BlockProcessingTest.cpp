// What processBlock does to the samples: cleaning, gain ramps, output gain, clip guard, bypass,
// meters, the scope queue, and independence from the host's block size.
#include "engine/processor/KestrovanAudioProcessor.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrovan
{
namespace
{
using test::setParameter;

// Sets the rate and block size on the processor before prepareToPlay, as a host does, so code that
// reads them from the processor sees the same values.
void prepare (KestrovanAudioProcessor& p, double rate, int blockSize = 512)
{
    p.setRateAndBufferSizeDetails (rate, blockSize);
    p.prepareToPlay (rate, blockSize);
}

void processStereo (KestrovanAudioProcessor& p, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

// Fills every channel with value at every sample; numChannels defaults to stereo.
juce::AudioBuffer<float> constantBlock (int numSamples, float value, int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);
    return buffer;
}

// A vocal-like test signal: phrases of a tone with changing level and some bright bursts.
std::vector<float> phrases (double rate, int numSamples)
{
    // For the first 0.5 s of every 0.8 s the tone sounds, its envelope rising from 0.3 to 1.0
    // three times a second; the rest carries only noise. The noise is scaled by 4 during the first
    // 30 ms of every 0.37 s and by 0.2 otherwise. For example, at t = 0.6 s, 0.6 mod 0.8 is at
    // least 0.5, so only noise at 0.2 is heard.
    auto voice = test::sine (rate, 220.0, -20.0f, numSamples);
    auto bright = test::noise (-35.0f, numSamples, 7);

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / rate;
        const double envelope = std::fmod (t, 0.8) < 0.5 ? 0.3 + 0.7 * std::fmod (t * 3.0, 1.0) : 0.0;
        voice[(size_t) i] = (float) (voice[(size_t) i] * envelope + bright[(size_t) i] * (std::fmod (t, 0.37) < 0.03 ? 4.0 : 0.2));
    }

    return voice;
}
} // namespace

TEST (BlockProcessing, NonFiniteSamplesComeOutAsSilence)
{
    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed);
        KestrovanAudioProcessor processor (false);
        setParameter (processor, "bypass", bypassed ? 1.0f : 0.0f);
        prepare (processor, 48000.0);

        // Every sample is NaN except one +inf, one -inf and one finite 0.25. With and without
        // bypass, every non-finite sample must come out as exactly 0, and the finite one must stay
        // finite.
        auto buffer = constantBlock (480, std::numeric_limits<float>::quiet_NaN());
        buffer.setSample (0, 10, std::numeric_limits<float>::infinity());
        buffer.setSample (1, 11, -std::numeric_limits<float>::infinity());
        buffer.setSample (0, 20, 0.25f);

        processStereo (processor, buffer);

        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 480; ++s)
                if (! (c == 0 && s == 20))
                    EXPECT_EQ (buffer.getSample (c, s), 0.0f) << c << ":" << s;

        EXPECT_TRUE (std::isfinite (buffer.getSample (0, 20)));
        EXPECT_TRUE (std::isfinite (processor.meters.inputPeak[0].load()));
        // The meter ignores the non-finite samples, so its peak is at most the one real sample,
        // 0.25.
        EXPECT_LE (processor.meters.inputPeak[0].load(), 0.25f);
        EXPECT_LT (processor.rider.vocalLevelDb.load(), -40.0f); // the detectors heard near silence
    }
}

TEST (BlockProcessing, AnEmptyBlockChangesNothing)
{
    KestrovanAudioProcessor processor (false);
    prepare (processor, 48000.0);

    // A warm-up block leaves state to compare against: the hop counter, the ramp position and the
    // scope queue length.
    auto warmUp = constantBlock (100, 0.1f);
    processStereo (processor, warmUp);

    const int hopCount = processor.rider.hopSampleCount;
    const float ramp = processor.rider.ramp.current;
    const int queued = processor.scopeFifo.fifo.getNumReady();

    juce::AudioBuffer<float> empty (2, 0);
    processStereo (processor, empty);

    EXPECT_EQ (processor.rider.hopSampleCount, hopCount);
    EXPECT_EQ (processor.rider.ramp.current, ramp);
    EXPECT_EQ (processor.scopeFifo.fifo.getNumReady(), queued);
    // The empty block still writes the meters, and with no samples the peaks read 0.
    EXPECT_EQ (processor.meters.inputPeak[0].load(), 0.0f);
    EXPECT_EQ (processor.meters.outputPeak[1].load(), 0.0f);
}

TEST (BlockProcessing, ClipGuardAndTheClipLatch)
{
    // The expected result for 1.2 fits a curve that leaves samples up to 0.9 alone and passes the
    // excess, at ten times its size, through tanh onto the last 0.1. Here (1.2 - 0.9) / 0.1 = 3,
    // giving 0.9 + 0.1 × tanh(3) ≈ 0.99951.
    EXPECT_NEAR (KestrovanAudioProcessor::softClip (1.2f), 0.9f + 0.1f * std::tanh (3.0f), 1.0e-7f);
    EXPECT_NEAR (KestrovanAudioProcessor::softClip (1.2f), 0.99951f, 1.0e-5f);
    EXPECT_EQ (KestrovanAudioProcessor::softClip (-0.9f), -0.9f);
    EXPECT_LE (KestrovanAudioProcessor::softClip (50.0f), 1.0f);

    // While the gate is still closed the rider's gain is exactly 0 dB, so a sample of 1.2 is
    // processed as 1.2.
    struct Case { bool guard; bool bypassed; float expected; };
    // Without the guard, 1.2 passes unchanged. When bypassed, the dry 1.2 comes out even with the
    // guard on. The clip latch is set in all three cases, while the 0.5 block further down never
    // sets it.
    const Case cases[] = {
        { false, false, 1.2f },
        { true, false, 0.9f + 0.1f * std::tanh (3.0f) },
        { true, true, 1.2f }, // fully bypassed: the dry input, yet the latch still reports it
    };

    for (const auto& c : cases)
    {
        KestrovanAudioProcessor processor (false);
        setParameter (processor, "guard", c.guard ? 1.0f : 0.0f);
        setParameter (processor, "bypass", c.bypassed ? 1.0f : 0.0f);
        prepare (processor, 48000.0);

        auto buffer = constantBlock (480, 1.2f);
        processStereo (processor, buffer);

        // The last sample of the block is checked, after any start-up behaviour.
        EXPECT_NEAR (buffer.getSample (1, 479), c.expected, 1.0e-6f) << c.guard << c.bypassed;
        EXPECT_TRUE (processor.meters.clipped.load());
    }

    KestrovanAudioProcessor quiet (false);
    prepare (quiet, 48000.0);
    auto buffer = constantBlock (480, 0.5f);
    processStereo (quiet, buffer);
    EXPECT_FALSE (quiet.meters.clipped.load());
}

// The guard keeps every finite sample strictly below full scale, also far above the +5 dBFS from
// which its curve, in single precision, would reach 1.0 itself; and louder never comes out quieter.
TEST (BlockProcessing, ClipGuardStaysBelowFullScaleAtEveryLevel)
{
    // Levels rise case by case, each tried with both signs, up to the largest float. With 12 dB of
    // output gain the last case goes beyond it.
    constexpr float largest = std::numeric_limits<float>::max();
    const struct { float level; float outputGainDb; } cases[] = {
        { 0.95f, 0.0f }, { 1.2f, 0.0f }, { 1.75f, 0.0f }, { 1.8f, 0.0f }, { 1.9f, 0.0f }, { 2.0f, 0.0f },
        { 4.0f, 0.0f }, { 1000.0f, 0.0f }, { 1.0e30f, 0.0f }, { largest, 0.0f },
        { largest, 12.0f }, // the gain takes it beyond the largest float
    };
    // previous holds the guard's output for the level before, starting at 0.9 below the first case
    // of 0.95. Each case must give at least that, so louder input never comes out quieter.
    float previous = 0.9f;

    for (const auto& c : cases)
    {
        for (const float sign : { 1.0f, -1.0f })
        {
            SCOPED_TRACE (juce::String (sign * c.level) + " at " + juce::String (c.outputGainDb) + " dB");
            KestrovanAudioProcessor processor (false);
            setParameter (processor, "guard", 1.0f);
            setParameter (processor, "outputGain", c.outputGainDb);
            prepare (processor, 48000.0);

            auto buffer = constantBlock (48, sign * c.level);
            processStereo (processor, buffer);

            for (int channel = 0; channel < 2; ++channel)
                for (int s = 0; s < 48; ++s)
                    ASSERT_LT (std::abs (buffer.getSample (channel, s)), 1.0f) << channel << ":" << s;

            // The output keeps the sign of the input.
            EXPECT_EQ (std::copysign (1.0f, buffer.getSample (0, 47)), sign);
            EXPECT_GE (std::abs (buffer.getSample (0, 47)), previous);
        }

        previous = std::abs (KestrovanAudioProcessor::softClip (c.level));
    }
}

TEST (BlockProcessing, GainRampRestartsExactlyAtEachHop)
{
    KestrovanAudioProcessor processor (false);
    // Manual mode with a gain change made after prepare, so the ramp starts at the next hop
    // boundary.
    setParameter (processor, "manualOn", 1.0f);
    prepare (processor, 48000.0);
    setParameter (processor, "riderGain", 6.0f); // the gain starts moving at the next hop

    // Blocks of 100 samples against hops of 48: hops end in the middle of blocks.
    for (int block = 0; block < 10; ++block)
    {
        // The ramp and hop position captured before each block let every output sample up to the
        // hop boundary be predicted exactly.
        const auto before = processor.rider.ramp;
        const int first = processor.rider.hopSampleCount;
        const int untilHop = processor.rider.samplesUntilHop();

        auto buffer = constantBlock (100, 0.5f);
        processStereo (processor, buffer);

        // A straight line through the rest of the hop, up to the value before `next`...
        for (int s = 0; s < untilHop; ++s)
            ASSERT_EQ (buffer.getSample (0, s), 0.5f * (before.current + (float) (first + s) * before.increment))
                << "block " << block << " sample " << s;

        // ...and the next hop starts exactly at the gain the last one ramped to.
        EXPECT_EQ (buffer.getSample (0, untilHop), 0.5f * before.next) << "block " << block;
        // After the first block the ramp has begun, so its increment is no longer zero.
        if (block > 0)
            EXPECT_NE (before.increment, 0.0f);
    }

    // An applied gain above 1 dB shows the 6 dB change was under way.
    EXPECT_GT (processor.rider.appliedGainDb.load(), 1.0f); // the gain really moved
}

TEST (BlockProcessing, BypassCrossfadesOver20Milliseconds)
{
    // A signal too quiet to open the gate, so the rider's gain stays at 0 dB throughout.
    const float dry = 0.001f;
    // At 0.001, or -60 dBFS, the signal stays below the gate. The -6 dB output gain makes the
    // processed and dry levels differ, so the crossfade is visible.
    KestrovanAudioProcessor processor (false);
    setParameter (processor, "outputGain", -6.0f);
    prepare (processor, 48000.0);

    auto settle = constantBlock (960, dry);
    processStereo (processor, settle);
    const float processed = settle.getSample (0, 959);
    // After 960 samples the processed level is exactly the dry level times -6 dB.
    ASSERT_NEAR (processed, dry * juce::Decibels::decibelsToGain (-6.0f), 1.0e-8f);

    setParameter (processor, "bypass", 1.0f);
    auto fade = constantBlock (1200, dry);
    processStereo (processor, fade);

    // 20 ms at 48 kHz is 960 samples. Sample 479 is halfway between processed and dry, sample 900
    // is still short of dry, and from 959 on the output is fully dry.
    EXPECT_NEAR (fade.getSample (0, 479), processed + (dry - processed) * 0.5f, 1.0e-6f);
    EXPECT_LT (fade.getSample (0, 900), dry);
    EXPECT_EQ (fade.getSample (0, 959), dry);
    EXPECT_EQ (fade.getSample (1, 1199), dry);

    // The rider keeps listening while bypassed.
    auto louder = constantBlock (9600, 0.01f);
    // 9600 samples (200 ms) of 0.01, which is -40 dBFS, are sent while bypassed. The output stays
    // dry, yet the level detector reaches about -40 dB.
    processStereo (processor, louder);
    EXPECT_EQ (louder.getSample (0, 9599), 0.01f);
    EXPECT_NEAR (processor.rider.vocalLevelDb.load(), -40.0f, 0.2f);
}

TEST (BlockProcessing, MonoBusWritesOnlyTheFirstMeterEntries)
{
    KestrovanAudioProcessor processor (false);
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    prepare (processor, 48000.0);

    // The channel 1 entries are set to -1 before the block, so any write to them would show.
    processor.meters.inputPeak[1] = -1.0f;
    processor.meters.outputPeak[1] = -1.0f;

    auto buffer = constantBlock (256, 0.4f, 1);
    processStereo (processor, buffer);

    // A constant 0.4 input makes the input peak exactly 0.4.
    EXPECT_FLOAT_EQ (processor.meters.inputPeak[0].load(), 0.4f);
    EXPECT_GT (processor.meters.outputPeak[0].load(), 0.0f);
    EXPECT_EQ (processor.meters.inputPeak[1].load(), -1.0f);
    EXPECT_EQ (processor.meters.outputPeak[1].load(), -1.0f);
}

// The output meter holds, channel by channel, the peak of what leaves the processor, on each of
// the ways a block is processed: a steady gain, an output gain that moves, a bypass crossfade and
// the clip guard. The two channels differ, and the rider and output gains are not 0 dB.
TEST (BlockProcessing, OutputMetersHoldThePeaksOfTheProcessedChannels)
{
    // The first gains are set before prepare and the later gain and bypass after it, so any ramp
    // or crossfade runs through the first blocks. The meter must equal each block's output
    // magnitude exactly.
    struct Case { const char* what; float outputGainDb; float laterOutputGainDb; bool bypassLater; bool guard; float left, right; };
    const Case cases[] = {
        { "steady gain", -7.5f, -7.5f, false, false, 0.3f, 0.6f },
        { "output gain ramp", -7.5f, 5.0f, false, false, 0.6f, 0.2f },
        { "bypass crossfade", -7.5f, -7.5f, true, false, 0.3f, 0.6f },
        { "clip guard", 6.0f, 6.0f, false, true, 0.9f, 0.2f }, // only the left reaches the guard
    };
    constexpr int blockSize = 400;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KestrovanAudioProcessor processor (false);
        setParameter (processor, "manualOn", 1.0f);
        setParameter (processor, "riderGain", 2.5f);
        setParameter (processor, "outputGain", c.outputGainDb);
        setParameter (processor, "guard", c.guard ? 1.0f : 0.0f);
        prepare (processor, 48000.0, blockSize);
        setParameter (processor, "outputGain", c.laterOutputGainDb);
        setParameter (processor, "bypass", c.bypassLater ? 1.0f : 0.0f);

        // Different frequencies and scale factors per channel make the two channels' peaks differ.
        const auto left = test::sine (48000.0, 300.0, -3.0103f, blockSize * 4);
        const auto right = test::sine (48000.0, 470.0, -3.0103f, blockSize * 4);

        for (int block = 0; block < 4; ++block)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);

            for (int s = 0; s < blockSize; ++s)
            {
                buffer.setSample (0, s, c.left * left[(size_t) (block * blockSize + s)]);
                buffer.setSample (1, s, c.right * right[(size_t) (block * blockSize + s)]);
            }

            processStereo (processor, buffer);

            for (int channel = 0; channel < 2; ++channel)
                EXPECT_EQ (processor.meters.outputPeak[channel].load(), buffer.getMagnitude (channel, 0, blockSize))
                    << "block " << block << " channel " << channel;
        }
    }
}

TEST (BlockProcessing, ScopeQueueHolds8191SamplesAndDropsTheRest)
{
    KestrovanAudioProcessor processor (false);
    prepare (processor, 48000.0);

    const auto input = test::sine (48000.0, 100.0, -10.0f, 10000);
    test::process (processor, input, 512);

    // 10000 samples went in, but the queue holds 8191, one fewer than the 8192 asked for below.
    // They are the first 8191 input samples, unchanged, so later samples are dropped rather than
    // overwriting older ones.
    ASSERT_EQ (processor.scopeFifo.fifo.getNumReady(), 8191);

    std::vector<float> drained (8192);
    ASSERT_EQ (processor.scopeFifo.read (drained.data(), 8192), 8191);
    for (int i = 0; i < 8191; ++i)
        ASSERT_EQ (drained[(size_t) i], input[(size_t) i]) << i;
}

TEST (BlockProcessing, ResultDoesNotDependOnTheHostBlockSize)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        // Each rate gets 1.5 s of audio, with music on a stereo sidechain and every guard on.
        const int numSamples = (int) (rate * 1.5);
        const auto vocal = phrases (rate, numSamples);
        const auto music = test::sine (rate, 110.0, -12.0f, numSamples);

        auto run = [&] (int blockSize)
        {
            KestrovanAudioProcessor processor (false);
            auto layout = processor.getBusesLayout();
            layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
            EXPECT_TRUE (processor.setBusesLayout (layout));

            for (const auto* id : { "breathOn", "sibilanceOn", "musicOn", "guard" })
                setParameter (processor, id, 1.0f);
            setParameter (processor, "outputGain", 4.0f);

            prepare (processor, rate, blockSize);
            auto output = test::process (processor, vocal, blockSize, &music);
            return std::make_pair (output, processor.rider.appliedGainDb.load());
        };

        // 4096-sample blocks are the reference. Blocks of 1, 7, 64 and 512 must give bit-identical
        // output and the same final applied gain.
        const auto reference = run (4096);

        for (const int blockSize : { 1, 7, 64, 512 })
        {
            SCOPED_TRACE (blockSize);
            const auto other = run (blockSize);
            EXPECT_EQ (other.second, reference.second);

            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < numSamples; ++s)
                    ASSERT_EQ (other.first.getSample (c, s), reference.first.getSample (c, s)) << c << ":" << s;
        }
    }
}

TEST (BlockProcessing, BadInputGivesFiniteOutput)
{
    struct Case { double rate; int blockSize; float amplitude; bool monoSidechain; };
    // The cases use odd rates and block sizes, huge amplitudes and a mono sidechain. The same
    // input also feeds the sidechain.
    const Case cases[] = {
        { 8000.0, 13, 0.5f, false },
        { 22050.0, 1, 1.0e9f, true },   // huge samples: powers are limited
        { 192000.0, 4096, 3.0f, true },
        { 384000.0, 333, 0.2f, false },
        { 1000.0, 5, 0.5f, false },     // a hop for every sample
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        KestrovanAudioProcessor processor (false);
        if (c.monoSidechain)
        {
            auto layout = processor.getBusesLayout();
            layout.inputBuses.getReference (1) = juce::AudioChannelSet::mono();
            ASSERT_TRUE (processor.setBusesLayout (layout));
        }
        setParameter (processor, "breathOn", 1.0f);
        setParameter (processor, "musicOn", 1.0f);
        prepare (processor, c.rate, c.blockSize);

        // One second of noise is scaled by the case's amplitude, for example 1.0e9 in the huge
        // case.
        auto input = test::noise (0.0f, (int) c.rate, 3);
        for (auto& x : input)
            x *= c.amplitude;

        const auto output = test::process (processor, input, c.blockSize, &input);

        // Every sample of channel 0 and both rider levels must stay finite.
        for (int s = 0; s < output.getNumSamples(); ++s)
            ASSERT_TRUE (std::isfinite (output.getSample (0, s))) << s;

        EXPECT_TRUE (std::isfinite (processor.rider.appliedGainDb.load()));
        EXPECT_TRUE (std::isfinite (processor.rider.musicLevelDb.load()));
    }
}

TEST (BlockProcessing, OneSidedLiveInputIsCopiedToTheSilentChannel)
{
    // A standalone processor with bypass on, so only the dry path is compared.
    auto standalone = test::makeStandaloneProcessor();
    auto& processor = *standalone;
    setParameter (processor, "bypass", 1.0f); // compare dry signals
    prepare (processor, 48000.0);

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    const auto right = test::sine (48000.0, 300.0, -20.0f, 512);
    // Only channel 1 carries signal. The silent channel 0 must come out as an exact copy of it.
    buffer.copyFrom (1, 0, right.data(), 512);

    processStereo (processor, buffer);

    for (int s = 0; s < 512; ++s)
        ASSERT_EQ (buffer.getSample (0, s), buffer.getSample (1, s)) << s;

    // Both channels alive: nothing is copied.
    juce::AudioBuffer<float> both (2, 512);
    // Every sample of both is written: channel 1 gets the sine and channel 0 a constant 0.1. Each
    // must come out unchanged.
    both.copyFrom (1, 0, right.data(), 512);
    juce::FloatVectorOperations::fill (both.getWritePointer (0), 0.1f, 512);
    processStereo (processor, both);
    EXPECT_EQ (both.getSample (0, 7), 0.1f);
    EXPECT_EQ (both.getSample (1, 7), right[7]);
}
} // namespace kestrovan
