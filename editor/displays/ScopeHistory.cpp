/*
 * Keeps a 4096-sample ring of the newest scope samples. pull drains the queue through a fixed
 * scratch buffer and overwrites the oldest slots. copyLatest counts back from the write position
 * to hand out the newest samples in order.
 */
#include "editor/displays/ScopeHistory.h"

#include "engine/processor/ScopeFifo.h"

#include <algorithm>

namespace kestrovan
{
void ScopeHistory::pull (ScopeFifo& fifo) noexcept
{
    for (;;)
    {
        const int n = fifo.read (scratch.data(), passSize);

        if (n <= 0)
            return;

        for (int i = 0; i < n; ++i)
        {
            samples[(size_t) writeIndex] = scratch[(size_t) i];
            writeIndex = (writeIndex + 1) % size;
        }
    }
}

void ScopeHistory::copyLatest (float* dest, int numSamples) const noexcept
{
    const int m = std::clamp (numSamples, 0, size);
    // The double modulo keeps the start slot non-negative. With writeIndex 10 and m 100: (-90 %
    // 4096 + 4096) % 4096 = 4006.
    int slot = ((writeIndex - m) % size + size) % size;

    for (int i = 0; i < m; ++i)
    {
        dest[i] = samples[(size_t) slot];
        slot = (slot + 1) % size;
    }
}
} // namespace kestrovan
