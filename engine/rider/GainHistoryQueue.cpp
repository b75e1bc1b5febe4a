/*
 * A lock-free ring for one producer and one consumer. One slot always stays empty so that equal
 * indices mean empty, which leaves capacity - 1 usable slots.
 */
#include "GainHistoryQueue.h"

namespace kestrovan
{
bool GainHistoryQueue::push (const GainHistoryPoint& point) noexcept
{
    const int write = writeIndex.load (std::memory_order_relaxed);
    const int next = (write + 1) % capacity;

    // The acquire pairs with pop's release, so a slot is overwritten only after it has been read.
    if (next == readIndex.load (std::memory_order_acquire))
        return false;

    points[(size_t) write] = point;
    writeIndex.store (next, std::memory_order_release);
    return true;
}

bool GainHistoryQueue::pop (GainHistoryPoint& point) noexcept
{
    const int read = readIndex.load (std::memory_order_relaxed);

    if (read == writeIndex.load (std::memory_order_acquire))
        return false;

    point = points[(size_t) read];
    readIndex.store ((read + 1) % capacity, std::memory_order_release);
    return true;
}

int GainHistoryQueue::getNumReady() const noexcept
{
    const int write = writeIndex.load (std::memory_order_acquire);
    const int read = readIndex.load (std::memory_order_acquire);
    // Adding capacity keeps the result non-negative after wrapping: write 3 and read 1020 give 7.
    return (write - read + capacity) % capacity;
}
} // namespace kestrovan
