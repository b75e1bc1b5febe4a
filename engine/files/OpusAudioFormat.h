#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace kestrovan
{
// Reads Ogg Opus files (".opus") through libopusfile. Opus always decodes at 48 kHz, as 32-bit
// floats, whatever rate the file was made from. Read-only: createWriterFor gives no writer.
class OpusAudioFormat : public juce::AudioFormat
{
public:
    OpusAudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;

    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double sampleRate, unsigned int numChannels,
                                              int bitsPerSample, const juce::StringPairArray& metadata,
                                              int qualityOptionIndex) override;
    using juce::AudioFormat::createWriterFor;

    static constexpr double decodingRate = 48000.0; // Hz, fixed by the codec
};
} // namespace kestrovan
