#pragma once

#include "editor/text/TranslationParser.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kestrovan
{
// One interface language: its two-letter code and its name in that language.
struct Language
{
    juce::String code;
    juce::String name;
};

// English, Russian, Spanish, in that order; the position is the language index everywhere.
const std::vector<Language>& getLanguages();

// One table per language index, built once from the compiled-in files; index 0 (English) is
// empty.
const std::array<TranslationTable, 3>& getTranslationTables();

// The current language is process-wide and belongs to the message thread. An unknown code
// ("de", "EN", empty) selects English. The generation moves only when the language changes;
// editors compare it with the value they were built with and rebuild on a difference.
void setCurrentLanguage (const juce::String& code);
juce::String getCurrentLanguageCode();
int getCurrentLanguageIndex();
int getLanguageGeneration();

// The system language cut to two lower-case letters ("ru", "es", "de" ...).
juce::String getSystemLanguageCode();

// The current language's text for an English text, or the English text when there is none.
juce::String tr (const juce::String& englishText);

// The same, then every "{name}" of each pair replaced by its value, case-sensitively and in the
// order given. A placeholder without a pair stays as it is.
juce::String tr (const juce::String& englishText,
                 std::initializer_list<std::pair<const char*, juce::String>> placeholders);

// The user guide of the current language (English unless Russian or Spanish is current).
juce::String getUserGuideText();
} // namespace kestrovan
