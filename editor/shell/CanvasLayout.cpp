/*
 * Computes every main-screen rectangle from two flags. compute picks the heights for plug-in or
 * standalone, sets the main area's left edge from the preset panel flag, and splits the remaining
 * width into side columns around the fixed Rider column. Widgets are placed at fixed offsets
 * inside their sections. panels adds the preset and source panels only when they appear.
 */
#include "editor/shell/CanvasLayout.h"

#include <algorithm>

namespace kestrovan
{
namespace
{
using R = juce::Rectangle<int>;

// The quantities that differ between the plug-in and the standalone application.
struct Heights
{
    int bottomRowTop;  // d
    int presetPanel;   // P
    int rackAreaTop;   // r
    int upperSections; // h
};

// Each standalone height is 58 units less than the plug-in's, which frees the bottom strip for the
// source bar at 840.
constexpr Heights pluginHeights { 750, 644, 560, 454 };
constexpr Heights standaloneHeights { 692, 586, 502, 396 };

constexpr int mainLeftWithPanel = 266;
constexpr int mainLeftWithoutPanel = 24;
constexpr int mainRight = 1416;
constexpr int riderWidth = 462; // the Rider section with its gaps on both sides
constexpr int upperTop = 92;
} // namespace

CanvasLayout CanvasLayout::compute (bool standalone, bool presetPanelShown)
{
    const auto& hs = standalone ? standaloneHeights : pluginHeights;
    const int d = hs.bottomRowTop, P = hs.presetPanel, r = hs.rackAreaTop, h = hs.upperSections;

    const int e = presetPanelShown ? mainLeftWithPanel : mainLeftWithoutPanel;
    const int f = mainRight - e;
    // g is the width of each side column: with the panel shown, f = 1416 - 266 = 1150 and g =
    // (1150 - 462) / 2 = 344, so w2 = 312.
    const int g = (f - riderWidth) / 2;
    const int w2 = std::max (0, g - 32);
    // Both rows share h - 132, and k2 takes any odd unit; for the plug-in's h of 454 each row is
    // 161.
    const int k1 = (h - 132) / 2;
    const int k2 = h - 132 - k1;
    // With f even, as both edges make it, m + g lands exactly on mainRight: 266 + 344 + 462 + 344
    // = 1416.
    const int m = e + g + riderWidth;

    CanvasLayout l;
    l.standalone = standalone;
    l.presetPanelShown = presetPanelShown;

    l.header = { 24, 16, 1392, 60 };
    l.target = { e, upperTop, g, h };
    // 430 plus 16 on each side gives the 462 units of riderWidth.
    l.rider = { e + g + 16, upperTop, 430, h };
    l.motion = { m, upperTop, g, h };
    l.rackArea = { e, r, f, 176 };
    l.history = { 24, d, 1128, 134 };
    l.output = { 1166, d, 250, 134 };
    l.presetArea = { 24, upperTop, 224, P };
    l.sourceArea = { 24, 840, 1392, 44 };

    l.headerBar = l.header;
    l.presetBrowser = { 37, 106, 198, P - 28 };
    l.riderDisplay = { e + g + 30, 124, 402, h - 40 };
    l.riderReadout = { e + 16, 130, w2, 76 };
    l.targetRow1 = { e + 16, 214, w2, k1 };
    l.targetRow2 = { e + 16, 214 + k1, w2, k2 };
    // The menu's right edge sits 16 units in from Motion's right edge (m + g - 136 + 120).
    l.speedMode = { m + g - 136, 100, 120, 26 };
    l.activityDisplay = { m + 16, 130, w2, 76 };
    l.motionRow1 = { m + 16, 214, w2, k1 };
    l.riderGain = { m + 18, 214 + k1, std::max (0, w2 / 2 - 4), k2 };

    // The switch and the automation menu form one 112 x 76 block centred in the right half of
    // the second Motion row.
    const int blockX = m + 16 + w2 / 2 + ((w2 - w2 / 2) - 112) / 2;
    // The 76-unit block is centred in the second row: with k2 = 161 it starts (161 - 76) / 2 = 42
    // units down.
    const int blockY = 214 + k1 + (k2 - 76) / 2;
    // (112 - 84) / 2 = 14 centres the switch above the menu, and 34 leaves a 6-unit gap below its
    // 28-unit height.
    l.manualOn = { blockX + 14, blockY, 84, 28 };
    l.autoMode = { blockX, blockY + 34, 112, 42 };

    l.sourceBar = l.sourceArea;
    // The rack sits 8 units inside rackArea on each side; 160 plus 8 above and below fills its 176
    // units.
    l.moduleRack = { e + 8, r + 8, std::max (0, f - 16), rackHeight };
    l.gainHistoryDisplay = { 38, d + 34, 1100, 88 };
    l.outputMeter = { 1344, d + 10, 58, 114 };
    l.inputMeter = { 1306, d + 10, 36, 114 };
    l.guard = { 1232, d + 62, 64, 26 };
    l.outputGain = { 1180, d + 30, 52, 94 };
    return l;
}

std::vector<juce::Rectangle<int>> CanvasLayout::panels() const
{
    // Always-present panels come first, in this order.
    std::vector<R> list { header, target, rider, motion, rackArea, history, output };

    if (presetPanelShown)
        list.push_back (presetArea);

    if (standalone)
        list.push_back (sourceArea);

    return list;
}

juce::Rectangle<int> CardLayout::titleSection (int cardWidth)
{
    // The title line starts 3 units above the card's top and leaves 42 units on its right.
    return { 8, -3, cardWidth - 42, headerHeight };
}

juce::Rectangle<int> CardLayout::controlArea (int cardWidth, int cardHeight)
{
    return { insetX, strip (cardHeight), innerWidth (cardWidth), controlHeight (cardHeight) };
}
} // namespace kestrovan
