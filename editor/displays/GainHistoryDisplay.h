#pragma once

#include "editor/shell/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
class GainHistoryQueue;

// The last 20 seconds of applied gain, vocal level and vocal presence as a scrolling graph. For
// now an empty placeholder at its place in the layout. Message thread only; the queue's reader.
class GainHistoryDisplay : public juce::Component, public juce::SettableTooltipClient, public Animated
{
public:
    explicit GainHistoryDisplay (GainHistoryQueue& queue);

    void tick() override;

private:
    GainHistoryQueue& queue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainHistoryDisplay)
};
} // namespace kestrovan
