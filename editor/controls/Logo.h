#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// The product mark at the left of the header bar: three fader slots, the spaced wordmark and the
// subtitle. Everything is proportional to the height. Clicks fall through to what lies below.
// Message thread only.
class Logo : public juce::Component
{
public:
    Logo();

    void paint (juce::Graphics&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Logo)
};
} // namespace kestrovan
