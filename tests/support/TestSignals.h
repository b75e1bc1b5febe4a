#pragma once

#include "engine/processor/KestrovanAudioProcessor.h"

#include <memory>
#include <vector>

namespace kestrovan::test
{
// A sine whose mean power is powerDb (a full-scale sine is -3 dB).
std::vector<float> sine (double sampleRate, double frequency, float powerDb, int numSamples);

// White noise with the given mean power, from a fixed seed.
std::vector<float> noise (float powerDb, int numSamples, int seed = 1);

// A processor made as the standalone wrapper makes it, with its file player and recorder.
std::unique_ptr<KestrovanAudioProcessor> makeStandaloneProcessor();

// Sets a parameter in its own units, as a host would.
void setParameter (juce::AudioProcessor& processor, const juce::String& id, float value);
float getParameter (juce::AudioProcessor& processor, const juce::String& id);

// Runs the signal through the processor in blocks of blockSize samples; every main channel gets
// `main`, every sidechain channel `side` (when given). Returns the processed channels.
juce::AudioBuffer<float> process (KestrovanAudioProcessor& processor, const std::vector<float>& main,
                                  int blockSize, const std::vector<float>* side = nullptr);

// A fresh temporary folder, removed when the object goes.
struct TemporaryFolder
{
    TemporaryFolder();
    ~TemporaryFolder();
    juce::File folder;
};
} // namespace kestrovan::test
