#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan::platform
{
// The user's roaming application-data folder: on Windows the shell's roaming AppData folder, on
// Linux $XDG_CONFIG_HOME or ~/.config. An empty File when it cannot be found; callers must then
// report the failure rather than build folders elsewhere.
juce::File getApplicationDataFolder();

// HALDENMOORAUDIO/KESTROVAN inside the application-data folder (not created); empty when the
// application-data folder cannot be found.
juce::File getProductDataFolder();

// The user's Music folder (Windows shell folder, XDG music folder on Linux); empty when unknown.
juce::File getMusicFolder();
} // namespace kestrovan::platform
