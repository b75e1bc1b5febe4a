#pragma once

#include "editor/shell/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kestrovan
{
class PresetManager;

// The preset panel at the left of the main area: search, tabs and the categorised preset list.
// For now an empty placeholder at its place in the layout. Message thread only.
class PresetBrowser : public juce::Component, public Animated
{
public:
    explicit PresetBrowser (PresetManager& presetManager);

    void tick() override;

    std::function<void()> onSaveAs; // the "+ Save as..." button

private:
    PresetManager& presetManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
} // namespace kestrovan
