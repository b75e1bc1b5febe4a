#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace kestrovan
{
// Input samples on their way from the audio thread (the only writer) to the source bar's scope
// (the only reader). At most size - 1 samples wait; what does not fit is dropped.
struct ScopeFifo
{
    static constexpr int size = 8192;

    juce::AbstractFifo fifo { size };
    std::array<float, size> samples {};

    // Audio thread: writes as much of the block as fits, infinite and NaN samples as silence, and
    // publishes the new write position.
    void write (const float* data, int numSamples) noexcept;

    // Reader: takes up to maxSamples of what waits, oldest first; returns how many.
    int read (float* destination, int maxSamples) noexcept;
};
} // namespace kestrovan
