/*
 * Holds threads that have been asked to exit, so that their owners can go without waiting. Each
 * adoption first deletes every held thread that has stopped. The singleton's deletion at shutdown
 * waits for the rest.
 */
#include "editor/background/DetachedThreads.h"

#include <algorithm>

namespace kestrovan
{
namespace
{
constexpr int shutdownTimeoutMs = 10000; // a step of the work they do ends far sooner
} // namespace

JUCE_IMPLEMENT_SINGLETON (DetachedThreads)

void DetachedThreads::adopt (std::unique_ptr<juce::Thread> thread)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (thread != nullptr && thread->threadShouldExit());

    auto& threads = getInstance()->threads;
    threads.erase (std::remove_if (threads.begin(), threads.end(), [] (const auto& t) { return ! t->isThreadRunning(); }),
                   threads.end());

    // A thread that has already stopped is deleted right here, as the unique_ptr goes out of
    // scope.
    if (thread->isThreadRunning())
        threads.push_back (std::move (thread));
}

DetachedThreads::~DetachedThreads()
{
    for (auto& thread : threads)
        thread->stopThread (shutdownTimeoutMs);

    clearSingletonInstance();
}
} // namespace kestrovan
