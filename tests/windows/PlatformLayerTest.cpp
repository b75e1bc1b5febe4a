// The platform layer's real Windows calls, run under Wine: shell folders and key state.
#include "editor/shell/PlatformKeys.h"
#include "engine/files/PlatformFolders.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace
{
// What the keyboard driver reports when the key of `virtualKey` goes down or up.
bool sendKey (WORD virtualKey, bool down)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    return SendInput (1, &input, sizeof (INPUT)) == 1;
}
} // namespace

TEST (WindowsPlatform, FindsTheShellFoldersOfTheUser)
{
    using namespace kestrovan::platform;

    const auto appData = getApplicationDataFolder();
    ASSERT_TRUE (appData.isDirectory()) << appData.getFullPathName();
    EXPECT_TRUE (appData.getFullPathName().endsWithIgnoreCase ("\\AppData\\Roaming")) << appData.getFullPathName();
    EXPECT_EQ (getProductDataFolder(), appData.getChildFile ("HALDENMOORAUDIO").getChildFile ("KESTROVAN"));

    const auto music = getMusicFolder();
    EXPECT_TRUE (music.getFullPathName().endsWithIgnoreCase ("\\Music")) << music.getFullPathName();
    EXPECT_NE (music, appData);
}

TEST (WindowsPlatform, FollowsTheRKeyPressedAndReleased)
{
    using kestrovan::platform::isKeyHeld;
    EXPECT_FALSE (isKeyHeld ('R'));

    ASSERT_TRUE (sendKey ('R', true));
    EXPECT_TRUE (isKeyHeld ('R'));
    EXPECT_TRUE (isKeyHeld ('r'));
    EXPECT_FALSE (isKeyHeld ('Q'));

    ASSERT_TRUE (sendKey ('R', false));
    EXPECT_FALSE (isKeyHeld ('R'));
    EXPECT_FALSE (isKeyHeld ('r'));
}
