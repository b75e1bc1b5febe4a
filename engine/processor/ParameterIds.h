/*
 * String IDs of the 25 parameters, once as named constants and once as the array all, whose order
 * matches the order in which createParameterLayout adds them. Each constant becomes a ParameterID
 * with version number 1 in the layout.
 */
#pragma once

#include <array>
#include <string_view>

namespace kestrovan::ParamIds
{
// The same IDs name the parameters in the host, the state, presets and controls.
inline constexpr const char* target = "target";
inline constexpr const char* vocalSens = "vocalSens";
inline constexpr const char* holdTime = "holdTime";
inline constexpr const char* speedMode = "speedMode";
inline constexpr const char* attack = "attack";
inline constexpr const char* release = "release";
inline constexpr const char* dynamics = "dynamics";
inline constexpr const char* rangeMin = "rangeMin";
inline constexpr const char* rangeMax = "rangeMax";
inline constexpr const char* idleGain = "idleGain";
inline constexpr const char* idleTime = "idleTime";
inline constexpr const char* manualOn = "manualOn";
// The parameter the automation writer writes the applied rider gain into while automation is in
// Write mode.
inline constexpr const char* riderGain = "riderGain";
// A choice whose index is read as 0 Off, 1 Write, 2 Read.
inline constexpr const char* autoMode = "autoMode";
inline constexpr const char* musicOn = "musicOn";
inline constexpr const char* musicSens = "musicSens";
inline constexpr const char* musicRef = "musicRef";
inline constexpr const char* breathOn = "breathOn";
inline constexpr const char* breathSens = "breathSens";
inline constexpr const char* breathHold = "breathHold";
inline constexpr const char* sibilanceOn = "sibilanceOn";
inline constexpr const char* sibilanceSens = "sibilanceSens";
inline constexpr const char* outputGain = "outputGain";
inline constexpr const char* bypass = "bypass";
// Read on the audio thread as on when its raw value is at least 0.5, which turns on softClip for
// the output.
inline constexpr const char* guard = "guard";

// Layout order, which is also the host's parameter order.
inline constexpr std::array<const char*, 25> all {
    target, vocalSens, holdTime, speedMode, attack, release, dynamics, rangeMin, rangeMax,
    idleGain, idleTime, manualOn, riderGain, autoMode, musicOn, musicSens, musicRef, breathOn,
    breathSens, breathHold, sibilanceOn, sibilanceSens, outputGain, bypass, guard
};
} // namespace kestrovan::ParamIds
