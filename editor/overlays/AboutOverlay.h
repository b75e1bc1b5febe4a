#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrovan
{
// The product card over the whole canvas, hidden until show(). For now an empty placeholder with its
// place in the layout. Message thread only.
class AboutOverlay : public juce::Component
{
public:
    AboutOverlay();

    void show();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
} // namespace kestrovan
