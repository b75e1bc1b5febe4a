// The compiled-in translation files and guides against the editor's own sources and the list of
// the interface's texts: both files hold exactly the listed texts, and every text the editor
// passes to tr as a literal is listed.
#include "editor/text/Translations.h"

#include "support/editor/EditorTestSupport.h"
#include "support/editor/InterfaceTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kestrovan
{
namespace
{
juce::File sourceFile (const char* path)
{
    // Paths are taken relative to the source tree named by KESTROVAN_SOURCE_DIR, so the files are
    // read as checked in.
    return juce::File (KESTROVAN_SOURCE_DIR).getChildFile (path);
}

// The literal first arguments of every call of tr in C++ source, with their escapes resolved.
// Comments, string and character literals are skipped, and so are names that only end in "tr".
std::vector<juce::String> findTrLiterals (const juce::String& source)
{
    std::vector<juce::String> found;
    // The scan works on bytes; UTF-8 text passes through unchanged and is decoded again when a
    // literal is stored.
    const auto text = source.toStdString();
    const auto size = text.size();

    // Used on both sides of "tr" so that names such as str or trim do not match.
    const auto isIdentifier = [] (char c) { return std::isalnum ((unsigned char) c) || c == '_'; };
    const auto skipSpace = [&] (size_t i)
    {
        while (i < size && std::isspace ((unsigned char) text[i]))
            ++i;
        return i;
    };
    // Reads the literal whose opening quote is at i; returns the index after the closing quote.
    const auto readLiteral = [&] (size_t i, std::string& out)
    {
        // The delimiter is either quote, so a character literal such as '"' is also read to its
        // end.
        const auto delimiter = text[i++];

        while (i < size && text[i] != delimiter)
        {
            if (text[i] == '\\' && i + 1 < size)
            {
                const auto c = text[i + 1];
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
                i += 2;
                continue;
            }

            out += text[i++];
        }

        // An unterminated literal ends at the text's end, giving size + 1, which every caller's
        // bound check treats as the end of the text.
        return i + 1;
    };

    for (size_t i = 0; i < size;)
    {
        if (text.compare (i, 2, "//") == 0)
        {
            // Stops at the newline itself, which the final branch then steps over.
            i = text.find ('\n', i);
            i = i == std::string::npos ? size : i;
        }
        else if (text.compare (i, 2, "/*") == 0)
        {
            i = text.find ("*/", i + 2);
            // An unterminated block comment runs to the end of the text.
            i = i == std::string::npos ? size : i + 2;
        }
        else if (text[i] == '"' || text[i] == '\'')
        {
            std::string ignored;
            i = readLiteral (i, ignored);
        }
        else if (text.compare (i, 2, "tr") == 0 && (i == 0 || ! isIdentifier (text[i - 1]))
                 && (i + 2 >= size || ! isIdentifier (text[i + 2])))
        {
            auto j = skipSpace (i + 2);

            // Whitespace, including newlines, may separate tr, the parenthesis and the literal.
            if (j < size && text[j] == '(')
            {
                j = skipSpace (j + 1);

                // Only a literal first argument is taken; a call such as tr (someVariable) is
                // passed over.
                if (j < size && text[j] == '"')
                {
                    // Adjacent literals are one text, as the compiler joins them.
                    std::string literal;
                    i = readLiteral (j, literal);

                    // Each following literal is appended to the same text, so "Split over " and
                    // "two lines" give one entry.
                    for (j = skipSpace (i); j < size && text[j] == '"'; j = skipSpace (i))
                        i = readLiteral (j, literal);

                    found.push_back (juce::String (juce::CharPointer_UTF8 (literal.c_str())));
                    // The index already points past the last literal, so the usual two-letter step
                    // is skipped.
                    continue;
                }
            }

            // Steps over the two letters of a tr that is not followed by a literal.
            i += 2;
        }
        else
        {
            ++i;
        }
    }

    return found;
}

TEST (TranslationFiles, ScannerFindsLiteralCallsOnly)
{
    const auto source = R"cpp(
        auto a = tr ("Cancel");
        auto b = tr("Saved: {file}", { { "file", name } });
        // tr ("commented out")
        /* tr ("block
           comment") */
        auto c = str ("ends in tr");
        auto d = "tr (\"inside a string\")";
        auto e = kestrovan::tr ("Say \"hi\"");
        auto f = tr (someVariable);
        auto g = tr (
            "On the next line");
        auto h = trim ("x"); auto i = '"'; auto j = tr ("After a quote character");
        auto k = tr ("Split over "
                     "two lines");
    )cpp";

    const std::vector<juce::String> expected { "Cancel", "Saved: {file}", "Say \"hi\"", "On the next line",
                                               "After a quote character", "Split over two lines" };
    EXPECT_EQ (findTrLiterals (source), expected);
}

TEST (TranslationFiles, EveryEditorTextPassedToTrIsTranslatedInBothFiles)
{
    const auto& tables = getTranslationTables();
    // Recursively collects every .cpp and .h file under the editor folder.
    const auto sources = sourceFile ("editor").findChildFiles (juce::File::findFiles, true, "*.cpp;*.h");
    ASSERT_FALSE (sources.isEmpty());
    const std::set<juce::String> listed (test::getInterfaceTexts().begin(), test::getInterfaceTexts().end());

    for (const auto& file : sources)
    {
        for (const auto& text : findTrLiterals (file.loadFileAsString()))
        {
            EXPECT_EQ (listed.count (text), 1u) << "not among the interface texts: \"" << text << "\" (" << file.getFileName() << ")";
            // The tables are indexed as in getLanguages: 1 is Russian and 2 is Spanish.
            EXPECT_EQ (tables[1].count (text), 1u) << "ru.txt lacks \"" << text << "\" (" << file.getFileName() << ")";
            EXPECT_EQ (tables[2].count (text), 1u) << "es.txt lacks \"" << text << "\" (" << file.getFileName() << ")";
        }
    }
}

// Keys of the entry lines in file order, each line parsed on its own.
std::vector<juce::String> keysInFileOrder (const juce::File& file)
{
    std::vector<juce::String> keys;

    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        // Only lines that parse to exactly one entry count as keys, so comment and blank lines are
        // skipped.
        const auto entry = parseTranslations (line);

        if (entry.size() == 1)
            keys.push_back (entry.begin()->first);
    }

    return keys;
}

