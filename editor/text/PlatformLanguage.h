#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan::platform
{
// The user's interface language as the system reports it, not yet cut to a code: on Windows the
// ISO 639 name of the user's default locale, on Linux the locale of LC_ALL, LC_MESSAGES or LANG
// (the first one set, as the C library chooses), for example "ru_RU.UTF-8". "en" when none is
// set or the locale is the language-neutral "C" or "POSIX".
juce::String getUserLanguage();
} // namespace kestrovan::platform
