// The background's worker thread: it renders from the colours it was given, whatever the live
// skin is by then, hands back only the newest request's image, once, can be abandoned, and its
// owner never waits for it. The interleavings of the two threads are forced through the worker's
// test hooks, not hoped for.
#include "editor/background/BackgroundRenderer.h"
#include "editor/background/BackgroundWorker.h"
#include "editor/look/Skins.h"

#include "support/editor/EditorTestSupport.h"
#include "support/editor/UiDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace kestrovan
{
namespace
{
const std::vector<juce::Rectangle<int>> panels { { 16, 16, 600, 72 }, { 16, 104, 300, 500 } };

struct Delivered
{
    juce::Image image;
    float scale;
};

// Blocks the thread that calls wait() until release(), or gives up after `timeoutMs` and says so.
// Shared, because a worker thread may still run a hook after the test that made it has returned.
struct Gate
{
    void wait (int timeoutMs = 20000)
    {
        reached = true;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! released && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);

        timedOut = timedOut || ! released;
    }

    void release() { released = true; }

    bool waitUntilReached() const
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;

        while (! reached && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);

        return reached;
    }

    std::atomic<bool> reached { false }, released { false }, timedOut { false };
};

class BackgroundWorkerTest : public ::testing::Test
{
protected:
    ~BackgroundWorkerTest() override { applySkin (0); }

    bool waitUntilDelivered()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;

        while (worker->isWaiting() && juce::Time::getMillisecondCounter() < deadline)
            test::pumpMessages (2);

        return ! worker->isWaiting();
    }

    void makeWorker (BackgroundWorker::TestHooks hooks)
    {
        worker = std::make_unique<BackgroundWorker> (
            [this] (const juce::Image& image, float scale) { delivered.push_back ({ image, scale }); }, std::move (hooks));
    }

    std::vector<Delivered> delivered;
    std::unique_ptr<BackgroundWorker> worker = std::make_unique<BackgroundWorker> (
        [this] (const juce::Image& image, float scale) { delivered.push_back ({ image, scale }); });
};

TEST_F (BackgroundWorkerTest, RendersFromTheColoursItWasGivenNotTheLiveSkin)
{
    applySkin (2);
    const auto expected = renderBackground (1.0f, panels);
    const auto colours = BackgroundColours::ofCurrentSkin();

    applySkin (0);
    worker->request ({ 1.0f, panels, colours });
    ASSERT_TRUE (waitUntilDelivered());

    ASSERT_EQ (delivered.size(), 1u);
    EXPECT_FLOAT_EQ (delivered[0].scale, 1.0f);
    EXPECT_TRUE (test::sameImage (delivered[0].image, expected));
}

TEST_F (BackgroundWorkerTest, OnlyTheNewestOfRequestsInQuickSuccessionIsHandedBack)
{
    const auto colours = BackgroundColours::ofCurrentSkin();

    for (const auto scale : { 2.0f, 1.5f, 0.8f })
        worker->request ({ scale, panels, colours });

    EXPECT_EQ (worker->getNumRequests(), 3);
    ASSERT_TRUE (waitUntilDelivered());
    test::pumpMessages (100); // anything still on its way arrives too

    ASSERT_EQ (delivered.size(), 1u);
    EXPECT_FLOAT_EQ (delivered[0].scale, 0.8f);
    EXPECT_EQ (delivered[0].image.getWidth(), juce::roundToInt (1440 * 0.8f));

    // A later request is rendered and handed back in its turn.
    worker->request ({ 0.7f, {}, colours });
    ASSERT_TRUE (waitUntilDelivered());
    ASSERT_EQ (delivered.size(), 2u);
    EXPECT_EQ (delivered[1].image.getWidth(), 1008);
}

TEST_F (BackgroundWorkerTest, ARequestTakenBeforeTheWorkerIsWokenIsStillRendered)
{
    // The first rendering is held at its first step. The second request is handed over while it
    // is held; then, before waking the worker, the message thread lets the first rendering go and
    // waits until the worker has nothing left to do: it has taken the second request by itself
    // and rendered it, or dropped it.
    auto first = std::make_shared<Gate>();
    auto idle = std::make_shared<std::atomic<bool>> (false);
    auto handOvers = std::make_shared<std::atomic<int>> (0);

    makeWorker ({ [first, idle, handOvers] {
                     if (++*handOvers != 2)
                         return;

                     first->release();
                     const auto deadline = juce::Time::getMillisecondCounter() + 20000;

                     while (! *idle && juce::Time::getMillisecondCounter() < deadline)
                         juce::Thread::sleep (1);
                 },
                  [first] {
                      if (! first->reached)
                          first->wait();
                  },
                  [idle] { *idle = true; } });

    const auto colours = BackgroundColours::ofCurrentSkin();
    worker->request ({ 1.0f, panels, colours });
    ASSERT_TRUE (first->waitUntilReached());

    *idle = false;
    worker->request ({ 0.7f, {}, colours });
    ASSERT_TRUE (*idle);

    ASSERT_TRUE (waitUntilDelivered()) << "the newest request was lost";
    ASSERT_EQ (delivered.size(), 1u);
    EXPECT_EQ (delivered[0].image.getWidth(), 1008);
    EXPECT_FALSE (first->timedOut);
}

TEST_F (BackgroundWorkerTest, GoingAwayDoesNotWaitForARenderingInProgress)
{
    auto rendering = std::make_shared<Gate>();
    makeWorker ({ {}, [rendering] {
                     if (! rendering->reached)
                         rendering->wait (5000);
                 },
                  {} });

    worker->request ({ 3.0f, panels, BackgroundColours::ofCurrentSkin() });
    ASSERT_TRUE (rendering->waitUntilReached());

    // Had the worker waited for its thread, the rendering would still be held here until the
    // gate gave up.
    worker.reset();
    rendering->release();
    EXPECT_FALSE (rendering->timedOut);

    test::pumpMessages (50);
    EXPECT_TRUE (delivered.empty());
}

TEST (BackgroundRendererAbandoned, StopsWheneverItIsAskedTo)
{
    const auto colours = BackgroundColours::ofCurrentSkin();

    // Asked between its steps: after the gradient, before each band, after the base layer and
    // before each panel, seven times here; stopped at any of them, it returns no image.
    int asked = 0;
    ASSERT_TRUE (renderBackground (1.0f, panels, colours, [&] { return ++asked > 100; }).isValid());
    ASSERT_EQ (asked, 7);

    for (int stopAt = 1; stopAt <= 7; ++stopAt)
    {
        asked = 0;
        EXPECT_FALSE (renderBackground (1.0f, panels, colours, [&] { return ++asked >= stopAt; }).isValid()) << stopAt;
    }
}
} // namespace
} // namespace kestrovan
