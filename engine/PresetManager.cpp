/*
 * Holds a preset list that starts with a single "Init" entry and turns the processor's ranged
 * parameters into the XML the host stores. loadPreset sets every ranged parameter to its default
 * value and records the chosen entry's name and index. createState writes each parameter's value
 * in its own units under its id; restoreState reads them back by id with the name and index.
 */
#include "engine/PresetManager.h"

#include "engine/StateConstants.h"

namespace kestrovan
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& params, juce::UndoManager* undo)
    : parameters (params), undoManager (undo)
{
    Preset init;
    init.name = "Init";
    init.category = "Init";
    presets.push_back (init);
}

int PresetManager::getNumPresets() const
{
    return (int) presets.size();
}

juce::String PresetManager::getPresetName (int index) const
{
    // Out-of-range indices get "Init" rather than failing.
    if (index < 0 || index >= getNumPresets())
        return "Init";

    return presets[(size_t) index].name;
}

bool PresetManager::loadPreset (int index)
{
    if (index < 0 || index >= getNumPresets())
        return false;

    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    currentName = presets[(size_t) index].name;
    currentIndex = index;
    return true;
}

std::unique_ptr<juce::XmlElement> PresetManager::createState() const
{
    auto root = std::make_unique<juce::XmlElement> (stateRootTag);
    root->setAttribute ("version", 1);
    root->setAttribute ("preset", currentName);
    root->setAttribute ("index", currentIndex.load());
    root->setAttribute ("dirty", 0);
    root->setAttribute ("compareSide", 0);

    for (auto* parameter : parameters.processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            auto* element = root->createNewChildElement ("PARAM");
            element->setAttribute ("id", ranged->getParameterID());
            // Stored in the parameter's own units; restoreState converts back with convertTo0to1.
            element->setAttribute ("value", (double) ranged->convertFrom0to1 (ranged->getValue()));
        }
    }

    for (int side = 0; side < 2; ++side)
        root->createNewChildElement ("COMPARE")->setAttribute ("side", side);

    return root;
}

bool PresetManager::restoreState (const juce::XmlElement& state)
{
    // A foreign root is rejected without touching any parameter.
    if (! state.hasTagName (stateRootTag))
        return false;

    // Unknown ids are skipped, and parameters absent from the state keep their current values.
    for (auto* element : state.getChildWithTagNameIterator ("PARAM"))
        if (auto* parameter = parameters.getParameter (element->getStringAttribute ("id")))
            parameter->setValueNotifyingHost (
                parameter->convertTo0to1 ((float) element->getDoubleAttribute ("value")));

    currentName = state.getStringAttribute ("preset", "Init");
    // -1 when the attribute is absent; a missing name falls back to "Init".
    currentIndex = state.getIntAttribute ("index", -1);
    return true;
}
} // namespace kestrovan
