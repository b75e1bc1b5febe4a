#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kestrovan
{
// The four skins, in the order of the Skin menu and of the stored "skin" value.
constexpr int numSkins = 4;

// Columns of the skin table. 0..22 are copied into the live palette; the glow colours stay in
// the table and are read from it for the current skin.
namespace palette
{
enum Index
{
    background = 0,
    background2,
    glassTint,
    surface,
    well,
    outline,
    popupOutline,
    edgeHighlight,
    sheen,
    shadow,
    text,
    textDim,
    inactive,
    accent,
    accentRider,
    accentMusic,
    accentProtection,
    knobLight,
    knobDark,
    spare1,
    spare2,
    spare3,
    spare4,
    numColours, // the live palette's size

    glow1 = numColours,
    glow2,
    glow3,
    numSkinColumns
};

// Live colour `index` (0..22) of the current skin; read by every widget when it paints.
juce::Colour colour (int index);

// The highlighted row of popup menus and the text selection: accent rider 35 % of the way
// towards accent.
juce::Colour selection();

// The same in every skin.
inline const juce::Colour positiveGreen { 0xff4fd08a }; // gain added
inline const juce::Colour gainAmber { 0xffffb347 };     // gain taken away
inline const juce::Colour warningAmber { 0xffffb347 };  // warnings, upper meter gradient
inline const juce::Colour alertRed { 0xffff3b4e };      // clip, recording, bypass
inline const juce::Colour white { 0xffffffff };         // glints, the knob of a switch that is on
} // namespace palette

// Skin names as the Skin menu shows them.
const juce::String& getSkinName (int skin);

// A column of the compiled-in table, for any skin; skin and column are clamped.
juce::Colour getSkinColour (int skin, int column);

// Makes skin `skin` (0..3) the live palette. Every call moves the skin generation, also when the
// skin stays the same, so that editors already open rebuild once when another one opens.
// Message thread only.
void applySkin (int skin);
int getSkinIndex();
int getSkinGeneration();
} // namespace kestrovan
