/*
 * Copies samples from the audio thread into a fixed ring buffer and hands them to one reader.
 * juce::AbstractFifo splits each write or read into at most two contiguous runs around the wrap
 * point, and writes turn infinite and NaN samples into 0.
 */
#include "engine/processor/ScopeFifo.h"

#include <algorithm>

namespace kestrovan
{
void ScopeFifo::write (const float* data, int numSamples) noexcept
{
    int start1, size1, start2, size2;
    // size1 + size2 may be less than numSamples when the buffer is nearly full; the tail of the
    // block is dropped.
    fifo.prepareToWrite (numSamples, start1, size1, start2, size2);

    // x - x is 0 exactly for finite x and NaN otherwise; unlike isfinite it vectorises.
    auto copyFinite = [] (const float* source, int count, float* destination)
    {
        for (int i = 0; i < count; ++i)
            destination[i] = source[i] - source[i] == 0.0f ? source[i] : 0.0f;
    };

    copyFinite (data, size1, samples.data() + start1);
    copyFinite (data + size1, size2, samples.data() + start2);

    // The position advances only after both copies, so the reader never sees half-written slots.
    fifo.finishedWrite (size1 + size2);
}

int ScopeFifo::read (float* destination, int maxSamples) noexcept
{
    int start1, size1, start2, size2;
    fifo.prepareToRead (maxSamples, start1, size1, start2, size2);

    std::copy_n (samples.data() + start1, size1, destination);
    std::copy_n (samples.data() + start2, size2, destination + size1);

    fifo.finishedRead (size1 + size2);
    return size1 + size2;
}
} // namespace kestrovan
