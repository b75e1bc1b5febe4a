// The process-wide language, the lookup with placeholders and the compiled-in guides.
#include "editor/text/Translations.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
// The current language is process-wide state, so TearDown puts English back. Without that, a test
// that ends in another language would change the lookups of whichever test runs next.
class TranslationsTest : public ::testing::Test
{
protected:
    void TearDown() override { setCurrentLanguage ("en"); }
};

// The order of this list matters. The tests pair getLanguages()[i] with getTranslationTables()[i],
// and getCurrentLanguageIndex returns a position in this list. Each name is written in its own
// language, given here as UTF-8 bytes.
TEST_F (TranslationsTest, LanguageListIsFixed)
{
    const auto& languages = getLanguages();
    ASSERT_EQ (languages.size(), 3u);
    EXPECT_EQ (languages[0].code, "en");
    EXPECT_EQ (languages[0].name, "English");
    EXPECT_EQ (languages[1].code, "ru");
    EXPECT_EQ (languages[1].name, test::utf8 ("\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9"));
    EXPECT_EQ (languages[2].code, "es");
    EXPECT_EQ (languages[2].name, test::utf8 ("Espa\xc3\xb1ol"));
}

// The generation counter moves only when the language that results actually differs from the
// current one. In the trace, ru, ru adds one, es adds a second, and the unknown de falls back to
// English for a third. After that, every call resolves to English again and adds nothing.
TEST_F (TranslationsTest, GenerationMovesOnlyWhenTheLanguageChanges)
{
    setCurrentLanguage ("en");
    const auto start = getLanguageGeneration();

    setCurrentLanguage ("ru");
    setCurrentLanguage ("ru");
    EXPECT_EQ (getLanguageGeneration(), start + 1);
    EXPECT_EQ (getCurrentLanguageIndex(), 1);
    EXPECT_EQ (getCurrentLanguageCode(), "ru");

    setCurrentLanguage ("es");
    EXPECT_EQ (getLanguageGeneration(), start + 2);

    // Unknown codes mean English; switching back to it is one change, staying there none.
    setCurrentLanguage ("de");
    EXPECT_EQ (getCurrentLanguageIndex(), 0);
    EXPECT_EQ (getLanguageGeneration(), start + 3);

    // The codes are case-sensitive and must match exactly: "EN", the empty string and "english"
    // are all unknown, so each resolves to English.
    for (const auto* code : { "EN", "", "english", "en" })
    {
        setCurrentLanguage (code);
        EXPECT_EQ (getCurrentLanguageCode(), "en") << code;
    }

    EXPECT_EQ (getLanguageGeneration(), start + 3);
}

TEST_F (TranslationsTest, LooksUpTheCurrentLanguageAndFallsBackToEnglish)
{
    const auto& tables = getTranslationTables();
    // The English table is empty, so English lookups always return the key itself.
    EXPECT_TRUE (tables[0].empty());

    EXPECT_EQ (tr ("Cancel"), "Cancel");

    for (int index : { 1, 2 })
    {
        // The index comes from the list order, so table and language refer to the same position.
        setCurrentLanguage (getLanguages()[(size_t) index].code);
        const auto& table = tables[(size_t) index];

        ASSERT_EQ (table.count ("Cancel"), 1u);
        EXPECT_EQ (tr ("Cancel"), table.at ("Cancel"));
        EXPECT_NE (tr ("Cancel"), "Cancel");
        // A key that no table contains comes back unchanged instead of empty.
        EXPECT_EQ (tr ("A text that no file translates"), "A text that no file translates");
        EXPECT_EQ (tr ("cancel"), "cancel"); // keys are exact
    }
}

