#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace kestrovan
{
// A compressed format that the application reads in mono or stereo and never writes:
// createWriterFor gives no writer.
class ReadOnlyAudioFormat : public juce::AudioFormat
{
public:
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    using juce::AudioFormat::createWriterFor;

protected:
    using juce::AudioFormat::AudioFormat;
};
} // namespace kestrovan
