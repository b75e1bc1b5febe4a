#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kestrovan
{
// Every rectangle of the editor's main screen, in units of the fixed 1440 x 900 design canvas
// that the editor scales as a whole. Two facts decide the geometry: whether the editor runs in
// the standalone application (a source bar along the bottom, shorter upper sections) and whether
// the preset panel is shown (the main area's left edge).
struct CanvasLayout
{
    static constexpr int width = 1440;
    static constexpr int height = 900;

    static CanvasLayout compute (bool standalone, bool presetPanelShown);

    // The glass panels behind the sections, in painting order.
    std::vector<juce::Rectangle<int>> panels() const;

    bool standalone = false;
    bool presetPanelShown = true;

    // Panels and titled sections.
    juce::Rectangle<int> header, target, rider, motion, rackArea, history, output, presetArea, sourceArea;

    // Widgets.
    juce::Rectangle<int> headerBar, presetBrowser, riderDisplay, riderReadout, activityDisplay, sourceBar,
        moduleRack, gainHistoryDisplay, outputMeter, inputMeter;

    // Controls placed one by one, and the rows that share their area among several.
    juce::Rectangle<int> speedMode, riderGain, manualOn, autoMode, guard, outputGain;
    juce::Rectangle<int> targetRow1, targetRow2, motionRow1;

    static constexpr int mainKnobSize = 62; // the seven main knobs; others keep the control's own
    static constexpr int rackHeight = 160;
};

// The contents of a module card, in the card's own pixels (it is drawn inside the scaled canvas).
struct CardLayout
{
    static constexpr int headerHeight = 34; // the title strip; below it the controls
    static constexpr int insetX = 12;

    // The card's title line: (8, -3, W - 42, 34).
    static juce::Rectangle<int> titleSection (int cardWidth);

    // Height of the header strip, of the controls and the inner width of a W x H card.
    static int strip (int cardHeight) { return std::min (cardHeight, headerHeight); }
    static int controlHeight (int cardHeight) { return std::max (0, cardHeight - strip (cardHeight) - 8); }
    static int innerWidth (int cardWidth) { return std::max (0, cardWidth - 24); }
    static juce::Rectangle<int> controlArea (int cardWidth, int cardHeight);
};
} // namespace kestrovan
