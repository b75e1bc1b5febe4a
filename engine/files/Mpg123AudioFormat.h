#pragma once

#include "engine/files/ReadOnlyAudioFormat.h"

namespace kestrovan
{
// The MP3 format the application opens files with: readers on libmpg123 (see Mpg123Reader) that
// land every read on exactly the sample it asks for, at the same cost anywhere in the file, and
// read a file as long as it was encoded. Read-only: the application writes no MP3 files.
class Mpg123AudioFormat : public ReadOnlyAudioFormat
{
public:
    Mpg123AudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;

    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
};
} // namespace kestrovan
