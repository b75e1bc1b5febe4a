#include "engine/processor/ScopeFifo.h"

#include <algorithm>

namespace kestrovan
{
void ScopeFifo::write (const float* data, int numSamples) noexcept
{
    int start1, size1, start2, size2;
    fifo.prepareToWrite (numSamples, start1, size1, start2, size2);

    std::copy_n (data, size1, samples.data() + start1);
    std::copy_n (data + size1, size2, samples.data() + start2);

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
