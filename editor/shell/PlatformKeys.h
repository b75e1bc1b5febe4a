#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan::platform
{
// Whether the key that types `character` in the current keyboard layout is held down now.
// Windows asks the system for the physical key (GetAsyncKeyState of VkKeyScanW's virtual key); a
// letter or digit that the layout cannot type is looked up as its own virtual key, that of a US
// layout. Linux asks the X server, where a key stays down while it repeats, and JUCE, which also
// follows the key events that other programs send to its windows. Message thread only.
bool isKeyHeld (juce::juce_wchar character);
} // namespace kestrovan::platform
