/*
 * Builds signals of a chosen mean power, makes processors the way the standalone wrapper does,
 * reads and sets parameters in their own units, and feeds a signal through a processor block by
 * block. The signal functions return plain sample vectors, which `process` takes as its main and
 * sidechain input. TemporaryFolder creates its directory on construction and deletes it
 * recursively on destruction.
 */
#include "support/TestSignals.h"

#include <cmath>
#include <numbers>

namespace kestrovan::test
{
std::vector<float> sine (double sampleRate, double frequency, float powerDb, int numSamples)
{
    // A sine of amplitude A has mean power A^2 / 2, so A = sqrt (2 * 10^(dB / 10)); at -3 dB,
    // 10^-0.3 is about 0.501, which gives A of about 1.0, full scale.
    const double amplitude = std::sqrt (2.0 * std::pow (10.0, powerDb / 10.0));
    std::vector<float> samples ((size_t) numSamples);

    // The phase comes from the sample index each time rather than being accumulated, so rounding
    // error does not build up over long signals.
    for (int i = 0; i < numSamples; ++i)
        samples[(size_t) i] = (float) (amplitude * std::sin (2.0 * std::numbers::pi * frequency * i / sampleRate));

    return samples;
}

std::vector<float> noise (float powerDb, int numSamples, int seed)
{
    // Uniform noise in [-a, a] has power a^2 / 3.
    const double amplitude = std::sqrt (3.0 * std::pow (10.0, powerDb / 10.0));
    // A seeded generator yields the same sequence on every run, so results can be compared exactly
    // between runs.
    juce::Random random (seed);
    std::vector<float> samples ((size_t) numSamples);

    // nextDouble lies in [0, 1), so 2x - 1 lies in [-1, 1).
    for (auto& s : samples)
        s = (float) (amplitude * (2.0 * random.nextDouble() - 1.0));

    return samples;
}

std::unique_ptr<KestrovanAudioProcessor> makeStandaloneProcessor()
{
    // The wrapper type is taken when a processor is constructed, so it is set just before;
    // resetting it afterwards keeps later processors from being made as standalone ones.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<KestrovanAudioProcessor> (true);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

void setParameter (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    // Only ranged parameters carry an ID and a plain range, so other parameters are skipped. An
    // unknown ID hits the assertion and changes nothing.
    for (auto* parameter : processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            if (ranged->getParameterID() == id)
            {
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
                return;
            }
        }
    }

    jassertfalse;
}

float getParameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == id)
                return ranged->convertFrom0to1 (ranged->getValue());

    // An unknown ID returns 0.
    jassertfalse;
    return 0.0f;
}

juce::AudioBuffer<float> process (KestrovanAudioProcessor& processor, const std::vector<float>& main,
                                  int blockSize, const std::vector<float>* side)
{
    const int numSamples = (int) main.size();
    const int numMain = processor.getMainBusNumInputChannels();
    // processBlock works in place, so the block needs room for whichever is larger, the input or
    // the output channel count.
    const int numChannels = std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> output (std::max (1, numMain), numSamples);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 256 go as 256, 256, 256 and
        // 232.
        const int length = std::min (blockSize, numSamples - start);
        // The last argument avoids reallocation when the block shrinks. Clearing leaves channels
        // that have no source silent and keeps the previous block's output from being fed back in.
        block.setSize (numChannels, length, false, false, true);
        block.clear();

        for (int channel = 0; channel < numChannels; ++channel)
        {
            // Channels below numMain take `main`; every later channel takes `side`, or stays
            // silent when it is null.
            const bool isMain = channel < numMain;
            const auto* source = isMain ? &main : side;

            if (source != nullptr)
                block.copyFrom (channel, 0, source->data() + start, length);
        }

        processor.processBlock (block, midi);

        // Only the main channels are kept.
        for (int channel = 0; channel < numMain; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    return output;
}

TemporaryFolder::TemporaryFolder()
    : folder (juce::File::createTempFile ("kestrovan"))
{
    // createTempFile only names a file that does not exist yet; createDirectory makes that name a
    // folder.
    folder.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    folder.deleteRecursively();
}
} // namespace kestrovan::test
