// The state XML that the host saves: every parameter, the current preset, its modified flag and
// both A/B snapshots. User preset files are the same XML, reduced (PresetManagerFiles.cpp).
#include "engine/presets/PresetManager.h"

#include "engine/processor/ParameterIds.h"
#include "engine/presets/StateConstants.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kestrovan
{
namespace
{
// The same PARAM element holds one id and value at the root and inside each COMPARE element, so
// readParamElements reads both.
const juce::String paramTag { "PARAM" };
const juce::String compareTag { "COMPARE" };

// A number written by us or by hand; anything else (text, a trailing suffix, nothing at all) is
// not a value. Locale-independent, unlike strtod.
std::optional<double> parseNumber (const juce::String& text)
{
    auto utf8 = text.trim();

    // from_chars takes no leading plus sign, so one is dropped first: "+3.5" gives 3.5, while
    // "++3" is still rejected.
    if (utf8.startsWithChar ('+'))
        utf8 = utf8.substring (1);

    const std::string s = utf8.toStdString();
    double value = 0.0;
    const auto [end, error] = std::from_chars (s.data(), s.data() + s.size(), value);

    // A partial parse fails here: for "3.5dB" the parse stops at "d", so end is short of the
    // string's end and nothing is returned.
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        return std::nullopt;

    return value;
}

// A side attribute out of range goes to the nearer side: 5 reads as B (1) and -2 as A (0).
int limitSide (int side)
{
    return std::clamp (side, 0, 1);
}
} // namespace

std::vector<ParameterValue> PresetManager::readParamElements (const juce::XmlElement& parent)
{
    std::vector<ParameterValue> values;

    for (auto* element : parent.getChildWithTagNameIterator (paramTag))
    {
        const auto id = element->getStringAttribute ("id");
        const auto value = parseNumber (element->getStringAttribute ("value"));

        // Skipped entries load as the parameter's default when applied. "inf" and "nan" parse as
        // numbers but fail the finiteness test and are dropped.
        if (id.isNotEmpty() && value.has_value() && std::isfinite ((float) *value))
            values.push_back ({ id, (float) *value });
    }

    return values;
}

void PresetManager::addParamElement (juce::XmlElement& parent, const juce::String& id, float value)
{
    auto* element = parent.createNewChildElement (paramTag);
    element->setAttribute ("id", id);
    element->setAttribute ("value", (double) value);
}

std::unique_ptr<juce::XmlElement> PresetManager::createState() const
{
    auto root = std::make_unique<juce::XmlElement> (stateRootTag);
    const juce::ScopedLock scope (lock);

    root->setAttribute ("version", 1);
    root->setAttribute ("preset", currentName);
    root->setAttribute ("index", currentIndex.load());
    root->setAttribute ("dirty", dirty.load() ? 1 : 0);
    root->setAttribute ("compareSide", compareSide);

    // Every parameter is written, bypass and the excluded ones included, unlike captureValues.
    // restoreState reads them all back with includeExcluded.
    for (auto* parameter : orderedParameters)
        addParamElement (*root, parameter->getParameterID(), currentValue (*parameter));

    // Both sides are always written, even when empty, so a restored empty side stays empty and
    // toggleCompare later fills it with the current settings.
    for (int side = 0; side < 2; ++side)
    {
        auto* compare = root->createNewChildElement (compareTag);
        compare->setAttribute ("side", side);

        for (const auto& entry : snapshots[(size_t) side])
            addParamElement (*compare, entry.id, entry.value);
    }

    return root;
}

bool PresetManager::restoreState (const juce::XmlElement& state)
{
    if (! state.hasTagName (stateRootTag))
        return false;

    const auto values = readParamElements (state);

    // Bypass is set apart because applyValues never touches it. With no entry it goes off; if
    // there are several, the last one wins.
    bool bypassOn = false;
    for (const auto& entry : values)
        if (entry.id == ParamIds::bypass)
            bypassOn = entry.value > 0.5f;

    std::array<std::vector<ParameterValue>, 2> restoredSnapshots;
    // COMPARE elements naming the same side are appended into one snapshot.
    for (auto* compare : state.getChildWithTagNameIterator (compareTag))
    {
        auto entries = readParamElements (*compare);
        auto& snapshot = restoredSnapshots[(size_t) limitSide (compare->getIntAttribute ("side", 0))];
        snapshot.insert (snapshot.end(), entries.begin(), entries.end());
    }

    applyValues (values, true);

    if (auto* bypass = parameters.getParameter (ParamIds::bypass))
        bypass->setValueNotifyingHost (bypassOn ? 1.0f : 0.0f);

    const auto name = state.getStringAttribute ("preset", "Init").substring (0, maxNameLength);
    int index = state.getIntAttribute ("index", -1);

    const juce::ScopedLock scope (lock);
    compareSide = limitSide (state.getIntAttribute ("compareSide", 0));
    snapshots = std::move (restoredSnapshots);

    // A stale index (the user presets changed since the state was saved) matches no entry.
    if (index < 0 || index >= (int) presets.size() || presets[(size_t) index].name != name)
        index = -1;

    currentName = name;
    currentIndex = index;
    dirty = state.getIntAttribute ("dirty", 0) != 0;
    return true;
}
} // namespace kestrovan
