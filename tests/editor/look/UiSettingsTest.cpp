// The shared interface settings, on real files in the scratch XDG_CONFIG_HOME that the test main
// sets up.
#include "editor/text/Translations.h"
#include "editor/look/UiSettings.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrovan
{
namespace
{
class UiSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path must not be empty, or the deletions below would run against an empty file's
        // folder.
        file = UiSettings::getSettingsFile();
        ASSERT_NE (file, juce::File());
        // Every test starts with an empty settings folder.
        deleteSettingsFiles();
        // No sleeping between attempts to read; the tests that need the pause replace it.
        UiSettings::getFileSteps().pauseBeforeRetry = [] {};
    }

    void TearDown() override
    {
        // The default move and pause steps are put back so hooks replaced by one test do not reach
        // the next.
        UiSettings::getFileSteps() = UiSettings::makeDefaultFileSteps();
        deleteSettingsFiles();
    }

    // Deletes every file directly in the settings folder, including moved-aside copies, but not
    // subfolders.
    void deleteSettingsFiles() const
    {
        for (const auto& f : file.getParentDirectory().findChildFiles (juce::File::findFiles, false))
            f.deleteFile();
    }

    juce::Array<juce::File> filesInFolder() const
    {
        return file.getParentDirectory().findChildFiles (juce::File::findFiles, false);
    }

    // What another process would find in the file: the values as saved on disk.
    std::unique_ptr<juce::PropertiesFile> readFromDisk() const
    {
        juce::PropertiesFile::Options options;
        // The file is read as XML properties, the format the settings are written in.
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return std::make_unique<juce::PropertiesFile> (file, options);
    }

    // Writes values into the file as an earlier run (or the other deliverable) would have.
    void writeToDisk (std::initializer_list<std::pair<const char*, juce::var>> values) const
    {
        // Existing values are loaded first, so only the given keys are changed.
        auto disk = readFromDisk();

        for (const auto& [key, value] : values)
            disk->setValue (key, value);

        // ASSERT in a void helper stops only this helper, not the calling test.
        ASSERT_TRUE (disk->save());
    }

    juce::File file;
};

TEST_F (UiSettingsTest, LivesInTheProductFolderOfTheScratchConfigHome)
{
    const auto configHome = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));

    // The scratch folder name shows the tests never touch a real user configuration.
    EXPECT_TRUE (configHome.getFullPathName().contains ("kestrovan-tests-"));
    EXPECT_EQ (file, configHome.getChildFile ("HALDENMOORAUDIO/KESTROVAN/KESTROVAN.settings"));
}

TEST_F (UiSettingsTest, WithoutAFileEveryKeyHasItsDefaultAndNothingIsWritten)
{
    {
        // Scoped so the instance is released, and would save if it had changes, before the file is
        // checked.
        const auto settings = UiSettings::getShared();

        EXPECT_EQ (settings->getSkin(), 0);
        EXPECT_EQ (settings->getLanguage(), getSystemLanguageCode());
        EXPECT_TRUE (settings->getFavourites().isEmpty());
        EXPECT_TRUE (settings->isMicrophoneOn());
        EXPECT_EQ (settings->getRecordFormat(), 0);
        EXPECT_EQ (settings->getModuleLayout(), "range:1,music:1,protection:1");
        EXPECT_TRUE (settings->isPresetPanelShown());
    }

    // Reading defaults alone writes no file.
    EXPECT_FALSE (file.exists());
}

TEST_F (UiSettingsTest, SkinIsClampedOnReadingButRecordFormatIsNot)
{
    struct Case { int stored, skin, recordFormat; };

    // Skin is clamped into 0..3 (7 and 9 become 3, -2 becomes 0); the record format comes back
    // exactly as stored.
    for (const auto& c : { Case { 7, 3, 7 }, Case { -2, 0, -2 }, Case { 2, 2, 2 }, Case { 9, 3, 9 } })
    {
        writeToDisk ({ { "skin", c.stored }, { "recordFormat", c.stored } });
        // The previous iteration's holder was released at the end of its body, so this instance
        // reads the newly written file.
        const auto settings = UiSettings::getShared();

        EXPECT_EQ (settings->getSkin(), c.skin) << c.stored;
        EXPECT_EQ (settings->getRecordFormat(), c.recordFormat) << c.stored;
    }
}

