#pragma once

#include "editor/displays/Animated.h"
#include "engine/rider/GainHistoryQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace kestrovan
{
// The last 20 seconds as a scrolling graph: the gain added (green, above the middle line) and
// taken away (amber, below it), a thin line of the vocal level relative to the target, and a
// strip along the bottom where a vocal was heard. Keeps its own ring of the newest points, filled
// on every tick from the rider's history queue. Message thread only; the queue's only reader.
class GainHistoryDisplay : public juce::Component, public juce::SettableTooltipClient, public Animated
{
public:
    static constexpr int size = 1000; // points shown, one every 20 hops: about 20 seconds
    static constexpr float spanDb = 12.0f;

    // The plot's geometry for the component's size, in pixels.
    struct Plot
    {
        float labelWidth, x, width;  // the label column, then the plot
        float centre, pxPerDb;       // the 0 dB line (the target) and the scale
        float stripY, stripHeight;   // the vocal strip along the bottom
        float yForGain (float db) const noexcept { return centre - juce::jlimit (-spanDb, spanDb, db) * pxPerDb; }
        float xForIndex (int i) const noexcept { return x + (float) i * width / (float) (size - 1); }
    };

    // Points the queue still holds from before this display existed are shown when they are the
    // newest the rider made; a full queue has dropped the newest and holds stale ones, which are
    // thrown away.
    explicit GainHistoryDisplay (GainHistoryQueue& queue);

    void paint (juce::Graphics&) override;
    void tick() override;

    Plot getPlot() const noexcept;
    // Age 0 is the newest point.
    const GainHistoryPoint& pointAtAge (int age) const noexcept;

private:
    static constexpr int pointsPerPiece = 64; // of the areas and the vocal line, drawn piece by piece

    float shownGain (int index) const noexcept; // index 0 is the oldest point
    void paintGrid (juce::Graphics&, const Plot&) const;
    void paintStrip (juce::Graphics&, const Plot&) const;
    void paintGainAreas (juce::Graphics&, const Plot&) const;
    void paintVocalLine (juce::Graphics&, const Plot&) const;

    GainHistoryQueue& queue;
    std::array<GainHistoryPoint, size> points {};
    int newestIndex = 0;
    int pointsSinceRepaint = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainHistoryDisplay)
};
} // namespace kestrovan
