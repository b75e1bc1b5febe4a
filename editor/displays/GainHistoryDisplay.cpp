#include "editor/displays/GainHistoryDisplay.h"

#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"

#include <cmath>

namespace kestrovan
{
namespace
{
constexpr float margin = 6.0f; // above and below the plot and strip
constexpr float stripHeight = 4.0f, stripGap = 3.0f;

bool differs (float a, float b)
{
    return ! (a == b); // NaN differs from everything
}
} // namespace

GainHistoryDisplay::GainHistoryDisplay (GainHistoryQueue& q) : queue (q)
{
    setTooltip (tr ("The last 20 seconds. The middle line is the target. Green is gain added, amber is gain taken "
                    "away, the thin line is the vocal before the rider and the strip along the bottom shows when a "
                    "vocal was heard."));

    if (queue.getNumReady() >= GainHistoryQueue::capacity - 1)
    {
        GainHistoryPoint stale;

        while (queue.pop (stale))
        {
        }
    }
}

const GainHistoryPoint& GainHistoryDisplay::pointAtAge (int age) const noexcept
{
    return points[(size_t) (((newestIndex - age) % size + size) % size)];
}

void GainHistoryDisplay::tick()
{
    bool changed = false;
    GainHistoryPoint point;

    while (queue.pop (point))
    {
        const auto& newest = points[(size_t) newestIndex];
        changed = changed || point.voiceActive != newest.voiceActive || differs (point.gainDb, newest.gainDb)
               || newest.voiceActive;
        newestIndex = (newestIndex + 1) % size;
        points[(size_t) newestIndex] = point;
        ++pointsSinceRepaint;
    }

    // A flat, quiet history scrolls by one pixel every `pointsPerPixel` points; with nothing new
    // there is nothing to draw.
    const int pointsPerPixel = std::max (1, size / std::max (1, getWidth()));

    if (! changed && pointsSinceRepaint < pointsPerPixel)
        return;

    pointsSinceRepaint = 0;
    repaint();
}

GainHistoryDisplay::Plot GainHistoryDisplay::getPlot() const noexcept
{
    const float w = (float) getWidth(), h = (float) getHeight();
    Plot plot {};
    plot.labelWidth = std::min (w, 28.0f);
    plot.x = plot.labelWidth + 2.0f;
    plot.width = std::max (w - plot.labelWidth - 4.0f, 0.0f);

    const float inner = std::max (h - 2.0f * margin, 0.0f);
    plot.stripHeight = std::min (inner, stripHeight);
    plot.stripY = margin + inner - plot.stripHeight;
    const float plotHeight = inner - plot.stripHeight - std::min (inner - plot.stripHeight, stripGap);
    plot.centre = margin + plotHeight / 2.0f;
    plot.pxPerDb = plotHeight / 2.0f / spanDb;
    return plot;
}

void GainHistoryDisplay::paintGrid (juce::Graphics& g, const Plot& plot) const
{
    const auto inactive = palette::colour (palette::inactive);
    g.setFont (makeInterfaceFont (10.0f, false));

    for (const int m : { 12, 6, 0, -6, -12 })
    {
        const float y = plot.yForGain ((float) m);
        g.setColour (inactive.withAlpha ((juce::uint8) (m == 0 ? 230 : 71)));
        g.fillRect (plot.x, y - 0.5f, plot.width, 1.0f);
        g.setColour (inactive);
        g.drawText ((m > 0 ? "+" : "") + juce::String (m), juce::Rectangle<float> (0.0f, y - 6.0f, plot.labelWidth, 12.0f),
                    juce::Justification::centredRight, false);
    }
}

void GainHistoryDisplay::paint (juce::Graphics& g)
{
    const auto plot = getPlot();
    g.setColour (palette::colour (palette::well));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
    paintGrid (g, plot);
    paintStrip (g, plot);
    paintGainAreas (g, plot);
    paintVocalLine (g, plot);
}

float GainHistoryDisplay::shownGain (int index) const noexcept
{
    // A gain that is not a number is drawn as 0 dB: no area there, and no such value in a path.
    const float gain = pointAtAge (size - 1 - index).gainDb;
    return std::isfinite (gain) ? gain : 0.0f;
}

void GainHistoryDisplay::paintStrip (juce::Graphics& g, const Plot& plot) const
{
    // One rectangle per run of voiced points, so that neighbouring steps do not overlap and
    // darken the strip.
    const float step = std::max (plot.width / (float) (size - 1) + 0.5f, 1.0f);
    g.setColour (palette::colour (palette::accent).withAlpha ((juce::uint8) 0x99));
    int runStart = -1;

    for (int i = 0; i < size; ++i)
    {
        const bool voiced = pointAtAge (size - 1 - i).voiceActive;

        if (voiced && runStart < 0)
            runStart = i;

        if (runStart >= 0 && (! voiced || i == size - 1))
        {
            const int runEnd = voiced ? i : i - 1;
            const float x = plot.xForIndex (runStart);
            g.fillRect (x, plot.stripY, plot.xForIndex (runEnd) - x + step, plot.stripHeight);
            runStart = -1;
        }
    }
}

void GainHistoryDisplay::paintGainAreas (juce::Graphics& g, const Plot& plot) const
{
    // The areas are filled in pieces: one outline of a thousand points that crosses each row many
    // times makes the renderer build and copy tables of megabytes. Neighbouring pieces overlap by
    // a point on each side and are drawn opaque into one layer, which is then laid over the well
    // at the areas' alpha, so no seam shows where they meet.
    g.beginTransparencyLayer (0x8c / 255.0f);

    for (int start = 0; start < size - 1; start += pointsPerPiece)
    {
        const int from = std::max (start - 1, 0), to = std::min (start + pointsPerPiece + 1, size - 1);
        juce::Path added, taken;
        added.startNewSubPath (plot.xForIndex (from), plot.centre);
        taken.startNewSubPath (plot.xForIndex (from), plot.centre);

        for (int i = from; i <= to; ++i)
        {
            const float x = plot.xForIndex (i), gain = shownGain (i);
            added.lineTo (x, plot.yForGain (std::max (gain, 0.0f)));
            taken.lineTo (x, plot.yForGain (std::min (gain, 0.0f)));
        }

        for (auto* area : { &added, &taken })
        {
            area->lineTo (plot.xForIndex (to), plot.centre);
            area->closeSubPath();
        }

        g.setColour (palette::positiveGreen);
        g.fillPath (added);
        g.setColour (palette::gainAmber);
        g.fillPath (taken);
    }

    g.endTransparencyLayer();
}

void GainHistoryDisplay::paintVocalLine (juce::Graphics& g, const Plot& plot) const
{
    // Target minus level on the gain scale: a vocal 6 dB under the target is drawn where 6 dB of
    // added gain would meet it. Broken where no vocal was heard or a value is not a number;
    // stroked in pieces for the same reason as the areas are filled in pieces.
    g.setColour (palette::colour (palette::text).withAlpha ((juce::uint8) 0xa6));
    juce::Path line;
    bool open = false;
    juce::Point<float> last;

    for (int i = 0; i < size; ++i)
    {
        if (i % pointsPerPiece == 0 && ! line.isEmpty())
        {
            g.strokePath (line, juce::PathStrokeType (1.0f));
            line.clear();

            if (open)
                line.startNewSubPath (last);
        }

        const auto& p = pointAtAge (size - 1 - i);
        const float difference = p.targetDb - p.levelDb;
        const bool onLine = p.voiceActive && std::isfinite (difference) && std::isfinite (p.gainDb);

        if (onLine)
        {
            const juce::Point<float> at (plot.xForIndex (i), plot.yForGain (difference));
            open ? line.lineTo (at) : line.startNewSubPath (at);
            last = at;
        }

        open = onLine;
    }

    g.strokePath (line, juce::PathStrokeType (1.0f));
}
} // namespace kestrovan
