#pragma once

#include "editor/background/BackgroundColours.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <vector>

namespace kestrovan
{
// Renders the editor's background on a thread of its own, so that opening, resizing, changing the
// skin and closing never wait for it. One rendering at a time: a newer request replaces one that
// has not started and abandons one in progress, and only the image of the newest request is handed
// back, on the message thread, through a weak reference, so that a worker already gone (its editor
// closed) receives nothing.
class BackgroundWorker
{
public:
    // What to render: everything the renderer reads, copied on the message thread.
    struct Request
    {
        float scale = 1.0f;
        std::vector<juce::Rectangle<int>> panels; // canvas units
        BackgroundColours colours;
    };

    // Receives each image and the scale it was rendered at, on the message thread.
    using Delivery = std::function<void (const juce::Image& image, float scale)>;

    // Places where a test can hold one of the two threads, to force an interleaving that
    // otherwise happens only by chance. Empty in the product.
    struct TestHooks
    {
        std::function<void()> afterHandOver;  // message thread: a request is handed over, the thread not yet woken
        std::function<void()> whileRendering; // worker thread: between the steps of a rendering
        std::function<void()> beforeWaiting;  // worker thread: nothing left to take, about to wait
    };

    explicit BackgroundWorker (Delivery delivery, TestHooks hooks = {});

    // Abandons a rendering in progress and returns at once: the thread finishes its current step
    // on its own (DetachedThreads).
    ~BackgroundWorker();

    // Message thread.
    void request (Request request);

    // Message thread: how many renderings were asked for, and whether the newest one's image has
    // yet to arrive.
    int getNumRequests() const noexcept { return numRequests; }
    bool isWaiting() const noexcept { return delivered != numRequests; }

private:
    class RenderThread;

    void deliver (const juce::Image& image, float scale, int number);

    Delivery delivery;
    int numRequests = 0; // message thread
    int delivered = 0;   // message thread: number of the request last handed over

    JUCE_DECLARE_WEAK_REFERENCEABLE (BackgroundWorker)
    std::unique_ptr<RenderThread> thread; // made last: it holds a weak reference to this worker

    JUCE_DECLARE_NON_COPYABLE (BackgroundWorker)
};
} // namespace kestrovan
