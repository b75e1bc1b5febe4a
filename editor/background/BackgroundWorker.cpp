#include "editor/background/BackgroundWorker.h"

#include "editor/background/BackgroundRenderer.h"

namespace kestrovan
{
namespace
{
constexpr int stopTimeoutMs = 10000; // a rendering stops within one of its steps, far sooner
} // namespace

BackgroundWorker::BackgroundWorker (Delivery d)
    : juce::Thread ("KESTROVAN background"),
      delivery (std::move (d))
{
    startThread();
}

BackgroundWorker::~BackgroundWorker()
{
    signalThreadShouldExit();
    wake.signal();
    stopThread (stopTimeoutMs);
}

void BackgroundWorker::request (Request r)
{
    const auto number = ++numRequests;

    {
        const juce::ScopedLock guard (lock);
        pending = std::move (r);
        pendingNumber = number;
    }

    newest = number;
    wake.signal();
}

void BackgroundWorker::run()
{
    while (! threadShouldExit())
    {
        std::optional<Request> job;
        int number = 0;

        {
            const juce::ScopedLock guard (lock);
            job.swap (pending);
            number = pendingNumber;
        }

        if (! job.has_value())
        {
            wake.wait (-1);
            continue;
        }

        const auto abandon = [this, number] { return threadShouldExit() || newest.load() != number; };
        auto image = renderBackground (job->scale, job->panels, job->colours, abandon);

        if (abandon())
            continue;

        // The image's pixels are shared, not copied: from here on only the message thread uses them.
        juce::MessageManager::callAsync ([weak = self, image = std::move (image), scale = job->scale, number] {
            if (auto* worker = weak.get())
                worker->deliver (image, scale, number);
        });
    }
}

void BackgroundWorker::deliver (const juce::Image& image, float scale, int number)
{
    if (number != numRequests)
        return; // a newer request is on its way

    delivered = number;
    delivery (image, scale);
}
} // namespace kestrovan
