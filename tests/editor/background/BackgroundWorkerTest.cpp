// The background's worker thread: it renders from the colours it was given, whatever the live
// skin is by then, hands back only the newest request's image, once, and can be abandoned.
#include "editor/background/BackgroundRenderer.h"
#include "editor/background/BackgroundWorker.h"
#include "editor/look/Skins.h"

#include "support/editor/EditorTestSupport.h"
#include "support/editor/UiDriver.h"

#include <gtest/gtest.h>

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

class BackgroundWorkerTest : public ::testing::Test
{
protected:
    ~BackgroundWorkerTest() override { applySkin (0); }

    bool waitUntilDelivered()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;

        while (worker.isWaiting() && juce::Time::getMillisecondCounter() < deadline)
            test::pumpMessages (2);

        return ! worker.isWaiting();
    }

    std::vector<Delivered> delivered;
    BackgroundWorker worker { [this] (const juce::Image& image, float scale) { delivered.push_back ({ image, scale }); } };
};

TEST_F (BackgroundWorkerTest, RendersFromTheColoursItWasGivenNotTheLiveSkin)
{
    applySkin (2);
    const auto expected = renderBackground (1.0f, panels);
    const auto colours = BackgroundColours::ofCurrentSkin();

    applySkin (0);
    worker.request ({ 1.0f, panels, colours });
    ASSERT_TRUE (waitUntilDelivered());

    ASSERT_EQ (delivered.size(), 1u);
    EXPECT_FLOAT_EQ (delivered[0].scale, 1.0f);
    EXPECT_TRUE (test::sameImage (delivered[0].image, expected));
}

TEST_F (BackgroundWorkerTest, OnlyTheNewestOfRequestsInQuickSuccessionIsHandedBack)
{
    const auto colours = BackgroundColours::ofCurrentSkin();

    for (const auto scale : { 2.0f, 1.5f, 0.8f })
        worker.request ({ scale, panels, colours });

    EXPECT_EQ (worker.getNumRequests(), 3);
    ASSERT_TRUE (waitUntilDelivered());
    test::pumpMessages (100); // anything still on its way arrives too

    ASSERT_EQ (delivered.size(), 1u);
    EXPECT_FLOAT_EQ (delivered[0].scale, 0.8f);
    EXPECT_EQ (delivered[0].image.getWidth(), juce::roundToInt (1440 * 0.8f));

    // A later request is rendered and handed back in its turn.
    worker.request ({ 0.7f, {}, colours });
    ASSERT_TRUE (waitUntilDelivered());
    ASSERT_EQ (delivered.size(), 2u);
    EXPECT_EQ (delivered[1].image.getWidth(), 1008);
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
