#include "editor/text/TranslationParser.h"

#include <vector>

namespace kestrovan
{
namespace
{
using Line = std::vector<juce::juce_wchar>;

constexpr juce::juce_wchar quote = '"';
constexpr juce::juce_wchar backslash = '\\';
constexpr juce::juce_wchar byteOrderMark = 0xfeff;

std::vector<Line> splitLines (const juce::String& text)
{
    std::vector<Line> lines (1);
    auto p = text.getCharPointer();

    // An editor's byte-order mark would otherwise hide the '#' of the first comment line.
    if (*p == byteOrderMark)
        ++p;

    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();

        if (c == '\r' || c == '\n')
        {
            if (c == '\r' && *p == '\n')
                ++p;

            lines.emplace_back();
        }
        else
        {
            lines.back().push_back (c);
        }
    }

    return lines;
}

// Reads the text that starts with the double quote at `position` and leaves `position` after
// what it read: past the closing quote, or at the end of the line when the text is unterminated.
juce::String readQuotedText (const Line& line, size_t& position)
{
    juce::String text;
    ++position;

    while (position < line.size())
    {
        const auto c = line[position++];

        if (c == quote)
            return text;

        if (c == backslash && position < line.size())
        {
            const auto escaped = line[position++];
            text += escaped == 'n' ? juce::juce_wchar ('\n') : escaped;
            continue;
        }

        text += c;
    }

    return text;
}

bool isComment (const Line& line)
{
    for (const auto c : line)
        if (! juce::CharacterFunctions::isWhitespace (c))
            return c == '#';

    return false;
}

size_t findQuote (const Line& line, size_t from)
{
    for (auto i = from; i < line.size(); ++i)
        if (line[i] == quote)
            return i;

    return line.size();
}
} // namespace

TranslationTable parseTranslations (const juce::String& fileText)
{
    TranslationTable table;

    for (const auto& line : splitLines (fileText))
    {
        auto position = findQuote (line, 0);

        if (position == line.size() || isComment (line))
            continue;

        const auto key = readQuotedText (line, position);
        position = findQuote (line, position);

        if (position == line.size())
            continue;

        const auto translation = readQuotedText (line, position);

        if (key.isNotEmpty() && translation.isNotEmpty())
            table[key] = translation;
    }

    return table;
}

TranslationTable parseTranslations (const char* utf8, size_t numBytes)
{
    return parseTranslations (juce::String::fromUTF8 (utf8, (int) numBytes));
}
} // namespace kestrovan
