#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kestrovan
{
// Tooltip text in lines that break between words, so that a long tooltip shows every word
// instead of being squeezed into two lines.
struct TooltipText
{
    static constexpr float fontHeight = 12.5f;
    static constexpr int maxWidth = 360;  // pixels, frame included
    static constexpr int maxLines = 4;
    static constexpr int lineHeight = 16; // pixels of tooltip height per line
    static constexpr int padding = 10;    // pixels of tooltip height beyond the lines

    // The text's glyphs broken into lines no wider than `lineWidth`, first baseline at 0.
    static juce::GlyphArrangement layOut (const juce::String& text, float lineWidth);

    // The number of lines in a layout from layOut.
    static int countLines (juce::GlyphArrangement& lines); // not const: the framework's glyph access is not
};
} // namespace kestrovan