TEST_F (UiSettingsTest, SettersStoreValuesUnchanged)
{
    {
        const auto settings = UiSettings::getShared();
        settings->setSkin (7);
        settings->setRecordFormat (-1);
        settings->setModuleLayout ("music:0,range:1,protection:1");
        settings->setPresetPanelShown (false);
        settings->setMicrophoneOn (false);
        // The getter clamps, but the setter keeps the 7 as given.
        EXPECT_EQ (settings->getSkin(), 3);
    }

    const auto disk = readFromDisk();
    // On disk the values are exactly what was set, unclamped.
    EXPECT_EQ (disk->getIntValue ("skin"), 7);
    EXPECT_EQ (disk->getIntValue ("recordFormat"), -1);
    EXPECT_EQ (disk->getValue ("moduleLayout"), "music:0,range:1,protection:1");
    EXPECT_FALSE (disk->getBoolValue ("presetPanel", true));
    EXPECT_FALSE (disk->getBoolValue ("microphoneOn", true));
}

TEST_F (UiSettingsTest, AnEmptyLanguageRemovesTheKeySoTheSystemLanguageAppliesAgain)
{
    // With LC_ALL and LC_MESSAGES unset, LANG alone sets the system language; all three are
    // restored when the scope ends.
    const test::ScopedEnvironment environment { { "LC_ALL", std::nullopt },
                                                { "LC_MESSAGES", std::nullopt },
                                                { "LANG", "de_DE.UTF-8" } };
   #if ! JUCE_WINDOWS
    EXPECT_EQ (getSystemLanguageCode(), "de");
   #endif
    {
        const auto settings = UiSettings::getShared();
        EXPECT_EQ (settings->getLanguage(), getSystemLanguageCode());

        settings->setLanguage ("ru");
        EXPECT_EQ (settings->getLanguage(), "ru");
    }

    // The value was saved when the holder let go at the end of the block above.
    EXPECT_EQ (readFromDisk()->getValue ("language"), "ru");

    {
        const auto settings = UiSettings::getShared();
        EXPECT_EQ (settings->getLanguage(), "ru");
        // An empty language falls back to the system language in memory.
        settings->setLanguage ({});
        EXPECT_EQ (settings->getLanguage(), getSystemLanguageCode());
    }

    // On disk the key is removed, not stored as an empty value.
    EXPECT_FALSE (readFromDisk()->containsKey ("language"));
}

TEST_F (UiSettingsTest, StoredFavouritesSkipEmptyAndBlankLines)
{
    // Empty lines and lines holding only spaces are dropped; the backslash path is kept as it is.
    writeToDisk ({ { "favourites", "\n\nLead Vocal\n \nPodcast Host\nC:\\Vocals" } });
    const auto settings = UiSettings::getShared();

    EXPECT_EQ (settings->getFavourites(), juce::StringArray ({ "Lead Vocal", "Podcast Host", "C:\\Vocals" }));
    EXPECT_TRUE (settings->isFavourite ("Podcast Host"));
    // Matching is case-sensitive, and a blank name is never a favourite.
    EXPECT_FALSE (settings->isFavourite ("podcast host"));
    EXPECT_FALSE (settings->isFavourite (" "));
}

TEST_F (UiSettingsTest, TogglingAppendsRemovesAndMovesToTheEnd)
{
    {
        const auto settings = UiSettings::getShared();
        // Each new name is appended at the end of the list.
        settings->toggleFavourite ("Lead Vocal");
        settings->toggleFavourite ("Rap");
        settings->toggleFavourite ("Choir");
        EXPECT_EQ (settings->getFavourites(), juce::StringArray ({ "Lead Vocal", "Rap", "Choir" }));

        settings->toggleFavourite ("Rap");
        EXPECT_FALSE (settings->isFavourite ("Rap"));

        // Toggling twice removes the name and then adds it back at the end; the lower-case name is
        // a separate entry.
        settings->toggleFavourite ("Lead Vocal");
        settings->toggleFavourite ("Lead Vocal");
        settings->toggleFavourite ("lead vocal");
        EXPECT_EQ (settings->getFavourites(), juce::StringArray ({ "Choir", "Lead Vocal", "lead vocal" }));
    }

    // On disk the favourites are one string joined by newlines.
    EXPECT_EQ (readFromDisk()->getValue ("favourites"), "Choir\nLead Vocal\nlead vocal");
    EXPECT_EQ (UiSettings::getShared()->getFavourites(), juce::StringArray ({ "Choir", "Lead Vocal", "lead vocal" }));
}

TEST_F (UiSettingsTest, AnyPresetNameRoundTripsAsAFavourite)
{
    // Newlines, XML markup, backslashes, quotes, entities, non-ASCII text and padding spaces must
    // all come back unchanged through the file.
    const juce::StringArray names { "Lead\nVocal",
                                    "<preset name='Lead'/>",
                                    "<a b='c'>x</a>",
                                    "Two\r\nLines",
                                    "C:\\Presets\\new",
                                    "Ends in \\",
                                    "A\\nB",
                                    "\\<",
                                    "Quote \"x\" & 'y' &amp;",
                                    test::utf8 ("\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0 ni\xc3\xb1o"),
                                    "  padded  " };
    {
        const auto settings = UiSettings::getShared();

        for (const auto& name : names)
            settings->toggleFavourite (name);
    }

    // The writing holder was released, so this is a new instance reading the saved file.
    const auto settings = UiSettings::getShared(); // read afresh from the file
    EXPECT_EQ (settings->getFavourites(), names);

    for (const auto& name : names)
        EXPECT_TRUE (settings->isFavourite (name)) << name;
}

