/*
 * Keeps the process-wide interface language as an index into the fixed list from getLanguages, and
 * looks up English texts in per-language tables parsed once from compiled-in files.
 * setCurrentLanguage maps a code to an index and moves the generation only on a real change. tr,
 * and getUserGuideText, read by that same index, so the list, the table array and the guide switch
 * must keep one order.
 */
#include "editor/text/Translations.h"

#include "editor/text/PlatformLanguage.h"

#include <KestrovanResources.h>

namespace kestrovan
{
namespace
{
// Message thread only, like every caller.
int currentLanguageIndex = 0;
// Counts changes, not calls; editors that have seen no change hold 0.
int languageGeneration = 0;

juce::String decode (const char* utf8, int numBytes)
{
    return juce::String::fromUTF8 (utf8, numBytes);
}
} // namespace

const std::vector<Language>& getLanguages()
{
    static const std::vector<Language> languages {
        { "en", "English" },
        { "ru", juce::String (juce::CharPointer_UTF8 ("\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9")) },
        { "es", juce::String (juce::CharPointer_UTF8 ("Espa\xc3\xb1ol")) },
    };

    return languages;
}

const std::array<TranslationTable, 3>& getTranslationTables()
{
    // Built on the first call, so the files are parsed once.
    static const std::array<TranslationTable, 3> tables {
        TranslationTable {},
        parseTranslations (KestrovanResources::ru_txt, (size_t) KestrovanResources::ru_txtSize),
        parseTranslations (KestrovanResources::es_txt, (size_t) KestrovanResources::es_txtSize),
    };

    return tables;
}

void setCurrentLanguage (const juce::String& code)
{
    const auto& languages = getLanguages();
    // Stays 0 when no code matches, which selects English.
    auto index = 0;

    for (size_t i = 0; i < languages.size(); ++i)
    {
        if (languages[i].code == code)
        {
            index = (int) i;
            break;
        }
    }

    // Setting "ru" twice moves the generation once.
    if (index != currentLanguageIndex)
    {
        currentLanguageIndex = index;
        ++languageGeneration;
    }
}

juce::String getCurrentLanguageCode()
{
    return getLanguages()[(size_t) currentLanguageIndex].code;
}

int getCurrentLanguageIndex()
{
    return currentLanguageIndex;
}

int getLanguageGeneration()
{
    return languageGeneration;
}

juce::String getSystemLanguageCode()
{
    // For example "ru_RU.UTF-8" becomes "ru".
    return platform::getUserLanguage().substring (0, 2).toLowerCase();
}

juce::String tr (const juce::String& englishText)
{
    const auto& table = getTranslationTables()[(size_t) currentLanguageIndex];
    const auto found = table.find (englishText);
    return found != table.end() ? found->second : englishText;
}

juce::String tr (const juce::String& englishText,
                 std::initializer_list<std::pair<const char*, juce::String>> placeholders)
{
    auto text = tr (englishText);

    for (const auto& [name, value] : placeholders)
        text = text.replace ("{" + juce::String (name) + "}", value, false);

    return text;
}

juce::String getUserGuideText()
{
    // 1 and 2 follow the order of getLanguages.
    switch (currentLanguageIndex)
    {
        case 1:  return decode (KestrovanResources::manual_ru_txt, KestrovanResources::manual_ru_txtSize);
        case 2:  return decode (KestrovanResources::manual_es_txt, KestrovanResources::manual_es_txtSize);
        default: return decode (KestrovanResources::manual_en_txt, KestrovanResources::manual_en_txtSize);
    }
}
} // namespace kestrovan