TEST (TranslationFiles, BothFilesParseCompletelyWithTheSameKeysAndPlaceholders)
{
    const auto& tables = getTranslationTables();
    const juce::File files[] = { sourceFile ("resources/ru.txt"), sourceFile ("resources/es.txt") };
    const auto russianKeys = keysInFileOrder (files[0]);

    ASSERT_FALSE (russianKeys.empty());
    // The Spanish file must hold the same keys in the same order as the Russian one.
    EXPECT_EQ (keysInFileOrder (files[1]), russianKeys);

    for (size_t i = 0; i < 2; ++i)
    {
        // files[i] pairs with tables[i + 1].
        const auto& table = tables[i + 1];
        const auto lines = juce::StringArray::fromLines (files[i].loadFileAsString());

        // Two comment lines, then only entries and blank lines: no line is silently dropped.
        EXPECT_TRUE (lines[0].startsWith ("#") && lines[1].startsWith ("#")) << files[i].getFileName();
        EXPECT_EQ (lines[1], "# Kept in English on purpose: knob captions, units and preset names.");

        int entryLines = 0;

        for (const auto& line : lines)
            if (line.trim().isNotEmpty() && ! line.trim().startsWith ("#"))
                ++entryLines;

        // Any entry line that parseTranslations failed to read would make this count larger than
        // the table.
        EXPECT_EQ ((size_t) entryLines, table.size()) << files[i].getFileName();
        EXPECT_EQ (table.size(), russianKeys.size()) << files[i].getFileName();

        for (const auto& [key, translation] : table)
        {
            // A placeholder present on one side only would leave its value unfilled or print the
            // braces.
            for (const auto* placeholder : { "{p}", "{file}", "{version}" })
                EXPECT_EQ (key.contains (placeholder), translation.contains (placeholder))
                    << files[i].getFileName() << ": " << key;
        }
    }
}

TEST (TranslationFiles, BothFilesHoldExactlyTheInterfaceTexts)
{
    const auto& listed = test::getInterfaceTexts();
    const std::set<juce::String> expected (listed.begin(), listed.end());
    // The set drops duplicates, so any text listed twice makes it smaller than the list.
    EXPECT_EQ (expected.size(), listed.size()) << "a text is listed twice";

    const auto& tables = getTranslationTables();

    for (const size_t language : { 1u, 2u })
    {
        juce::StringArray missing, unexpected;

        for (const auto& text : expected)
            if (tables[language].count (text) == 0)
                missing.add (text);

        for (const auto& [key, translation] : tables[language])
            if (expected.count (key) == 0)
                unexpected.add (key);

        // The language's code names the file in the failure message.
        const auto& code = getLanguages()[language].code;
        EXPECT_TRUE (missing.isEmpty()) << code << ".txt lacks: \"" << missing.joinIntoString ("\", \"") << "\"";
        EXPECT_TRUE (unexpected.isEmpty()) << code << ".txt has texts the interface does not: \""
                                           << unexpected.joinIntoString ("\", \"") << "\"";
    }
}

