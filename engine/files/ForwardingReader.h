#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace kestrovan
{
// A reader that hands out the samples of another reader: it describes the file as that reader
// does (rate, size, channels, sample format and metadata).
class ForwardingReader : public juce::AudioFormatReader
{
protected:
    ForwardingReader (juce::InputStream* stream, const juce::AudioFormatReader& forwarded)
        : juce::AudioFormatReader (stream, forwarded.getFormatName())
    {
        sampleRate = forwarded.sampleRate;
        bitsPerSample = forwarded.bitsPerSample;
        lengthInSamples = forwarded.lengthInSamples;
        numChannels = forwarded.numChannels;
        usesFloatingPointData = forwarded.usesFloatingPointData;
        metadataValues = forwarded.metadataValues;
    }
};
} // namespace kestrovan
