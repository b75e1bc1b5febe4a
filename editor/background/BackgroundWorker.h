#pragma once

#include "editor/background/BackgroundColours.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace kestrovan
{
// Renders the editor's background on a thread of its own, so that opening, resizing and changing
// the skin never wait for it. One rendering at a time: a newer request replaces one that has not
// started and abandons one in progress, and only the image of the newest request is handed back,
// on the message thread, through a weak reference, so that a worker already gone (its editor
// closed) receives nothing.
class BackgroundWorker : private juce::Thread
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

    explicit BackgroundWorker (Delivery delivery);

    // Abandons a rendering in progress (it stops at its next step) and waits for the thread.
    ~BackgroundWorker() override;

    // Message thread.
    void request (Request request);

    // Message thread: how many renderings were asked for, and whether the newest one's image has
    // yet to arrive.
    int getNumRequests() const noexcept { return numRequests; }
    bool isWaiting() const noexcept { return delivered != numRequests; }

private:
    void run() override;
    void deliver (const juce::Image& image, float scale, int number);

    Delivery delivery;

    juce::CriticalSection lock;    // guards `pending` and `pendingNumber` between the two threads
    std::optional<Request> pending; // not yet taken by the worker
    int pendingNumber = 0;
    juce::WaitableEvent wake;

    std::atomic<int> newest { 0 }; // number of the newest request, read by the worker to give up
    int numRequests = 0;           // message thread
    int delivered = 0;             // message thread: number of the request last handed over

    JUCE_DECLARE_WEAK_REFERENCEABLE (BackgroundWorker)
    const juce::WeakReference<BackgroundWorker> self { this }; // made here, copied by the worker
};
} // namespace kestrovan
