#pragma once

#include "engine/presets/Preset.h"

#include <vector>

namespace kestrovan
{
// One preset of the compiled-in table; the values a factory preset sets besides its category's.
struct FactoryPreset
{
    const char* name;
    float target;   // dB
    float attack;   // ms
    float release;  // ms
    float dynamics; // percent, 0 to 100
    float holdTime; // ms
    float rangeMin; // dB
    float rangeMax; // dB
    int speedMode;  // choice index: 0 Fast, 1 Medium, 2 Slow, 3 Adaptive
    int flags;      // bit 0 breathOn, bit 1 sibilanceOn, bit 2 musicOn
};

// One category of the table; every preset in it shares the category's sensitivity and idle return.
struct FactoryCategory
{
    const char* name;
    float vocalSens; // dB
    float idleTime;  // ms
    std::vector<FactoryPreset> presets;
};

namespace FactoryFlags
{
inline constexpr int breath = 1 << 0;
inline constexpr int sibilance = 1 << 1;
inline constexpr int music = 1 << 2;
} // namespace FactoryFlags

// The 12 categories with their 106 presets, in display order; built on first use.
const std::vector<FactoryCategory>& getFactoryCategories();

// "Init" followed by every factory preset in table order, so the n-th table preset has index n.
std::vector<Preset> createFactoryPresets();

// One list entry with exactly 13 values: the preset's own, its category's and its three switches.
Preset makeFactoryPreset (const FactoryPreset& preset, const FactoryCategory& category);

// "Init", the 12 category names in table order, then "User"; built on first use.
const juce::StringArray& getPresetCategories();
} // namespace kestrovan
