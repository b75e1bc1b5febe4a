#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan::platform
{
// Whether the key that types `character` in the current keyboard layout is held down now.
// Windows asks the system for the physical key (GetAsyncKeyState of VkKeyScanW's virtual key); a
// letter or digit that the layout cannot type is looked up as its own virtual key, that of a US
// layout. Linux asks JUCE, which follows the keys pressed and released in its own windows.
// Message thread only.
bool isKeyHeld (juce::juce_wchar character);
} // namespace kestrovan::platform
