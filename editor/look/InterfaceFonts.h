#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kestrovan
{
// The interface font of every widget at `height` pixels. On Windows the system's Segoe UI (or
// Segoe UI Semibold) where it is installed; elsewhere, and without it, the compiled-in Open Sans
// Regular or Semibold, which also carries Cyrillic. Message thread (painting code).
juce::Font makeInterfaceFont (float height, bool semibold);

// The interface font lowered in steps of 0.5 from `height` until `text`, set in one line without
// its surrounding white space, is at most `maxWidth` wide, or the height is no longer above
// `minHeight` (so it may end up to 0.5 below it).
juce::Font makeFittedFont (const juce::String& text, float maxWidth, float height, bool semibold,
                           float minHeight);
} // namespace kestrovan
