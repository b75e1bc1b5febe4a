#pragma once

// The framework's own step of its message loop (Linux and Windows): the benchmarks never run a
// modal loop, so they step it themselves to receive posted calls and window events.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace kestrovan::bench
{
// Handles the messages already waiting (bounded: timers keep posting while the queue empties).
inline void dispatchWaitingMessages()
{
    for (int i = 0; i < 200 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}
} // namespace kestrovan::bench
