#pragma once

#include "editor/shell/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
struct MeterLevels;

// The input or output level meter. For now an empty placeholder at its place in the layout.
// Message thread only.
class LevelMeter : public juce::Component, public juce::SettableTooltipClient, public Animated
{
public:
    LevelMeter (MeterLevels& levels, bool isOutput);

    void tick() override;

private:
    MeterLevels& levels;
    const bool isOutput;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
} // namespace kestrovan
