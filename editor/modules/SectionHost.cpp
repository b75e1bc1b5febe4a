/*
 * Paints the title line of each section in list order, and carries live values over when the owner
 * replaces the list for a new layout. Each title is preceded by the accent dot or shifted by
 * titleIndent. The value then goes either centred into its own valueBounds, or onto the same line
 * just after the measured end of the title.
 */
#include "editor/modules/SectionHost.h"

#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "editor/text/UpperCase.h"

namespace kestrovan
{
namespace
{
// Pixels, relative to a section's top-left corner.
constexpr float textInsetX = 16.0f;
constexpr float textInsetY = 12.0f;
constexpr float lineHeight = 17.0f;
constexpr float dotSize = 7.0f;
constexpr float dotOffsetY = 5.0f;
constexpr float dotAdvance = 14.0f;
constexpr float titleToValueGap = 12.0f;
constexpr float valueRightMargin = 8.0f;
} // namespace

const juce::String& SectionHost::keyOf (const Section& section)
{
    return section.valueKey.isNotEmpty() ? section.valueKey : section.title;
}

void SectionHost::replaceSections (std::vector<Section> newSections)
{
    for (auto& fresh : newSections)
    {
        for (const auto& old : sections)
        {
            // The first old section with a matching key supplies the value. A new section with no
            // match keeps the value it was built with, and two new sections sharing a key both
            // take the same old value.
            if (keyOf (old) == keyOf (fresh))
            {
                fresh.value = old.value;
                fresh.valueColour = old.valueColour;
                break;
            }
        }
    }

    sections = std::move (newSections);
}

void SectionHost::paint (juce::Graphics& g)
{
    for (const auto& section : sections)
    {
        const auto& b = section.bounds;
        auto x = (float) b.getX() + textInsetX;
        const auto y = (float) b.getY() + textInsetY;

        if (section.title.isNotEmpty())
        {
            if (section.titleIndent > 0)
            {
                x += (float) section.titleIndent;
            }
            else
            {
                g.setColour (section.accent);
                g.fillEllipse (x, y + dotOffsetY, dotSize, dotSize);
                x += dotAdvance;
            }

            // The translation files hold the upper-case titles.
            const auto font = makeInterfaceFont (12.0f, true).withExtraKerningFactor (0.14f);
            const auto text = tr (upperCaseText (section.title));
            g.setFont (font);
            g.setColour (palette::colour (palette::text));
            g.drawText (text, juce::Rectangle<float> (x, y, (float) b.getWidth(), lineHeight),
                        juce::Justification::centredLeft, false);

            // The translated text is measured in the same font, so the value starts 12 px after
            // where the title really ends, in any language.
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, text, 0.0f, 0.0f);
            x += glyphs.getBoundingBox (0, -1, true).getWidth() + titleToValueGap;
        }

        if (section.value.isEmpty())
            continue;

        g.setFont (makeInterfaceFont (11.0f, true));
        g.setColour (section.valueColour);

        // valueBounds counts as set only when it is at least 1 px in both directions. Otherwise
        // the value goes inline, from after the title to 8 px short of the section's right edge:
        // for a section at x 0 and 300 px wide whose title ends at 120, the value gets 120 to 292.
        if (section.valueBounds.getWidth() >= 1 && section.valueBounds.getHeight() >= 1)
            g.drawText (section.value, section.valueBounds, juce::Justification::centred, true);
        else
            g.drawText (section.value,
                        juce::Rectangle<float> (x, y, (float) (b.getX() + b.getWidth()) - x - valueRightMargin, lineHeight),
                        juce::Justification::centredLeft, true);
    }
}
} // namespace kestrovan
