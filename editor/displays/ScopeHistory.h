#pragma once

#include <array>

namespace kestrovan
{
struct ScopeFifo;

// The editor's ring of the newest input samples, filled from the processor's scope queue and
// drawn by the source bar's live level strip. Message thread only; the queue's single consumer.
class ScopeHistory
{
public:
    static constexpr int size = 4096;
    static constexpr int passSize = 1024; // samples moved per read of the queue

    // Moves everything waiting in the queue into the ring, in passes of at most passSize, so a
    // full queue is emptied at once and only the newest `size` samples stay. Allocates nothing.
    void pull (ScopeFifo& fifo) noexcept;

    // The newest min(numSamples, size) samples into dest, oldest first.
    void copyLatest (float* dest, int numSamples) const noexcept;

private:
    std::array<float, size> samples {};
    std::array<float, passSize> scratch {};
    int writeIndex = 0; // slot written next, so also the oldest sample
};
} // namespace kestrovan
