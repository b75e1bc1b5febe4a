#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan
{
// Root tag of the state XML and of user preset files; the same text as the parameter tree's id.
inline const juce::String stateRootTag { "KESTROVAN" };
inline const juce::String presetFileExtension { ".kvpreset" };
} // namespace kestrovan