TEST_F (UiSettingsTest, AFileThatReadsOnALaterAttemptIsReadAndKept)
{
    writeToDisk ({ { "skin", 2 }, { "favourites", "Lead Vocal" } });
    // The complete file contents, used first to cut it short and then to restore it.
    const auto whole = file.loadFileAsString();

    // Caught half written: the other deliverable is replacing it, and has finished by the retry.
    ASSERT_TRUE (file.replaceWithText (whole.substring (0, whole.length() / 2)));
    // The first read fails on the half file; the second pause puts the whole file back, so the
    // third attempt reads it.
    int pauses = 0;
    UiSettings::getFileSteps().pauseBeforeRetry = [&] {
        if (++pauses == 2)
            file.replaceWithText (whole);
    };

    const auto settings = UiSettings::getShared();
    EXPECT_EQ (pauses, 2);
    EXPECT_EQ (settings->getSkin(), 2);
    EXPECT_TRUE (settings->isFavourite ("Lead Vocal"));
    // A read that succeeds on a retry is not reported as a failure.
    EXPECT_FALSE (settings->takeReadFailure().has_value());
    // Nothing was moved aside, so the folder still holds only the settings file.
    EXPECT_EQ (filesInFolder(), juce::Array<juce::File> { file });
}

struct UnreadableCase
{
    const char* name;
    std::function<void (const juce::File&)> write;
};

TEST_F (UiSettingsTest, AnUnreadableFileIsMovedAsideAndReportedNeverWrittenOver)
{
    const UnreadableCase cases[] = {
        { "truncated", [this] (const juce::File& f) {
             // The file is written complete and then cut 20 characters short.
             writeToDisk ({ { "skin", 2 }, { "language", "ru" } });
             const auto whole = f.loadFileAsString();
             f.replaceWithText (whole.substring (0, whole.length() - 20));
         } },
        { "binary", [] (const juce::File& f) { f.replaceWithData ("\x01\x9f\0\xff<\x02", 6); } },
        { "empty", [] (const juce::File& f) { f.replaceWithText ({}); } },
        { "another format", [] (const juce::File& f) { f.replaceWithText ("<KESTROVAN><PARAM id=\"skin\"/></KESTROVAN>"); } },
    };

    for (const auto& c : cases)
    {
        // Every failure in this iteration is labelled with the case name.
        SCOPED_TRACE (c.name);
        deleteSettingsFiles();
        // The folder must exist for the cases that write the file directly instead of through
        // writeToDisk.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        c.write (file);
        // The original bytes are kept to compare against the copy moved aside.
        juce::MemoryBlock original;
        ASSERT_TRUE (file.loadFileAsData (original));

        int pauses = 0;
        UiSettings::getFileSteps().pauseBeforeRetry = [&] { ++pauses; };

        juce::File keptAs;
        {
            const auto settings = UiSettings::getShared();
            // Three pauses between read attempts, then the read gives up.
            EXPECT_EQ (pauses, 3);
            // When the read gives up, the instance falls back to its defaults.
            EXPECT_EQ (settings->getSkin(), 0);

            const auto failure = settings->takeReadFailure();
            ASSERT_TRUE (failure.has_value());
            EXPECT_TRUE (failure->movedAside);
            keptAs = failure->keptAs;
            EXPECT_NE (keptAs, file);
            EXPECT_EQ (keptAs.getParentDirectory(), file.getParentDirectory());
            // The copy sits in the same folder under a new name with the prefix checked here.
            EXPECT_TRUE (keptAs.getFileName().startsWith ("KESTROVAN (unreadable ")) << keptAs.getFileName();
            // The failure is handed out once; a second take finds nothing.
            EXPECT_FALSE (settings->takeReadFailure().has_value()); // said once

            // This change is saved on release, to a new file where the unreadable one was.
            settings->setSkin (3);
        }

        juce::MemoryBlock kept;
        ASSERT_TRUE (keptAs.loadFileAsData (kept));
        // The moved copy is byte for byte the original file.
        EXPECT_EQ (kept, original);
        EXPECT_EQ (readFromDisk()->getIntValue ("skin"), 3); // a new file where the old one was
        // The new file reads cleanly, so a new instance reports no failure.
        EXPECT_FALSE (UiSettings::getShared()->takeReadFailure().has_value());
    }
}

