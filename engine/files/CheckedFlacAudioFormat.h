#pragma once

#include "engine/files/ReadOnlyAudioFormat.h"

#include <memory>

namespace kestrovan
{
// The FLAC format the application opens files with: its readers check every frame against the
// stream header before they copy it (see CheckedFlacReader), where the framework's reader writes
// past its buffers when a damaged frame disagrees with the header. Read-only: recordings are
// written with the framework's FLAC writer.
class CheckedFlacAudioFormat : public ReadOnlyAudioFormat
{
public:
    CheckedFlacAudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;

    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    // As createReaderFor, and when the stream is refused, stores why in `reason`.
    std::unique_ptr<juce::AudioFormatReader> openReader (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails,
                                                         juce::String& reason);
};
} // namespace kestrovan
