/*
 * Stores and reads per-component look-and-feel hints in each component's property set. The accent
 * travels as an int and is looked up up the parent chain, while flags are read as bools on the
 * component alone.
 */
#include "editor/look/ComponentProperties.h"

namespace kestrovan
{
void setAccent (juce::Component& component, juce::Colour colour)
{
    // The var holds a signed int; the bits are the ARGB.
    component.getProperties().set (property::accent, (int) colour.getARGB());
}

juce::Colour getAccent (const juce::Component* component, juce::Colour fallback)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
    {
        const auto& value = c->getProperties()[property::accent];

        if (! value.isVoid())
            return juce::Colour ((juce::uint32) (int) value);
    }

    return fallback;
}

bool hasFlag (const juce::Component& component, const juce::Identifier& name)
{
    // A property that was never set gives a void var, which converts to false.
    return (bool) component.getProperties()[name];
}
} // namespace kestrovan
