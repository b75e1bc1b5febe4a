#include "editor/background/BackgroundWorker.h"

#include "editor/background/BackgroundRenderer.h"
#include "editor/background/DetachedThreads.h"

#include <atomic>
#include <optional>

namespace kestrovan
{
// The thread and everything it shares with the message thread. It outlives the worker when the
// worker goes during a rendering, so it holds all it needs itself.
class BackgroundWorker::RenderThread : public juce::Thread
{
public:
    RenderThread (juce::WeakReference<BackgroundWorker> w, TestHooks h)
        : juce::Thread ("KESTROVAN background"), worker (std::move (w)), hooks (std::move (h))
    {
    }

    // Message thread.
    void handOver (Request request, int number)
    {
        {
            const juce::ScopedLock guard (lock);
            pending = std::move (request);
            pendingNumber = number;
            // Published with the job: a thread that takes the job before it is woken must see
            // it as the newest, or it would drop it and wait for a wake that has already passed.
            newest = number;
        }

        if (hooks.afterHandOver)
            hooks.afterHandOver();

        wake.signal();
    }

    void stopSoon()
    {
        signalThreadShouldExit();
        wake.signal();
    }

private:
    void run() override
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
                if (hooks.beforeWaiting)
                    hooks.beforeWaiting();

                wake.wait (-1);
                continue;
            }

            const auto abandon = [this, number] {
                if (hooks.whileRendering)
                    hooks.whileRendering();

                return threadShouldExit() || newest.load() != number;
            };

            auto image = renderBackground (job->scale, job->panels, job->colours, abandon);

            if (abandon())
                continue;

            // The image's pixels are shared, not copied: from here on only the message thread uses them.
            juce::MessageManager::callAsync ([w = worker, image = std::move (image), scale = job->scale, number] {
                if (auto* target = w.get())
                    target->deliver (image, scale, number);
            });
        }
    }

    const juce::WeakReference<BackgroundWorker> worker; // resolved on the message thread only
    const TestHooks hooks;

    juce::CriticalSection lock;     // guards `pending` and `pendingNumber` between the two threads
    std::optional<Request> pending; // not yet taken by the thread
    int pendingNumber = 0;
    std::atomic<int> newest { 0 }; // number of the newest request: a rendering of another one gives up
    juce::WaitableEvent wake;
};

BackgroundWorker::BackgroundWorker (Delivery d, TestHooks hooks)
    : delivery (std::move (d)),
      thread (std::make_unique<RenderThread> (juce::WeakReference<BackgroundWorker> (this), std::move (hooks)))
{
    thread->startThread();
}

BackgroundWorker::~BackgroundWorker()
{
    thread->stopSoon();
    DetachedThreads::adopt (std::move (thread));
}

void BackgroundWorker::request (Request r)
{
    thread->handOver (std::move (r), ++numRequests);
}

void BackgroundWorker::deliver (const juce::Image& image, float scale, int number)
{
    if (number != numRequests)
        return; // a newer request is on its way

    delivered = number;
    delivery (image, scale);
}
} // namespace kestrovan
