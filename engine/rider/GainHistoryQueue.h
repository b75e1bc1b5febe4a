#pragma once

#include <array>
#include <atomic>

namespace kestrovan
{
struct GainHistoryPoint
{
    float gainDb = 0.0f;
    float levelDb = -120.0f;
    float targetDb = -21.0f;
    bool voiceActive = false;
};

// Carries a point every 20 hops from the audio thread (the only producer) to the gain-history
// display (the only consumer) without locks. When nobody drains it, it stays full and new
// points are dropped.
class GainHistoryQueue
{
public:
    static constexpr int capacity = 1024;
    static constexpr int hopsPerPoint = 20;

    // Producer: counts a hop and pushes the point on every 20th.
    void hopPassed (const GainHistoryPoint& point) noexcept
    {
        if (--countdown > 0)
            return;

        countdown = hopsPerPoint;
        push (point);
    }

    bool push (const GainHistoryPoint& point) noexcept;

    // Consumer.
    bool pop (GainHistoryPoint& point) noexcept;
    int getNumReady() const noexcept;

private:
    std::array<GainHistoryPoint, capacity> points {};
    std::atomic<int> writeIndex { 0 };
    std::atomic<int> readIndex { 0 };
    int countdown = hopsPerPoint;
};
} // namespace kestrovan
