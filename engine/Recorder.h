#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan
{
// The standalone application's recorder of the processed output.
class Recorder
{
public:
    enum Format
    {
        wav = 0,
        flac = 1,
        ogg = 2
    };

    Recorder() = default;

    // Audio thread: offers one block of two channels to the running recording.
    void write (const float* const* channels, int numSamples) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (Recorder)
};
} // namespace kestrovan
