#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace kestrovan
{
// The FLAC format the application opens files with: its readers check every frame against the
// stream header before they copy it (see CheckedFlacReader), where the framework's reader writes
// past its buffers when a damaged frame disagrees with the header. Read-only: createWriterFor gives
// no writer; recordings are written with the framework's FLAC writer.
class CheckedFlacAudioFormat : public juce::AudioFormat
{
public:
    CheckedFlacAudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;

    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    // As createReaderFor, and when the stream is refused, stores why in `reason`.
    std::unique_ptr<juce::AudioFormatReader> openReader (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails,
                                                         juce::String& reason);

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double sampleRate, unsigned int numChannels,
                                              int bitsPerSample, const juce::StringPairArray& metadata,
                                              int qualityOptionIndex) override;
    using juce::AudioFormat::createWriterFor;
};
} // namespace kestrovan
