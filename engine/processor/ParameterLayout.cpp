/*
 * Builds the parameter layout. Small helpers turn a kind of parameter (decibels, time, percent,
 * on/off, choice) into a range, a unit label and a value text, and createParameterLayout adds the
 * 25 parameters one by one. Float, bool and choice parameters are the Finite variants from
 * FiniteValueParameter.h, each with ParameterID version 1. The order of the add calls is the
 * host's parameter order and matches ParamIds::all.
 */
#include "engine/processor/ParameterLayout.h"

#include "engine/processor/FiniteValueParameter.h"
#include "engine/processor/ParameterIds.h"

namespace kestrovan
{
namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

void addFloat (Layout& layout, const char* id, const char* name, juce::NormalisableRange<float> range,
               float defaultValue, const char* label, int decimals)
{
    // The text is the value with a fixed count of decimals; the length limit the host passes is
    // ignored.
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withLabel (label)
                          .withStringFromValueFunction ([decimals] (float value, int)
                                                        { return juce::String (value, decimals); });

    layout.add (std::make_unique<FiniteFloatParameter> (juce::ParameterID { id, 1 }, name, range, defaultValue,
                                                        attributes));
}

void addDecibels (Layout& layout, const char* id, const char* name, float min, float max, float defaultValue)
{
    // Linear (skew 1) in steps of 0.01 dB; the text shows one decimal, so -21.04 reads as -21.0.
    addFloat (layout, id, name, { min, max, 0.01f, 1.0f }, defaultValue, "dB", 1);
}

// Continuous, with the centre value at the middle of the control.
juce::NormalisableRange<float> timeRange (float min, float max, float centre)
{
    // No interval, so time values are continuous.
    juce::NormalisableRange<float> range (min, max);
    // For timeRange (10, 3000, 300) the value 300 sits at normalised 0.5, giving the short times
    // more of the control's travel.
    range.setSkewForCentre (centre);
    return range;
}

void addTime (Layout& layout, const char* id, const char* name, juce::NormalisableRange<float> range,
              float defaultValue)
{
    // 0 decimals is the general number form, so a value with a fraction keeps it.
    addFloat (layout, id, name, range, defaultValue, "ms", 0);
}

void addPercent (Layout& layout, const char* id, const char* name, float defaultValue)
{
    // 0 to 100 in steps of 0.1, linear.
    addFloat (layout, id, name, { 0.0f, 100.0f, 0.1f, 1.0f }, defaultValue, "%", 0);
}

void addBool (Layout& layout, const char* id, const char* name)
{
    // Every on/off parameter starts off, including Bypass and Clip Guard.
    layout.add (std::make_unique<FiniteBoolParameter> (juce::ParameterID { id, 1 }, name, false));
}

void addChoice (Layout& layout, const char* id, const char* name, const juce::StringArray& choices,
                int defaultIndex)
{
    layout.add (std::make_unique<FiniteChoiceParameter> (juce::ParameterID { id, 1 }, name, choices, defaultIndex));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace ParamIds;
    Layout layout;

    // Shared by Release and Idle Return, which have the same 10 to 3000 ms range with 300 at the
    // centre.
    const auto releaseRange = timeRange (10.0f, 3000.0f, 300.0f);

    addDecibels (layout, target, "Target", -42.0f, 0.0f, -21.0f);
    addDecibels (layout, vocalSens, "Vocal Sensitivity", -70.0f, -20.0f, -50.0f);
    addTime (layout, holdTime, "Hold", timeRange (0.0f, 2000.0f, 300.0f), 250.0f);
    // Default index 3 is Adaptive.
    addChoice (layout, speedMode, "Speed", { "Fast", "Medium", "Slow", "Adaptive" }, 3);
    addTime (layout, attack, "Attack", timeRange (1.0f, 500.0f, 40.0f), 30.0f);
    addTime (layout, release, "Release", releaseRange, 250.0f);
    addPercent (layout, dynamics, "Dynamics", 30.0f);
    addDecibels (layout, rangeMin, "Range Min", -12.0f, 0.0f, -6.0f);
    addDecibels (layout, rangeMax, "Range Max", 0.0f, 12.0f, 6.0f);
    addDecibels (layout, idleGain, "Idle Gain", -12.0f, 12.0f, 0.0f);
    addTime (layout, idleTime, "Idle Return", releaseRange, 500.0f);
    addBool (layout, manualOn, "Manual Rider");
    addDecibels (layout, riderGain, "Rider Gain", -12.0f, 12.0f, 0.0f);
    // Defaults to index 0, Off.
    addChoice (layout, autoMode, "Automation", { "Off", "Write", "Read" }, 0);
    addBool (layout, musicOn, "Music Follow");
    addPercent (layout, musicSens, "Music Sensitivity", 50.0f);
    addDecibels (layout, musicRef, "Music Reference", -48.0f, 0.0f, -18.0f);
    addBool (layout, breathOn, "Breath Protection");
    addPercent (layout, breathSens, "Breath Sensitivity", 50.0f);
    addTime (layout, breathHold, "Breath Hold", timeRange (0.0f, 500.0f, 100.0f), 80.0f);
    addBool (layout, sibilanceOn, "Sibilance Protection");
    addPercent (layout, sibilanceSens, "Sibilance Sensitivity", 50.0f);
    // Output gain in dB from -24 to +12, 0 dB by default.
    addDecibels (layout, outputGain, "Output", -24.0f, 12.0f, 0.0f);
    addBool (layout, bypass, "Bypass");
    addBool (layout, guard, "Clip Guard");

    return layout;
}
} // namespace kestrovan
