#pragma once

#include "editor/shell/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
class KestrovanAudioProcessor;
class OfflineRenderer;
class ScopeHistory;

// The standalone application's strip for the live input and the audio file. It exists in the
// plug-in too, where the processor has no file player: there it stays empty and lets every click
// through. For now a placeholder at its place in the layout. Message thread only.
class SourceBar : public juce::Component, public Animated
{
public:
    SourceBar (KestrovanAudioProcessor& processor, const ScopeHistory& scopeHistory, OfflineRenderer& renderer);

    // True in the standalone application, where the processor has a file player.
    bool hasPlayer() const;

    void tick() override;

private:
    KestrovanAudioProcessor& processor;
    const ScopeHistory& scopeHistory;
    OfflineRenderer& renderer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceBar)
};
} // namespace kestrovan
