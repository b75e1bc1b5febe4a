#include "editor/shell/PlatformKeys.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <juce_gui_basics/juce_gui_basics.h>
#endif

namespace kestrovan::platform
{
#if JUCE_WINDOWS
namespace
{
// VkKeyScanW's low byte when the layout has no key for the character; GetAsyncKeyState's bit for
// a key that is down.
constexpr int noKeyInLayout = 0xff;
constexpr int keyDownBit = 0x8000;

// The virtual-key codes of letters and digits are their upper-case ASCII codes.
int virtualKeyOfAsciiCharacter (juce::juce_wchar character)
{
    if (character >= 'a' && character <= 'z')
        return (int) (character - 'a' + 'A');

    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'))
        return (int) character;

    return 0;
}
} // namespace

bool isKeyHeld (juce::juce_wchar character)
{
    int virtualKey = 0;

    if (character <= 0xffff)
    {
        const auto scan = VkKeyScanW ((WCHAR) character);

        if ((scan & 0xff) != noKeyInLayout)
            virtualKey = scan & 0xff;
    }

    if (virtualKey == 0)
        virtualKey = virtualKeyOfAsciiCharacter (character);

    return virtualKey != 0 && (GetAsyncKeyState (virtualKey) & keyDownBit) != 0;
}
#else
bool isKeyHeld (juce::juce_wchar character)
{
    // JUCE takes X key symbols here: those of Latin-1 characters are their code points, every
    // other character's is 0x01000000 plus its code point.
    const auto keySymbol = character <= 0xff ? (int) character : (int) (0x01000000u | (juce::uint32) character);
    return juce::KeyPress::isKeyCurrentlyDown (keySymbol);
}
#endif
} // namespace kestrovan::platform
