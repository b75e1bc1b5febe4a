#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// The user guide over the whole canvas, hidden until show(). For now an empty placeholder with its
// place in the layout. Message thread only.
class HelpOverlay : public juce::Component
{
public:
    HelpOverlay();

    void show();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpOverlay)
};
} // namespace kestrovan
