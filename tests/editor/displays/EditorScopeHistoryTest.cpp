// The editor's ring of input samples, filled from the processor's scope queue.
#include "editor/displays/ScopeHistory.h"
#include "engine/processor/ScopeFifo.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace kestrovan
{
namespace
{
std::vector<float> ramp (int count, float start)
{
    std::vector<float> v ((size_t) count);
    std::iota (v.begin(), v.end(), start);
    return v;
}

std::vector<float> latest (const ScopeHistory& history, int count)
{
    std::vector<float> v ((size_t) std::max (0, count), -1.0f);
    history.copyLatest (v.data(), count);
    return v;
}

TEST (ScopeHistory, StartsSilentAndKeepsTheNewestSamplesOldestFirst)
{
    auto fifo = std::make_unique<ScopeFifo>();
    auto history = std::make_unique<ScopeHistory>();

    EXPECT_EQ (latest (*history, 3), (std::vector<float> { 0.0f, 0.0f, 0.0f }));

    const auto first = ramp (10, 1.0f);
    fifo->write (first.data(), 10);
    history->pull (*fifo);
    EXPECT_EQ (latest (*history, 4), (std::vector<float> { 7.0f, 8.0f, 9.0f, 10.0f }));
    EXPECT_EQ (latest (*history, 11).front(), 0.0f);
}

TEST (ScopeHistory, EmptiesAFullQueueAndWrapsTheRing)
{
    auto fifo = std::make_unique<ScopeFifo>();
    auto history = std::make_unique<ScopeHistory>();

    // A queue that filled while no editor was open: 8191 samples wait, the rest was dropped.
    const auto many = ramp (ScopeFifo::size + 100, 0.0f);
    fifo->write (many.data(), (int) many.size());
    history->pull (*fifo);

    EXPECT_EQ (fifo->fifo.getNumReady(), 0);
    const auto all = latest (*history, ScopeHistory::size + 50); // more than the ring holds
    EXPECT_EQ (all.front(), (float) (ScopeFifo::size - 1 - ScopeHistory::size));
    EXPECT_EQ (all[(size_t) ScopeHistory::size - 1], (float) (ScopeFifo::size - 2));
    EXPECT_EQ (all[(size_t) ScopeHistory::size], -1.0f); // nothing written past the ring's size

    // The queue takes samples again once it has been drained.
    const auto next = ramp (3, 50000.0f);
    fifo->write (next.data(), 3);
    history->pull (*fifo);
    EXPECT_EQ (latest (*history, 2), (std::vector<float> { 50001.0f, 50002.0f }));
    EXPECT_TRUE (latest (*history, 0).empty());
}
} // namespace
} // namespace kestrovan
