#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace kestrovan
{
// Keeps threads whose owners have gone while the threads finish their last step, so that closing
// a window never waits for them. Each is deleted once it has stopped (checked whenever another
// arrives), and the framework's shutdown waits for the rest, so none outlives the framework and
// the module's code. Message thread only.
class DetachedThreads : private juce::DeletedAtShutdown
{
public:
    // Takes a thread that has been asked to exit.
    static void adopt (std::unique_ptr<juce::Thread> thread);

    ~DetachedThreads() override;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED (DetachedThreads, false)

private:
    DetachedThreads() = default;

    std::vector<std::unique_ptr<juce::Thread>> threads;

    JUCE_DECLARE_NON_COPYABLE (DetachedThreads)
};
} // namespace kestrovan
