#include "engine/presets/PresetManager.h"

#include "engine/presets/FactoryPresets.h"
#include "engine/processor/ParameterIds.h"

namespace kestrovan
{
namespace
{
// Smallest move, on the normalised scale, that counts as a change when applying values.
constexpr float changeThreshold = 1.0e-6f;
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& params, juce::UndoManager* undo)
    : parameters (params), undoManager (undo)
{
    for (auto* parameter : parameters.processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            orderedParameters.push_back (ranged);
            parameters.addParameterListener (ranged->getParameterID(), this);
        }
    }

    // The tree tells its listeners of a parameter's first notification even when the value did
    // not change; a host that is told every value again after a restore would otherwise mark the
    // restored preset modified. That first call is taken here, where it changes nothing.
    applying = true;

    for (auto* parameter : orderedParameters)
        parameter->sendValueChangedMessageToListeners (parameter->getValue());

    applying = false;

    presets = createFactoryPresets();
    builtInCount = (int) presets.size();
    scanUserPresets();

    // The parameters keep the defaults they were created with, which are the "Init" preset's.
    currentIndex = 0;
}

PresetManager::~PresetManager()
{
    for (auto* parameter : orderedParameters)
        parameters.removeParameterListener (parameter->getParameterID(), this);
}

std::vector<Preset> PresetManager::getPresets() const
{
    const juce::ScopedLock scope (lock);
    return presets;
}

int PresetManager::getNumPresets() const
{
    const juce::ScopedLock scope (lock);
    return (int) presets.size();
}

std::optional<juce::String> PresetManager::getPresetName (int index) const
{
    const juce::ScopedLock scope (lock);

    if (index < 0 || index >= (int) presets.size())
        return std::nullopt;

    return presets[(size_t) index].name;
}

int PresetManager::getBuiltInCount() const
{
    const juce::ScopedLock scope (lock);
    return builtInCount;
}

juce::String PresetManager::getCurrentName() const
{
    const juce::ScopedLock scope (lock);
    return currentName;
}

int PresetManager::getCompareSide() const
{
    const juce::ScopedLock scope (lock);
    return compareSide;
}

bool PresetManager::isExcludedFromPresets (const juce::String& parameterId)
{
    return parameterId == ParamIds::outputGain || parameterId == ParamIds::riderGain
           || parameterId == ParamIds::autoMode || parameterId == ParamIds::guard;
}

namespace
{
// Set by presets and A/B, captured by them, and marks the settings modified.
bool isPresetParameter (const juce::String& parameterId)
{
    return parameterId != ParamIds::bypass && ! PresetManager::isExcludedFromPresets (parameterId);
}
} // namespace

void PresetManager::parameterChanged (const juce::String& parameterId, float)
{
    // Any thread: host automation arrives on the audio thread. Atomics only.
    if (applying.load() || ! isPresetParameter (parameterId))
        return;

    dirty = true;
}

float PresetManager::currentValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

std::vector<ParameterValue> PresetManager::captureValues() const
{
    std::vector<ParameterValue> values;

    for (auto* parameter : orderedParameters)
    {
        const auto id = parameter->getParameterID();

        if (isPresetParameter (id))
            values.push_back ({ id, currentValue (*parameter) });
    }

    return values;
}

void PresetManager::applyValues (const std::vector<ParameterValue>& values, bool includeExcluded)
{
    applying = true;

    for (auto* parameter : orderedParameters)
    {
        const auto id = parameter->getParameterID();

        if (id == ParamIds::bypass || (! includeExcluded && isExcludedFromPresets (id)))
            continue;

        auto target = parameter->getDefaultValue();
        const auto entry = std::find_if (values.begin(), values.end(),
                                         [&id] (const ParameterValue& v) { return v.id == id; });

        // convertTo0to1 limits to the range and snaps to a legal value first.
        if (entry != values.end())
            target = parameter->convertTo0to1 (entry->value);

        if (std::abs (parameter->getValue() - target) > changeThreshold)
            parameter->setValueNotifyingHost (target);
    }

    applying = false;
}

void PresetManager::setCurrentPreset (int index, const juce::String& name)
{
    const juce::ScopedLock scope (lock);
    currentName = name;
    currentIndex = index;
    dirty = false;
}

void PresetManager::flushToUndoManager()
{
    if (undoManager != nullptr)
        parameters.copyState();
}

void PresetManager::forgetUndoHistory()
{
    // The tree records parameter changes on its own timer, under its own lock, and empties the
    // history under that lock when its state is replaced: replaced by a copy of itself, which
    // first takes in what waits to be recorded, no parameter moves.
    if (undoManager != nullptr)
        parameters.replaceState (parameters.copyState());
}

void PresetManager::beginUndoTransaction (const juce::String& name)
{
    if (undoManager == nullptr)
        return;

    // Edits still waiting for the tree's timer belong to the step before this one.
    flushToUndoManager();
    undoManager->beginNewTransaction (name);
}

bool PresetManager::loadPreset (int index)
{
    std::vector<ParameterValue> values;
    juce::String name;

    {
        const juce::ScopedLock scope (lock);

        if (index < 0 || index >= (int) presets.size())
            return false;

        values = presets[(size_t) index].values;
        name = presets[(size_t) index].name;
    }

    beginUndoTransaction ("Load Preset");
    applyValues (values, false);
    flushToUndoManager();
    setCurrentPreset (index, name);
    return true;
}

bool PresetManager::loadInitPreset()
{
    return loadPreset (0);
}

bool PresetManager::loadPreviousPreset()
{
    const int n = getNumPresets();

    if (n == 0)
        return false;

    return loadPreset ((n + std::max (getCurrentIndex(), 0) - 1) % n);
}

bool PresetManager::loadNextPreset()
{
    const int n = getNumPresets();

    if (n == 0)
        return false;

    const int c = getCurrentIndex();
    return loadPreset (c > 0 ? (c + 1) % n : 1 % n);
}

void PresetManager::toggleCompare()
{
    beginUndoTransaction ("Compare");

    const auto current = captureValues();
    std::vector<ParameterValue> other;

    {
        const juce::ScopedLock scope (lock);
        const int oldSide = compareSide;
        snapshots[(size_t) oldSide] = current;
        compareSide = 1 - oldSide;

        // A side never filled takes the current settings, so nothing moves.
        if (snapshots[(size_t) compareSide].empty())
            snapshots[(size_t) compareSide] = snapshots[(size_t) oldSide];
        else
            other = snapshots[(size_t) compareSide];
    }

    if (! other.empty())
        applyValues (other, false);

    flushToUndoManager();
}

void PresetManager::copyToOtherSide()
{
    auto current = captureValues();
    const juce::ScopedLock scope (lock);
    snapshots[(size_t) (1 - compareSide)] = std::move (current);
}
} // namespace kestrovan