TEST (TranslationFiles, EachGuideHasItsTitleAndSectionsInOrder)
{
    struct Guide
    {
        const char* code;
        const char* title;
        std::vector<const char*> sections;
    };

    // The titles and headings are written as UTF-8 bytes and converted with test::utf8 before
    // comparing.
    const Guide guides[] = {
        { "en", "KESTROVAN guide",
          { "GETTING STARTED", "RIDER", "TARGET", "MOTION", "GAIN RANGE", "SIDECHAIN", "PROTECTION",
            "GAIN HISTORY", "STANDALONE APP", "AUTOMATION", "TIPS", "A / B", "GUARD" } },
        { "ru", "\xd0\xa0\xd1\x83\xd0\xba\xd0\xbe\xd0\xb2\xd0\xbe\xd0\xb4\xd1\x81\xd1\x82\xd0\xb2\xd0\xbe KESTROVAN",
          { "\xd0\xa1 \xd0\xa7\xd0\x95\xd0\x93\xd0\x9e \xd0\x9d\xd0\x90\xd0\xa7\xd0\x90\xd0\xa2\xd0\xac",
            "\xd0\xa0\xd0\x90\xd0\x99\xd0\x94\xd0\x95\xd0\xa0",
            "\xd0\xa6\xd0\x95\xd0\x9b\xd0\xac",
            "\xd0\x94\xd0\x92\xd0\x98\xd0\x96\xd0\x95\xd0\x9d\xd0\x98\xd0\x95",
            "\xd0\x94\xd0\x98\xd0\x90\xd0\x9f\xd0\x90\xd0\x97\xd0\x9e\xd0\x9d \xd0\xa3\xd0\xa1\xd0\x98\xd0\x9b\xd0\x95\xd0\x9d\xd0\x98\xd0\xaf",
            "SIDECHAIN",
            "\xd0\x97\xd0\x90\xd0\xa9\xd0\x98\xd0\xa2\xd0\x90",
            "\xd0\x98\xd0\xa1\xd0\xa2\xd0\x9e\xd0\xa0\xd0\x98\xd0\xaf \xd0\xa3\xd0\xa1\xd0\x98\xd0\x9b\xd0\x95\xd0\x9d\xd0\x98\xd0\xaf",
            "\xd0\x9e\xd0\xa2\xd0\x94\xd0\x95\xd0\x9b\xd0\xac\xd0\x9d\xd0\x9e\xd0\x95 \xd0\x9f\xd0\xa0\xd0\x98\xd0\x9b\xd0\x9e\xd0\x96\xd0\x95\xd0\x9d\xd0\x98\xd0\x95",
            "\xd0\x90\xd0\x92\xd0\xa2\xd0\x9e\xd0\x9c\xd0\x90\xd0\xa2\xd0\x98\xd0\x97\xd0\x90\xd0\xa6\xd0\x98\xd0\xaf",
            "\xd0\xa1\xd0\x9e\xd0\x92\xd0\x95\xd0\xa2\xd0\xab",
            "A / B", "GUARD" } },
        { "es", "Gu\xc3\xad" "a de KESTROVAN",
          { "PARA EMPEZAR", "RIDER", "OBJETIVO", "MOVIMIENTO", "RANGO DE GANANCIA", "SIDECHAIN",
            "PROTECCI\xc3\x93N", "HISTORIAL DE GANANCIA", "APLICACI\xc3\x93N INDEPENDIENTE",
            "AUTOMATIZACI\xc3\x93N", "CONSEJOS", "A / B", "GUARD" } },
    };

    for (const auto& guide : guides)
    {
        // Switching the language changes which guide getUserGuideText returns.
        setCurrentLanguage (guide.code);
        const auto lines = juce::StringArray::fromLines (getUserGuideText());

        // Every guide opens with a title, a blank line and then a text line.
        ASSERT_GE (lines.size(), 3) << guide.code;
        EXPECT_EQ (lines[0], test::utf8 (guide.title)) << guide.code;
        EXPECT_TRUE (lines[1].isEmpty()) << guide.code;
        EXPECT_TRUE (lines[2].isNotEmpty()) << guide.code;

        // Each heading is a line of its own that follows a blank line, in the listed order.
        int searchFrom = 3;

        for (const auto* section : guide.sections)
        {
            auto found = -1;

            // A heading matches only a whole line that follows a blank one, searched from just
            // after the previous heading.
            for (int i = searchFrom; i < lines.size() && found < 0; ++i)
                if (lines[i] == test::utf8 (section) && lines[i - 1].isEmpty())
                    found = i;

            EXPECT_GE (found, 0) << guide.code << ": " << section;
            EXPECT_TRUE (found + 1 < lines.size() && lines[found + 1].isNotEmpty()) << guide.code << ": " << section;
            // jmax keeps the search position when a heading is missing (found + 1 would be 0), so
            // the search never moves back.
            searchFrom = juce::jmax (searchFrom, found + 1);
        }
    }

    // Restores English for the tests that follow.
    setCurrentLanguage ("en");
}
} // namespace
} // namespace kestrovan
