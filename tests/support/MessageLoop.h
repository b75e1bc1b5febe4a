#pragma once

#include <functional>

namespace kestrovan::test
{
// The product never runs a modal loop, so tests step the framework's message loop themselves to
// receive posted calls, timers and window events.

// Runs the messages already waiting (bounded: timers keep posting while the queue empties).
void runPendingMessages();

// Runs the message loop for about `milliseconds`.
void pumpMessages (int milliseconds);

// Runs the message loop until `condition` holds or `timeoutMilliseconds` pass; returns the
// condition.
bool runMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds);
} // namespace kestrovan::test