// Each {name} is replaced by its value wherever it occurs. Names match case-sensitively, and a
// placeholder with no matching pair stays as written. Pairs apply one after another over the whole
// string. So "{a}" becomes "{b}" and then "x". For "{b}", pair a finds nothing, pair b gives
// "{a}", and that result is not revisited.
TEST_F (TranslationsTest, FillsPlaceholders)
{
    struct Case
    {
        const char* text;
        std::initializer_list<std::pair<const char*, juce::String>> pairs;
        const char* expected;
    };

    const Case cases[] = {
        { "Exporting... {p} %   (click Export again to cancel)", { { "p", "42" } },
          "Exporting... 42 %   (click Export again to cancel)" },
        { "{file} and {file}", { { "file", "a.wav" } }, "a.wav and a.wav" },
        { "Saved: {file}", { { "version", "1.0.0" } }, "Saved: {file}" },
        { "Saved: {File}", { { "file", "a.wav" } }, "Saved: {File}" },
        { "Saved: {file}", {}, "Saved: {file}" },
        // Pairs apply in order: a value may hold a later pair's placeholder.
        { "{a}", { { "a", "{b}" }, { "b", "x" } }, "x" },
        { "{b}", { { "a", "{b}" }, { "b", "{a}" } }, "{a}" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (tr (c.text, c.pairs), c.expected) << c.text;
}

// The key is the text that still holds {file}, so the lookup has to happen before substitution.
// Filling first would leave "Saved: take 1.wav", which no table contains, and the English would
// come back.
TEST_F (TranslationsTest, TranslatesBeforeFillingPlaceholders)
{
    setCurrentLanguage ("es");
    const auto translated = tr ("Saved: {file}", { { "file", "take 1.wav" } });

    EXPECT_NE (translated, "Saved: take 1.wav");
    EXPECT_TRUE (translated.contains ("take 1.wav"));
    EXPECT_FALSE (translated.contains ("{file}"));
}

// The guide's first line is its title. The unknown code de shows the English guide, just as
// lookups fall back to English. The other titles are given as UTF-8 bytes.
TEST_F (TranslationsTest, UserGuideFollowsTheLanguage)
{
    const std::pair<const char*, const char*> titles[] = {
        { "en", "KESTROVAN guide" },
        { "ru", "\xd0\xa0\xd1\x83\xd0\xba\xd0\xbe\xd0\xb2\xd0\xbe\xd0\xb4\xd1\x81\xd1\x82\xd0\xb2\xd0\xbe KESTROVAN" },
        { "es", "Gu\xc3\xad" "a de KESTROVAN" },
        { "de", "KESTROVAN guide" },
    };

    for (const auto& [code, title] : titles)
    {
        setCurrentLanguage (code);
        const auto guide = getUserGuideText();
        EXPECT_EQ (juce::StringArray::fromLines (guide)[0], test::utf8 (title)) << code;
    }
}

// Pins the exact wording of chosen strings per language, so any change to the compiled-in tables
// for these keys makes the test fail.
TEST_F (TranslationsTest, ReviewedWordingIsTheOneShown)
{
    struct Case
    {
        const char* code;
        const char* english;
        const char* translation;
    };

    const Case cases[] = {
        { "ru", "Saved to Music/KESTROVAN: {file}", "\xd0\xa1\xd0\xbe\xd1\x85\xd1\x80\xd0\xb0\xd0\xbd\xd0\xb5\xd0\xbd\xd0\xbe \xd0\xb2 \xd0\xbf\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb5 \xc2\xab\xd0\x9c\xd1\x83\xd0\xb7\xd1\x8b\xd0\xba\xd0\xb0/KESTROVAN\xc2\xbb: {file}" },
        { "ru", "Live input", "\xd0\x92\xd1\x85\xd0\xbe\xd0\xb4" },
        { "ru", "Open an audio file (or drag one onto the window)", "\xd0\x9e\xd1\x82\xd0\xba\xd1\x80\xd1\x8b\xd1\x82\xd1\x8c \xd0\xb0\xd1\x83\xd0\xb4\xd0\xb8\xd0\xbe\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb (\xd0\xb8\xd0\xbb\xd0\xb8 \xd0\xbf\xd0\xb5\xd1\x80\xd0\xb5\xd1\x82\xd0\xb0\xd1\x89\xd0\xb8\xd1\x82\xd1\x8c \xd0\xb5\xd0\xb3\xd0\xbe \xd0\xb2 \xd0\xbe\xd0\xba\xd0\xbd\xd0\xbe)" },
        { "ru", "MANUAL - RIDING BY HAND", "\xd0\xa0\xd0\xa3\xd0\xa7\xd0\x9d\xd0\x9e\xd0\x95 \xd0\x92\xd0\x95\xd0\x94\xd0\x95\xd0\x9d\xd0\x98\xd0\x95 \xd0\xa3\xd0\xa0\xd0\x9e\xd0\x92\xd0\x9d\xd0\xaf" },
        { "ru", "Idle", "\xd0\x9e\xd0\xb6\xd0\xb8\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xb8\xd0\xb5" },
        { "ru", "Breath", "\xd0\x92\xd0\xb4\xd0\xbe\xd1\x85" },
        { "ru", "Copy these settings to the other side", "\xd0\xa1\xd0\xba\xd0\xbe\xd0\xbf\xd0\xb8\xd1\x80\xd0\xbe\xd0\xb2\xd0\xb0\xd1\x82\xd1\x8c \xd1\x8d\xd1\x82\xd0\xb8 \xd0\xbd\xd0\xb0\xd1\x81\xd1\x82\xd1\x80\xd0\xbe\xd0\xb9\xd0\xba\xd0\xb8 \xd0\xb2 \xd0\xb4\xd1\x80\xd1\x83\xd0\xb3\xd0\xbe\xd0\xb9 \xd0\xb2\xd0\xb0\xd1\x80\xd0\xb8\xd0\xb0\xd0\xbd\xd1\x82 (A/B)" },
        { "ru", "Rescan User Presets", "\xd0\x9e\xd0\xb1\xd0\xbd\xd0\xbe\xd0\xb2\xd0\xb8\xd1\x82\xd1\x8c \xd1\x81\xd0\xbf\xd0\xb8\xd1\x81\xd0\xbe\xd0\xba \xd0\xbf\xd0\xbe\xd0\xbb\xd1\x8c\xd0\xb7\xd0\xbe\xd0\xb2\xd0\xb0\xd1\x82\xd0\xb5\xd0\xbb\xd1\x8c\xd1\x81\xd0\xba\xd0\xb8\xd1\x85 \xd0\xbf\xd1\x80\xd0\xb5\xd1\x81\xd0\xb5\xd1\x82\xd0\xbe\xd0\xb2" },
        { "ru", "Live", "\xd0\x9a\xd0\xbe\xd0\xbd\xd1\x86\xd0\xb5\xd1\x80\xd1\x82" },
        { "es", "Rescan User Presets", "Actualizar preajustes de usuario" },
        { "es", "Copy these settings to the other side", "Copiar estos ajustes a la otra memoria (A/B)" },
        { "es", "User", "De usuario" },
        { "es", "Adaptive vocal leveling.", "Nivelaci\xc3\xb3n adaptativa de la voz." },
    };

    for (const auto& c : cases)
    {
        setCurrentLanguage (c.code);
        // The failure message names both the language and the English key, because the expected
        // text is only readable as bytes.
        EXPECT_EQ (tr (c.english), test::utf8 (c.translation)) << c.code << ": " << c.english;
    }

    // The two Spanish tooltips whose wording changed inside a longer text.
    setCurrentLanguage ("es");
    // These long tooltips are checked only at their start or end, so the rest of each text can
    // change without failing the test.
    EXPECT_TRUE (tr ("How much of the short changes in level stay in the performance. At 0 % every word is levelled, at 100 % only the phrase level is.")
                     .startsWith (test::utf8 ("Qu\xc3\xa9 parte de los cambios cortos de nivel")));
    EXPECT_TRUE (tr ("How readily a sound counts as a breath, and how much of the added gain it takes back.")
                     .endsWith (test::utf8 ("y qu\xc3\xa9 parte de la ganancia a\xc3\xb1" "adida se retira.")));
}
} // namespace
} // namespace kestrovan
