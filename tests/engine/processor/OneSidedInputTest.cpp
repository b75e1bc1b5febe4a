// The standalone application's repair of a live input that arrives on one channel only: at which
// level difference a channel counts as unconnected, how long a channel that fell silent is still
// trusted, and that a file is never repaired. The processor is bypassed, so what comes out is
// the input after the repair.
#include "engine/processor/KestrovanAudioProcessor.h"

#include "engine/files/FilePlayerFixtures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace kestrovan
{
namespace
{
constexpr double rate = 48000.0;
constexpr int liveBlockSize = 480;

std::unique_ptr<KestrovanAudioProcessor> makeBypassedStandalone()
{
    auto processor = test::makeStandaloneProcessor();
    test::setParameter (*processor, "bypass", 1.0f);
    processor->setRateAndBufferSizeDetails (rate, liveBlockSize);
    processor->prepareToPlay (rate, liveBlockSize);
    return processor;
}

// Block `block` of a sine of the given peak; 300 Hz gives exactly three periods a block.
std::vector<float> sineBlock (double frequency, float peak, int block)
{
    std::vector<float> samples ((size_t) liveBlockSize);

    for (int i = 0; i < liveBlockSize; ++i)
        samples[(size_t) i] = peak * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency
                                                       * (block * liveBlockSize + i) / rate);

    return samples;
}

bool sameSamples (const float* a, const std::vector<float>& b)
{
    for (size_t i = 0; i < b.size(); ++i)
        if (std::abs (a[i] - b[i]) > 1.0e-6f)
            return false;

    return true;
}

// Processes one block of live input and tells which input each output channel carries: 0 or 1,
// or -1 for neither.
std::array<int, 2> processLive (KestrovanAudioProcessor& processor, const std::vector<float>& left,
                                const std::vector<float>& right)
{
    juce::AudioBuffer<float> buffer (2, liveBlockSize);
    buffer.copyFrom (0, 0, left.data(), liveBlockSize);
    buffer.copyFrom (1, 0, right.data(), liveBlockSize);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    std::array<int, 2> carried { -1, -1 };

    for (int channel = 0; channel < 2; ++channel)
        for (const int input : { channel, 1 - channel })
            if (carried[(size_t) channel] < 0 && sameSamples (buffer.getReadPointer (channel), input == 0 ? left : right))
                carried[(size_t) channel] = input;

    return carried;
}
} // namespace

// A channel more than 40 dB below the other is taken for unconnected and gets the other's signal,
// from the first block on; one less far below keeps its own.
TEST (OneSidedInput, AChannelFarBelowTheOtherGetsTheOthersSignal)
{
    struct Case { float leftDb, rightDb; std::array<int, 2> carried; };
    const Case cases[] = {
        { -30.0f, 0.0f, { 0, 1 } },
        { 0.0f, -30.0f, { 0, 1 } },
        { -38.0f, 0.0f, { 0, 1 } },
        { 0.0f, -38.0f, { 0, 1 } },
        { -42.0f, 0.0f, { 1, 1 } },
        { 0.0f, -42.0f, { 0, 0 } },
        { -50.0f, 0.0f, { 1, 1 } },
        { 0.0f, -50.0f, { 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("left " + juce::String (c.leftDb) + " dB, right " + juce::String (c.rightDb) + " dB");
        auto processor = makeBypassedStandalone();

        // Half a second, so that the peak holds have settled.
        for (int block = 0; block < 50; ++block)
        {
            const auto left = sineBlock (300.0, 0.3f * juce::Decibels::decibelsToGain (c.leftDb), block);
            const auto right = sineBlock (710.0, 0.3f * juce::Decibels::decibelsToGain (c.rightDb), block);
            ASSERT_EQ (processLive (*processor, left, right), c.carried) << "block " << block;
        }
    }
}

// A channel that falls silent is trusted while the peak it held decays with a time constant of
// half a second: from equal levels it takes 0.5 s x ln 100, about 2.3 s, to fall 40 dB below the
// other, and only then is it given the other's signal.
TEST (OneSidedInput, AChannelThatFallsSilentIsTrustedWhileItsPeakHoldDecays)
{
    auto processor = makeBypassedStandalone();

    for (int block = 0; block < 100; ++block)
    {
        const auto sine = sineBlock (300.0, 0.3f, block);
        ASSERT_EQ (processLive (*processor, sine, sine), (std::array<int, 2> { 0, 1 }));
    }

    const std::vector<float> silence ((size_t) liveBlockSize, 0.0f);

    // Block k after the fall holds 0.3 x exp (-0.02 k): below 0.003 from k = 231 (2.31 s) on.
    for (int k = 1; k <= 260; ++k)
    {
        const auto right = sineBlock (300.0, 0.3f, 100 + k);
        const auto carried = processLive (*processor, silence, right);

        if (k <= 220)
            ASSERT_EQ (carried[0], 0) << "still trusted after " << k * 10 << " ms";
        else if (k >= 240)
            ASSERT_EQ (carried[0], 1) << "given the right after " << k * 10 << " ms";

        ASSERT_EQ (carried[1], 1);
    }
}

// A file that is silent on one side plays as it is, however long.
TEST (OneSidedInput, AFileIsNeverRepaired)
{
    auto processor = makeBypassedStandalone();
    test::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("right only.wav");
    test::writeWav (file, rate, { std::vector<float> ((size_t) rate * 2, 0.0f), test::noise (-20.0f, (int) rate * 2, 9) });
    ASSERT_TRUE (processor->filePlayer->loadFile (file));
    processor->inputSource = KestrovanAudioProcessor::InputSource::audioFile;
    processor->filePlayer->play();

    juce::AudioBuffer<float> buffer (2, liveBlockSize);
    juce::MidiBuffer midi;
    int blocksHeard = 0;

    // The reader thread needs a moment before the file's audio arrives; the pauses let it keep up.
    for (int block = 0; block < 5000 && blocksHeard < 100; ++block)
    {
        // A live input that would be repaired if it were processed.
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, liveBlockSize);
        buffer.clear (1, 0, liveBlockSize);
        processor->processBlock (buffer, midi);

        ASSERT_EQ (buffer.getMagnitude (0, 0, liveBlockSize), 0.0f) << "block " << block;

        if (buffer.getMagnitude (1, 0, liveBlockSize) > 0.01f)
            ++blocksHeard;

        juce::Thread::sleep (1);
    }

    EXPECT_EQ (blocksHeard, 100);
}
} // namespace kestrovan
