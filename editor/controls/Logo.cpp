/*
 * Paints the header logo at any height. paint sets one horizontal gradient and fills with it both
 * the three-slot mark from drawMark and the wordmark path from makeWordmark. It then draws the
 * subtitle in dim text, left-aligned with the wordmark.
 */
#include "editor/controls/Logo.h"

#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"

namespace kestrovan
{
namespace
{
// All lengths are proportions of the logo's height.
constexpr float wordmarkLeft = 1.3f;
constexpr float letterSpacing = 0.075f;

void drawMark (juce::Graphics& g, float h)
{
    constexpr float capOffsets[] = { 0.20f, -0.18f, 0.06f }; // from the middle, per slot

    for (int i = 0; i < 3; ++i)
    {
        // Slot centres sit at 0.14h, 0.52h and 0.90h, and each slot is a bar 1.8 px wide at any
        // height. With h = 40 the first cap centres at (5.6, 28).
        const auto centreX = (0.14f + 0.38f * (float) i) * h;

        g.fillRoundedRectangle (centreX - 0.9f, 0.08f * h, 1.8f, 0.84f * h, 0.9f);

        const auto cap = juce::Rectangle<float> (0.26f * h, 0.15f * h)
                             .withCentre ({ centreX, (0.5f + capOffsets[i]) * h });
        g.fillRoundedRectangle (cap, 0.05f * h);
    }
}

// Each letter is set on its own and followed by a constant extra space, which a single line of
// text with kerning would not give exactly.
juce::Path makeWordmark (float h)
{
    const auto font = makeInterfaceFont (0.56f * h, true);
    const juce::String name ("KESTROVAN");
    juce::Path word;
    auto pen = wordmarkLeft * h;

    for (int i = 0; i < name.length(); ++i)
    {
        juce::GlyphArrangement letter;
        letter.addLineOfText (font, juce::String::charToString (name[i]), pen, 0.56f * h);
        letter.createPath (word);

        // The next letter starts at this glyph's right edge plus the spacing; a character with no
        // glyph advances only by the spacing.
        if (letter.getNumGlyphs() > 0)
            pen = letter.getGlyph (0).getRight();

        pen += letterSpacing * h;
    }

    return word;
}
} // namespace

Logo::Logo()
{
    setInterceptsMouseClicks (false, false);
    setTitle ("KESTROVAN");
}

void Logo::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    const auto w = (float) getWidth();

    // The gradient runs from x = 0 to 5.6h, with its middle colour 60% of the way along, and is
    // shared by the mark and the wordmark.
    juce::ColourGradient gradient (palette::colour (palette::accent), 0.0f, 0.0f,
                                   palette::colour (palette::accentMusic), 5.6f * h, 0.0f, false);
    gradient.addColour (0.6, palette::colour (palette::accentRider));
    g.setGradientFill (gradient);

    drawMark (g, h);
    g.fillPath (makeWordmark (h));

    g.setColour (palette::colour (palette::textDim));
    g.setFont (makeInterfaceFont (0.215f * h, true).withExtraKerningFactor (0.24f));
    g.drawText ("ADAPTIVE VOCAL LEVELING",
                juce::Rectangle<float> (wordmarkLeft * h, 0.64f * h, w - wordmarkLeft * h, 0.3f * h),
                juce::Justification::centredLeft, false);
}
} // namespace kestrovan
