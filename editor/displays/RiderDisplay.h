#pragma once

#include "editor/shell/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
class KestrovanAudioProcessor;

// The centre piece: the applied gain, the vocal meter with the target and the hand-ride fader.
// For now an empty placeholder at its place in the layout. Message thread only.
class RiderDisplay : public juce::Component, public juce::SettableTooltipClient, public Animated
{
public:
    explicit RiderDisplay (KestrovanAudioProcessor& processor);

    void tick() override;

private:
    KestrovanAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RiderDisplay)
};
} // namespace kestrovan
