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

    juce::Path added, taken, vocal;
    added.startNewSubPath (plot.x, plot.centre);
    taken.startNewSubPath (plot.x, plot.centre);
    bool lineOpen = false;
    float stripStart = 0.0f; // x where the current run of voiced points began
    const float stripStep = std::max (plot.width / (float) (size - 1) + 0.5f, 1.0f);
    g.setColour (palette::colour (palette::accent).withAlpha ((juce::uint8) 0x99));

    for (int i = 0; i < size; ++i)
    {
        const auto& p = pointAtAge (size - 1 - i);
        const float x = plot.xForIndex (i);

        // A gain that is not a number is drawn as 0 dB: no area there, and no value in a path.
        const float gain = std::isfinite (p.gainDb) ? p.gainDb : 0.0f;
        added.lineTo (x, plot.yForGain (std::max (gain, 0.0f)));
        taken.lineTo (x, plot.yForGain (std::min (gain, 0.0f)));

        const float difference = p.targetDb - p.levelDb;
        const bool onLine = p.voiceActive && std::isfinite (difference) && std::isfinite (p.gainDb);

        if (onLine)
        {
            const juce::Point<float> at (x, plot.yForGain (difference));
            lineOpen ? vocal.lineTo (at) : vocal.startNewSubPath (at);
        }

        lineOpen = onLine;

        // One rectangle per run of voiced points, so overlapping steps do not darken the strip.
        const bool voicedBefore = i > 0 && pointAtAge (size - i).voiceActive;

        if (p.voiceActive && ! voicedBefore)
            stripStart = x;

        if (p.voiceActive && (i == size - 1 || ! pointAtAge (size - 2 - i).voiceActive))
            g.fillRect (stripStart, plot.stripY, x - stripStart + stripStep, plot.stripHeight);
    }

    for (auto* path : { &added, &taken })
    {
        path->lineTo (plot.x + plot.width, plot.centre);
        path->closeSubPath();
    }

    g.setColour (palette::positiveGreen.withAlpha ((juce::uint8) 0x8c));
    g.fillPath (added);
    g.setColour (palette::gainAmber.withAlpha ((juce::uint8) 0x8c));
    g.fillPath (taken);
    g.setColour (palette::colour (palette::text).withAlpha ((juce::uint8) 0xa6));
    g.strokePath (vocal, juce::PathStrokeType (1.0f));
}
} // namespace kestrovan
