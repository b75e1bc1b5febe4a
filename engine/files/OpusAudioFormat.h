#pragma once

#include "engine/files/ReadOnlyAudioFormat.h"

namespace kestrovan
{
// Reads Ogg Opus files (".opus") through libopusfile. Opus always decodes at 48 kHz, as 32-bit
// floats, whatever rate the file was made from.
class OpusAudioFormat : public ReadOnlyAudioFormat
{
public:
    OpusAudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;

    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    static constexpr double decodingRate = 48000.0; // Hz, fixed by the codec
};
} // namespace kestrovan
