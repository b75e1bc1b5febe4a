#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// A small lamp with a caption at its right that shows a signal level between 0 and 1. Its owner
// feeds the level on every editor tick; the tooltip is the owner's to set. Message thread only.
class ActivityLed : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    // `label` is drawn as given (not translated); `colour` is the lamp's colour for its life.
    ActivityLed (const juce::String& label, juce::Colour colour);

    // Repaints only when the level moves by more than 0.01, so a steady signal costs nothing.
    void setLevel (float newLevel);

    void paint (juce::Graphics&) override;

private:
    juce::String label;
    juce::Colour colour;
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivityLed)
};
} // namespace kestrovan
