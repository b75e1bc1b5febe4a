#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace kestrovan
{
// The colours the editor's background is painted in, copied from the live palette and the skin
// table. The palette and the skin index are read without locks on the message thread, so they
// are copied there, once per rendering, and the copy goes to whichever thread renders.
struct BackgroundColours
{
    juce::Colour background;    // palette colour 0, the gradient's top-left end
    juce::Colour background2;   // palette colour 1, its bottom-right end
    juce::Colour glassTint;     // palette colour 2
    juce::Colour edgeHighlight; // palette colour 7
    juce::Colour sheen;         // palette colour 8
    juce::Colour shadow;        // palette colour 9
    std::array<juce::Colour, 3> glow; // skin columns glow 1, 2 and 3 (23, 24, 25)

    // The colours of the current skin. Message thread only.
    static BackgroundColours ofCurrentSkin();
};
} // namespace kestrovan
