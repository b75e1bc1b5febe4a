/*
 * Finds per-user folders: on Windows through shell folder IDs, elsewhere from XDG_CONFIG_HOME or
 * the home folder. Every failure comes back as a default juce::File, which getProductDataFolder
 * and getMusicFolder detect by comparing against juce::File().
 */
#include "engine/files/PlatformFolders.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shlobj.h>
#endif

namespace kestrovan::platform
{
namespace
{
#if JUCE_WINDOWS
juce::File shellFolder (int csidl)
{
    WCHAR path[MAX_PATH + 256] = {};

    // An empty path counts as a failure too, so no File is ever built from an empty string here.
    if (! SHGetSpecialFolderPathW (nullptr, path, csidl, FALSE) || path[0] == 0)
        return {};

    return juce::File (juce::String (path));
}
#else
juce::File homeFolder()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return home.getFullPathName().isNotEmpty() ? home : juce::File();
}
#endif
} // namespace

juce::File getApplicationDataFolder()
{
#if JUCE_WINDOWS
    return shellFolder (CSIDL_APPDATA);
#else
    // The environment variable itself: JUCE's own lookup only reads it from user-dirs.dirs.
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

    // An unset, empty or relative value is skipped, and the code falls back to ~/.config.
    if (juce::File::isAbsolutePath (configHome))
        return juce::File (configHome);

    const auto home = homeFolder();
    return home == juce::File() ? juce::File() : home.getChildFile (".config");
#endif
}

juce::File getProductDataFolder()
{
    const auto appData = getApplicationDataFolder();

    if (appData == juce::File())
        return {};

    return appData.getChildFile ("HALDENMOORAUDIO").getChildFile ("KESTROVAN");
}

juce::File getMusicFolder()
{
#if JUCE_WINDOWS
    return shellFolder (CSIDL_MYMUSIC);
#else
    // Without a home folder there is no Music folder either, whatever JUCE would return.
    if (homeFolder() == juce::File())
        return {};

    return juce::File::getSpecialLocation (juce::File::userMusicDirectory);
#endif
}
} // namespace kestrovan::platform
