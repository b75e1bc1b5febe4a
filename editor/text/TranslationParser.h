#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace kestrovan
{
// English text -> translated text; keys compare exactly (case, spaces and punctuation count).
using TranslationTable = std::map<juce::String, juce::String>;

// Reads a translation file: one entry a line, "English" = "translation", lines ending in LF, CRLF
// or a lone CR. A line whose first non-blank character is '#' is a comment. Inside the quotes
// \n is a line break and a backslash before any other character stands for that character. A
// text without its closing quote runs to the end of the line. Lines without two non-empty texts
// are skipped; a later line with the same key wins.
TranslationTable parseTranslations (const juce::String& fileText);

// The same for a compiled-in block of UTF-8 bytes (no terminating zero needed).
TranslationTable parseTranslations (const char* utf8, size_t numBytes);
} // namespace kestrovan
