#pragma once

#include "editor/shell/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kestrovan
{
class KestrovanAudioProcessor;

// The strip across the top of the editor: preset navigation, A/B compare, history, activity
// LEDs, settings, user guide and bypass. For now an empty placeholder at its place in the
// layout; the callbacks are wired by the editor already. Message thread only.
class HeaderBar : public juce::Component, public Animated
{
public:
    explicit HeaderBar (KestrovanAudioProcessor& processor);

    // Opens the "Save Preset" dialog; the preset browser's save request comes here too.
    void savePreset();

    void tick() override;

    std::function<void (juce::Component*)> onShowSettings; // given the settings button
    std::function<void()> onTogglePresetPanel;
    std::function<void()> onShowUserGuide;

private:
    KestrovanAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
} // namespace kestrovan
