#include "editor/shell/PlatformKeys.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 // The framework's X connection and its X declarations.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
 #include <juce_gui_basics/juce_gui_basics.h>

 #include <dlfcn.h>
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
namespace
{
// XQueryKeymap, which the framework does not load, from the Xlib that it has loaded; null
// without it.
using QueryKeymap = int (*) (::Display*, char*);

QueryKeymap loadQueryKeymap()
{
    // Stays mapped to the end of the process, as the framework keeps it.
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    return x11 != nullptr ? reinterpret_cast<QueryKeymap> (dlsym (x11, "XQueryKeymap")) : nullptr;
}
} // namespace

bool isKeyHeld (juce::juce_wchar character)
{
    // X key symbols: those of Latin-1 characters are their code points, every other character's
    // is 0x01000000 plus its code point. The framework takes them as key codes too.
    const auto keySymbol = character <= 0xff ? (KeySym) character : (KeySym) (0x01000000ul | (unsigned long) character);

    static const auto queryKeymap = loadQueryKeymap();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr || queryKeymap == nullptr)
        return juce::KeyPress::isKeyCurrentlyDown ((int) keySymbol);

    // The server's own keyboard, on the framework's connection (whose key mapping the framework
    // keeps up to date). A held key stays down there through all its repeats. The framework's
    // record cannot be trusted for that: for every repeat the server sends a release and a press
    // with the same time stamp, and the framework takes the release for a real one whenever the
    // press has not yet reached the process when it handles the release, as on a busy machine.
    char keys[32] {}; // one bit per keycode
    KeyCode keycode = 0;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        keycode = juce::X11Symbols::getInstance()->xKeysymToKeycode (display, keySymbol);

        if (keycode != 0)
            queryKeymap (display, keys);
    }

    // The framework would look up a key that the layout lacks as keycode 0, a bit of its record
    // that the server never sets but that can hold anything.
    if (keycode == 0)
        return false;

    // The framework also knows the keys that other programs send straight to its windows, which
    // the server's keyboard never has down.
    return (keys[keycode >> 3] & (1 << (keycode & 7))) != 0 || juce::KeyPress::isKeyCurrentlyDown ((int) keySymbol);
}
#endif
} // namespace kestrovan::platform
