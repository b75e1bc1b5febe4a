#pragma once

#include "editor/displays/Animated.h"

#include "support/editor/RepaintCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace kestrovan::test
{
// One change of what a widget shows, and whether the tick after it must repaint the widget.
struct RepaintStep
{
    const char* what;
    std::function<void()> change;
    bool repaints;
};

// Runs the steps in order, each followed by one tick, and checks that exactly the steps that
// must repaint do so, once each.
inline void expectRepaints (juce::Component& widget, Animated& animated, std::initializer_list<RepaintStep> steps)
{
    auto& repaints = RepaintCounter::attachTo (widget);

    for (const auto& step : steps)
    {
        repaints.clear();
        step.change();
        animated.tick();
        EXPECT_EQ (repaints.count(), step.repaints ? 1 : 0) << step.what;
    }

    widget.setCachedComponentImage (nullptr);
}
} // namespace kestrovan::test