TEST_F (UiSettingsTest, AnUnreadableFileThatCannotBeMovedIsLeftAsItIs)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // XML cut off in the middle of an attribute, so the read fails.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"skin\" val"));
    // Every move is refused, so the unreadable file cannot be set aside.
    UiSettings::getFileSteps().move = [] (const juce::File&, const juce::File&) { return false; };

    {
        const auto settings = UiSettings::getShared();
        const auto failure = settings->takeReadFailure();
        ASSERT_TRUE (failure.has_value());
        EXPECT_FALSE (failure->movedAside);
        // When the move fails, the report points at the original file, still in place.
        EXPECT_EQ (failure->keptAs, file);

        // The settings still work, in memory.
        settings->setSkin (2);
        settings->toggleFavourite ("Lead Vocal");
        EXPECT_EQ (settings->getSkin(), 2);
        EXPECT_TRUE (settings->isFavourite ("Lead Vocal"));
    }

    // Even after changes and the release, the unreadable file is left exactly as it was.
    EXPECT_EQ (file.loadFileAsString(), "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"skin\" val");
    // No other file was created beside it.
    EXPECT_EQ (filesInFolder(), juce::Array<juce::File> { file });
}

TEST_F (UiSettingsTest, MicrophoneHintIsOfferedOnceAcrossInstances)
{
    {
        const auto settings = UiSettings::getShared();
        // The hint is offered once; later takes, even from a new instance that reads the file,
        // return false.
        EXPECT_TRUE (settings->takeMicrophoneHint());
        EXPECT_FALSE (settings->takeMicrophoneHint());
    }

    EXPECT_FALSE (UiSettings::getShared()->takeMicrophoneHint());
}

TEST_F (UiSettingsTest, HoldersShareOneInstanceAndANewOneReadsTheFileAfresh)
{
    auto first = UiSettings::getShared();
    auto second = UiSettings::getShared();
    // Both holders share the one instance.
    EXPECT_EQ (first.get(), second.get());

    // While an instance lives it keeps its own values; the file is read only on creation.
    writeToDisk ({ { "skin", 2 } });
    // A live instance does not see a later write to the file.
    EXPECT_EQ (second->getSkin(), 0);

    first.reset();
    // The instance lives on while the second holder still has it.
    EXPECT_EQ (second->getSkin(), 0);
    second.reset();

    // Written again after the last holder lets go, so the check does not depend on what that
    // release left on disk.
    writeToDisk ({ { "skin", 2 } });
    // A new instance reads the file when it is created.
    EXPECT_EQ (UiSettings::getShared()->getSkin(), 2);
}

TEST_F (UiSettingsTest, AChangeJustBeforeTheLastHolderLetsGoIsOnDisk)
{
    auto editorOne = UiSettings::getShared();
    auto editorTwo = UiSettings::getShared();

    editorOne.reset();
    editorTwo->setSkin (1);
    editorTwo->setPresetPanelShown (false);
    // The changes have not yet been written while a holder remains.
    EXPECT_FALSE (readFromDisk()->containsKey ("skin")); // the save timer has not run yet
    // The release of the last holder writes the pending changes at once.
    editorTwo.reset();

    const auto disk = readFromDisk();
    EXPECT_EQ (disk->getIntValue ("skin", -1), 1);
    EXPECT_FALSE (disk->getBoolValue ("presetPanel", true));
}

#if ! JUCE_WINDOWS
TEST_F (UiSettingsTest, SystemLanguageComesFromTheLocaleVariables)
{
    // An empty optional means the variable is unset, which is not the same as set to an empty
    // string.
    struct Case { std::optional<const char*> all, messages, lang; const char* code; };

    // LC_ALL wins over LC_MESSAGES, which wins over LANG; empty values fall through, "ES" becomes
    // "es", and "C", "C.UTF-8" or nothing at all give "en".
    for (const auto& c : { Case { std::nullopt, std::nullopt, "ru_RU.UTF-8", "ru" },
                           Case { std::nullopt, "es_ES.UTF-8", "ru_RU.UTF-8", "es" },
                           Case { "pt_BR.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8", "pt" },
                           Case { "", "", "ES", "es" },
                           Case { "C", std::nullopt, "ru_RU.UTF-8", "en" },
                           Case { std::nullopt, std::nullopt, "C.UTF-8", "en" },
                           Case { std::nullopt, std::nullopt, std::nullopt, "en" } })
    {
        // The environment is restored at the end of each iteration.
        const test::ScopedEnvironment environment { { "LC_ALL", c.all }, { "LC_MESSAGES", c.messages }, { "LANG", c.lang } };
        // An unset LANG is labelled "(unset)" in the failure message.
        EXPECT_EQ (getSystemLanguageCode(), c.code) << c.lang.value_or ("(unset)");
    }
}
#endif
} // namespace
} // namespace kestrovan
