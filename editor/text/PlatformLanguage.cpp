#include "editor/text/PlatformLanguage.h"

namespace kestrovan::platform
{
juce::String getUserLanguage()
{
#if JUCE_WINDOWS
    const auto language = juce::SystemStats::getUserLanguage();
    return language.isNotEmpty() ? language : juce::String ("en");
#else
    // JUCE's own call returns a display name here ("English"), not a code.
    for (const auto* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto locale = juce::SystemStats::getEnvironmentVariable (variable, {}).trim();

        if (locale.isEmpty())
            continue;

        if (locale == "C" || locale == "POSIX" || locale.startsWith ("C."))
            return "en";

        return locale;
    }

    return "en";
#endif
}
} // namespace kestrovan::platform
