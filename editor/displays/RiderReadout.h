#pragma once

#include "editor/shell/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
struct RiderEngine;

// Three numeric cells: vocal level, effective target and applied gain. For now an empty
// placeholder at its place in the layout. Message thread only.
class RiderReadout : public juce::Component, public Animated
{
public:
    explicit RiderReadout (RiderEngine& rider);

    void tick() override;

private:
    RiderEngine& rider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RiderReadout)
};
} // namespace kestrovan
