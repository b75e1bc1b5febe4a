// The translation file format, on small fixtures.
#include "editor/text/TranslationParser.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
struct ParserCase
{
    const char* name;
    const char* fileText;
    TranslationTable expected;
};

void PrintTo (const ParserCase& c, std::ostream* os)
{
    *os << c.name;
}

class TranslationParserTest : public ::testing::TestWithParam<ParserCase> {};

// The whole table is compared at once, so an entry that should have been dropped fails the case as
// surely as one that is missing.
TEST_P (TranslationParserTest, ReadsTheEntries)
{
    EXPECT_EQ (parseTranslations (test::utf8 (GetParam().fileText)), GetParam().expected);
}

// The fixtures pin these rules. A line whose first non-space character is # is skipped, even when
// it holds quotes. An entry needs a quoted, non-empty key and a quoted, non-empty translation. A
// later line overrides an earlier one with the same key. Keys match exactly, including case and
// trailing spaces. Text outside the first two quoted strings is ignored. \r, \r\n and \n each end
// a line, and a line end also closes an open string.
INSTANTIATE_TEST_SUITE_P (
    Fixtures, TranslationParserTest,
    ::testing::Values (
        ParserCase { "entry", "\"Cancel\" = \"Cancelar\"\n", { { "Cancel", "Cancelar" } } },
        ParserCase { "commentWithQuotes", "  # \"Cancel\" = \"Cancelar\"\n", {} },
        ParserCase { "headerThenEntries",
                     "# Spanish: \"English\" = \"translation\"\n# Kept in English on purpose\n\n\"Close\" = \"Cerrar\"",
                     { { "Close", "Cerrar" } } },
        ParserCase { "noQuotes", "Cancel = Cancelar\n", {} },
        ParserCase { "keyOnly", "\"Cancel\" =\n", {} },
        ParserCase { "emptyKey", "\"\" = \"Cancelar\"\n", {} },
        ParserCase { "emptyTranslation", "\"Cancel\" = \"\"\n", {} },
        ParserCase { "laterLineWins", "\"Cancel\" = \"A\"\n\"Cancel\" = \"B\"\n", { { "Cancel", "B" } } },
        ParserCase { "keysAreExact", "\"Cancel\" = \"A\"\n\"cancel\" = \"B\"\n\"Cancel \" = \"C\"\n",
                     { { "Cancel", "A" }, { "cancel", "B" }, { "Cancel ", "C" } } },
        ParserCase { "escapedQuoteInKey", "\"Say \\\"hi\\\"\" = \"Di \\\"hola\\\"\"\n",
                     { { "Say \"hi\"", "Di \"hola\"" } } },
        ParserCase { "lineBreakAndBackslash", "\"A\\nB\" = \"C\\nD\\\\E\\qF\"\n", { { "A\nB", "C\nD\\EqF" } } },
        ParserCase { "unterminatedTranslation", "\"Save\" = \"Guardar el preset\n", { { "Save", "Guardar el preset" } } },
        ParserCase { "backslashEndsTheLine", "\"Save\" = \"Guardar\\\n", { { "Save", "Guardar\\" } } },
        ParserCase { "unterminatedKey", "\"Save = Guardar\n", {} },
        ParserCase { "extraTextIgnored", "junk \"A\" junk \"B\" \"C\" junk\n", { { "A", "B" } } },
        ParserCase { "lineEndings", "\"A\" = \"1\"\r\"B\" = \"2\"\r\n\"C\" = \"3\"\n\n\r\"D\" = \"4\"",
                     { { "A", "1" }, { "B", "2" }, { "C", "3" }, { "D", "4" } } },
        ParserCase { "lineBreakNeverJoinsLines", "\"A\" = \"1\r\"B\" = \"2\"\n", { { "A", "1" }, { "B", "2" } } },
        ParserCase { "byteOrderMarkBeforeComment", "\xef\xbb\xbf# \"A\" = \"B\"\n\"C\" = \"D\"\n", { { "C", "D" } } },
        ParserCase { "cyrillic", "\"Cancel\" = \"\xd0\x9e\xd1\x82\xd0\xbc\xd0\xb5\xd0\xbd\xd0\xb0\"\n",
                     { { "Cancel", juce::String (juce::CharPointer_UTF8 ("\xd0\x9e\xd1\x82\xd0\xbc\xd0\xb5\xd0\xbd\xd0\xb0")) } } }),
    [] (const auto& info) { return std::string (info.param.name); });

// Reads through the overload that takes a byte count.
TEST (TranslationParser, ReadsABlockOfBytesWithoutTerminator)
{
    const char block[] = { '"', 'A', '"', '=', '"', 'B', '"', '"', 'X' };
    // Seven bytes cover "A"="B" and no more, so the trailing "X is never seen. Without the count
    // it would start a third quoted string, and the block has no terminating zero at which to
    // stop.
    EXPECT_EQ (parseTranslations (block, 7), (TranslationTable { { "A", "B" } }));
}
} // namespace
} // namespace kestrovan
