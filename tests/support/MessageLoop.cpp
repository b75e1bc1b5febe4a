#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own step of its message loops; the loops themselves are compiled out because
// modal loops are not permitted.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace kestrovan::test
{
void runPendingMessages()
{
    for (int i = 0; i < 200 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

bool runMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition() && juce::Time::getMillisecondCounter() < deadline)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    return condition();
}

void pumpMessages (int milliseconds)
{
    runMessagesUntil ([] { return false; }, milliseconds);
}
} // namespace kestrovan::test
