/*
 * Lays tooltip text out in the interface font with left-justified word wrapping, and counts the
 * lines by collecting the distinct baselines of the glyphs.
 */
#include "editor/look/TooltipText.h"

#include "editor/look/InterfaceFonts.h"

#include <set>

namespace kestrovan
{
juce::GlyphArrangement TooltipText::layOut (const juce::String& text, float lineWidth)
{
    juce::GlyphArrangement lines;
    lines.addJustifiedText (makeInterfaceFont (fontHeight, false), text, 0.0f, 0.0f, lineWidth,
                            juce::Justification::left);
    return lines;
}

int TooltipText::countLines (juce::GlyphArrangement& lines)
{
    std::set<float> baselines;

    for (int i = 0; i < lines.getNumGlyphs(); ++i)
        baselines.insert (lines.getGlyph (i).getBaselineY());

    // Empty text has no glyphs but still counts as one line.
    return juce::jmax (1, (int) baselines.size());
}
} // namespace kestrovan
