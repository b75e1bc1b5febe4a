#pragma once

#include "editor/shell/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
struct RiderEngine;

// Six lamps for the vocal gate, the guards and the music follow. For now an empty placeholder
// at its place in the layout. Message thread only.
class ActivityDisplay : public juce::Component, public Animated
{
public:
    explicit ActivityDisplay (RiderEngine& rider);

    void tick() override;

private:
    RiderEngine& rider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivityDisplay)
};
} // namespace kestrovan
