#include "editor/displays/GainText.h"

#include "editor/look/Skins.h"

namespace kestrovan
{
namespace
{
// Rounding to tenths first keeps a value just below zero from reading "-0.0".
int toTenths (float db)
{
    return juce::roundToInt (db * 10.0f);
}

juce::String tenthsText (int tenths)
{
    return juce::String ((float) tenths * 0.1f, 1);
}
} // namespace

juce::String formatGain (float gainDb)
{
    const int tenths = toTenths (gainDb);
    return (tenths > 0 ? "+" : "") + tenthsText (tenths);
}

juce::String formatDecibels (float levelDb)
{
    return tenthsText (toTenths (levelDb));
}

juce::Colour gainColour (float gainDb)
{
    return gainDb >= 0.0f ? palette::positiveGreen : palette::gainAmber;
}
} // namespace kestrovan
