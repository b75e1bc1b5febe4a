// The rows of the preset browser: painting, hover and clicks.
#include "editor/bars/PresetBrowser.h"

#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/presets/PresetManager.h"

namespace kestrovan
{
namespace
{
// Each band is drawn one pixel below its row's top edge.
constexpr float bandHeight = 28.0f;
constexpr float bandRadius = 9.0f;

// A heart about 13 wide and 12 tall, with its top-left near (left, top). Two mirrored cubics meet
// at the notch (left + 6.5, top + 3.38) and the point (left + 6.5, top + 12.35). Their control
// points reach a few pixels past that box.
juce::Path makeHeart (float left, float top)
{
    juce::Path heart;
    heart.startNewSubPath (left + 6.5f, top + 12.35f);
    heart.cubicTo (left - 3.25f, top + 5.46f, left + 1.3f, top - 1.3f, left + 6.5f, top + 3.38f);
    heart.cubicTo (left + 11.7f, top - 1.3f, left + 16.25f, top + 5.46f, left + 6.5f, top + 12.35f);
    heart.closeSubPath();
    return heart;
}

// An open three-point stroke about 7 wide around (cx, cy). It points down for an expanded header
// and right for a collapsed one.
juce::Path makeChevron (float cx, float cy, bool pointingDown)
{
    juce::Path chevron;

    if (pointingDown)
    {
        chevron.startNewSubPath (cx - 3.5f, cy - 1.5f);
        chevron.lineTo (cx, cy + 2.0f);
        chevron.lineTo (cx + 3.5f, cy - 1.5f);
    }
    else
    {
        chevron.startNewSubPath (cx - 1.5f, cy - 3.5f);
        chevron.lineTo (cx + 2.0f, cy);
        chevron.lineTo (cx - 1.5f, cy + 3.5f);
    }

    return chevron;
}
} // namespace

PresetBrowser::List::List (PresetBrowser& o) : owner (o)
{
    setTitle ("Presets");
}

// The current preset's band outranks the hover band, so hovering the current row leaves its
// gradient unchanged.
void PresetBrowser::List::paint (juce::Graphics& g)
{
    const auto& rows = owner.rows;
    const auto current = owner.presetManager.getCurrentIndex();
    const auto width = (float) getWidth();

    // Only the rows inside the viewport's clip: a flat list may hold a thousand presets.
    const auto clip = g.getClipBounds();
    const auto first = juce::jmax (0, clip.getY() / rowHeight);
    // The +1 takes in the row cut by the clip's bottom. With a row height of 30 and a clip from 95
    // to 190, rows 3 to 6 are painted, capped at the row count.
    const auto end = juce::jmin ((int) rows.size(), clip.getBottom() / rowHeight + 1);

    for (int j = first; j < end; ++j)
    {
        const auto& row = rows[(size_t) j];
        const auto y = (float) (rowHeight * j + 1);
        const juce::Rectangle<float> band (0.0f, y, width, bandHeight);
        // The index test keeps header rows from matching when no preset is current and the index
        // is -1.
        const auto isCurrent = row.presetIndex >= 0 && row.presetIndex == current;

        if (isCurrent)
        {
            g.setGradientFill (juce::ColourGradient (palette::colour (palette::accentRider).withAlpha ((juce::uint8) 102), 0.0f, y,
                                                     palette::colour (palette::accentMusic).withAlpha ((juce::uint8) 56), width, y,
                                                     false));
            g.fillRoundedRectangle (band, bandRadius);
        }
        else if (j == hoverRow)
        {
            g.setColour (palette::colour (palette::accent).withAlpha ((juce::uint8) 26));
            g.fillRoundedRectangle (band, bandRadius);
        }

        // A negative presetIndex marks a group header. Any other value indexes owner.entries.
        if (row.presetIndex < 0)
            paintHeader (g, row, y, width);
        else
            paintPreset (g, row, y, width, isCurrent, j == hoverRow);
    }
}

void PresetBrowser::List::paintHeader (juce::Graphics& g, const Row& row, float y, float width)
{
    g.setColour (palette::colour (palette::accent));
    g.fillEllipse (9.0f, y + 10.0f, 8.0f, 8.0f);

    g.setColour (palette::colour (palette::text));
    g.setFont (makeInterfaceFont (13.5f, false));
    // Both jmax calls keep the width at zero or above in a narrow list. The label ends with an
    // ellipsis, leaving room for the count and the chevron.
    g.drawText (tr (row.label), juce::Rectangle<float> (26.0f, y, juce::jmax (0.0f, juce::jmax (0.0f, width - 26.0f) - 38.0f), bandHeight),
                juce::Justification::centredLeft, true);

    g.setColour (palette::colour (palette::textDim));
    g.setFont (makeInterfaceFont (11.0f, false));
    g.drawText (juce::String (row.count), juce::Rectangle<float> (0.0f, y, juce::jmax (0.0f, width - 22.0f), bandHeight),
                juce::Justification::centredRight, false);

    // The chevron keeps the dim colour set for the count.
    g.strokePath (makeChevron (width - 12.0f, y + 14.0f, row.expanded),
                  juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PresetBrowser::List::paintPreset (juce::Graphics& g, const Row& row, float y, float width, bool current, bool hovered)
{
    // The name is drawn untranslated, and favourites are looked up by it.
    const auto& name = owner.entries[(size_t) row.presetIndex].name;

    g.setColour (palette::colour (current ? palette::text : palette::textDim));
    g.setFont (makeInterfaceFont (13.0f, false));
    g.drawText (name, juce::Rectangle<float> (14.0f, y, juce::jmax (0.0f, juce::jmax (0.0f, width - 14.0f) - 30.0f), bandHeight),
                juce::Justification::centredLeft, true);

    const auto heart = makeHeart (width - 21.5f, y + 7.5f);

    // A favourite's heart is always filled. For other presets an outline shows only on the current
    // or hovered row.
    if (owner.shownFavourites.contains (name))
    {
        g.setColour (palette::colour (palette::accentMusic));
        g.fillPath (heart);
    }
    else if (current || hovered)
    {
        g.setColour (palette::colour (palette::textDim));
        g.strokePath (heart, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void PresetBrowser::List::mouseMove (const juce::MouseEvent& e)
{
    // A negative y gives -1, which matches no row. A y past the last row gives an index that paint
    // never reaches, so no band lights.
    const auto row = e.y >= 0 ? e.y / rowHeight : -1;

    // The list repaints only when the hovered row changes, not on every move.
    if (row != hoverRow)
    {
        hoverRow = row;
        repaint();
    }
}

void PresetBrowser::List::mouseExit (const juce::MouseEvent&)
{
    hoverRow = -1;
    repaint();
}

void PresetBrowser::List::mouseUp (const juce::MouseEvent& e)
{
    const auto row = e.y >= 0 ? e.y / rowHeight : -1;

    // A press that became a drag (or a scroll) is not a click.
    if (row < 0 || row >= (int) owner.rows.size() || e.mouseWasDraggedSinceMouseDown() || e.mods.isPopupMenu())
        return;

    // The flag tells clickRow whether the release fell within the last heartColumn pixels at the
    // right edge, where the heart is drawn.
    owner.clickRow (row, e.x >= getWidth() - heartColumn);
}
} // namespace kestrovan
