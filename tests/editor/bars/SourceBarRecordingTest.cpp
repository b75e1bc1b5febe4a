// Recording from the source bar: the record button starts a new file in Music/KESTROVAN of the
// chosen format, audio flows through the processor into it, the second click finishes it and
// names it; the button blinks meanwhile. Every way a recording can fail is shown.
#include "editor/look/Skins.h"
#include "editor/look/UiSettings.h"
#include "engine/files/AudioFileFormats.h"

#include "support/editor/ControlTestSupport.h"
#include "support/editor/EditorTestSupport.h"
#include "support/editor/SourceBarRig.h"
#include "support/editor/TestStandaloneWrapper.h"

#include "engine/files/FilePlayerFixtures.h"

#include <regex>

namespace kestrovan
{
namespace
{
using Source = KestrovanAudioProcessor::InputSource;


// Deleting the recordings folder's parent before and after each test lets recordings() see only
// what this test wrote; the destructor also resets the stored format so the next test starts from
// 0.
class SourceBarRecording : public test::SourceBarRig
{
protected:
    SourceBarRecording() { getRecordingsFolder().getParentDirectory().deleteRecursively(); }

    ~SourceBarRecording() override
    {
        UiSettings::getShared()->setRecordFormat (0);
        // The unwritable-folder case leaves this folder read-only, and it has to be made writable
        // again before it can be deleted.
        getRecordingsFolder().getParentDirectory().setReadOnly (false, true);
        getRecordingsFolder().getParentDirectory().deleteRecursively();
    }

    juce::Array<juce::File> recordings() const
    {
        // Only files directly in the folder count, so a stray subfolder would not be taken for a
        // recording.
        return getRecordingsFolder().findChildFiles (juce::File::findFiles, false);
    }

    // The red of the recording pill, right in the content area.
    int pillPixels()
    {
        const auto area = SourceBarTestAccess::content (*bar);
        // Keeps the rightmost 86 px of the content area, where the pill sits: an area 585 px wide
        // keeps x from 499 on, relative to its left edge.
        const auto image = test::render (*bar, juce::Colours::black).getClippedImage (area.withTrimmedLeft (area.getWidth() - 86));
        return test::countPixels (image, [] (juce::Colour c) { return test::nearColour (c, palette::alertRed, 10); });
    }
};

struct FormatCase
{
    int stored; // the setting "recordFormat", as the settings menu or a damaged file leaves it
    const char* extension;
    const char* formatName;
    bool fileSource;
};

class RecordingFormats : public SourceBarRecording, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P (RecordingFormats, WritesWhatWasProcessedIntoANewFileAndNamesIt)
{
    const auto& c = GetParam();
    // The stored value is set before recording starts; -1 and 5 are outside the menu's values and
    // still give a WAV and an Ogg file in the cases below.
    UiSettings::getShared()->setRecordFormat (c.stored);
    prepare();

    if (c.fileSource)
    {
        // A file loaded and paused: the recording starts it playing.
        ASSERT_TRUE (processor->filePlayer->loadFile (makeToneFile ("take.wav", 3.0)));
        bar->setInputSource (Source::audioFile);
    }

    // If recording did not start, the alert's text is printed with the failure.
    click (test::barButton::record);
    ASSERT_TRUE (processor->recorder->isRecording()) << test::alertText();
    // Only a loaded, paused file is started by recording; the live input leaves the player
    // stopped.
    EXPECT_EQ (processor->filePlayer->isPlaying(), c.fileSource);
    EXPECT_TRUE (iconButton (test::barButton::record).isActive());
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "");

    // The buffer returned is what the processor produced, which the file must match.
    const auto processed = runAudio (80, 0.2f);
    // A tick is needed before the pill is drawn; after the second click it is gone without one.
    bar->tick();
    EXPECT_GT (pillPixels(), 0);

    click (test::barButton::record);
    EXPECT_FALSE (processor->recorder->isRecording());
    EXPECT_FALSE (iconButton (test::barButton::record).isActive());
    EXPECT_EQ (pillPixels(), 0);

    const auto files = recordings();
    ASSERT_EQ (files.size(), 1);
    const auto file = files[0];
    EXPECT_EQ (processor->recorder->getFile(), file);
    // Matches "KESTROVAN " followed by a date and a time of day with dashes, then the extension,
    // whose dot is escaped by the preceding backslash.
    EXPECT_TRUE (std::regex_match (file.getFileName().toStdString(),
                                   std::regex ("KESTROVAN \\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}\\" + std::string (c.extension))))
        << file.getFileName();
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "Saved to Music/KESTROVAN: " + file.getFileName());

    auto reader = test::openAudioFile (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), c.formatName);
    // The file takes the rate that prepare() gave the processor.
    EXPECT_EQ (reader->sampleRate, 48000.0);
    // Equal lengths mean no sample was dropped or added between processing and the file.
    ASSERT_EQ (reader->lengthInSamples, processed.getNumSamples());
    const auto recorded = test::readAudioFile (file);

    for (int channel = 0; channel < 2; ++channel)
    {
        // Guards against a silent run, where matching samples would prove nothing.
        ASSERT_GT (processed.getRMSLevel (channel, 0, processed.getNumSamples()), 0.01f);

        // Vorbis is lossy, so only the RMS level is compared, within 5%.
        if (juce::String (c.extension) == ".ogg")
        {
            const int n = processed.getNumSamples();
            EXPECT_NEAR (recorded.getRMSLevel (channel, 0, n) / processed.getRMSLevel (channel, 0, n), 1.0f, 0.05f);
            continue;
        }

        // WAV and FLAC must hold every processed sample to within 1.0e-6.
        for (int s = 0; s < processed.getNumSamples(); ++s)
            ASSERT_NEAR (recorded.getSample (channel, s), processed.getSample (channel, s), 1.0e-6f) << s;
    }

    // The message goes after about five seconds.
    for (int i = 0; i < 150; ++i)
        bar->tick();

    // 150 ticks make about five seconds, so the bar counts time at 30 ticks a second.
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "");
}

// Each test is named from extension, source and index: the format setting 2 is the fourth case and
// becomes "oggFile3", setting 5 becomes "oggLive4".
INSTANTIATE_TEST_SUITE_P (SourceBar, RecordingFormats,
                          ::testing::Values (FormatCase { -1, ".wav", "WAV file", false },
                                             FormatCase { 0, ".wav", "WAV file", true },
                                             FormatCase { 1, ".flac", "FLAC file", false },
                                             FormatCase { 2, ".ogg", "Ogg-Vorbis file", true },
                                             FormatCase { 5, ".ogg", "Ogg-Vorbis file", false }),
                          [] (const auto& info)
                          { return juce::String (info.param.extension).substring (1).toStdString()
                                 + (info.param.fileSource ? "File" : "Live") + std::to_string (info.index); });

// The button is on for ticks 0 to 19 of each 30-tick cycle: tick 20 is off, tick 30 on again.
TEST_F (SourceBarRecording, TheButtonBlinksTwoThirdsOnAndANewRecordingGoesOnInTheSamePhase)
{
    prepare();
    click (test::barButton::record);
    ASSERT_TRUE (processor->recorder->isRecording());

    for (int tick = 1; tick <= 45; ++tick)
    {
        bar->tick();
        EXPECT_EQ (iconButton (test::barButton::record).isActive(), tick % 30 < 20) << tick;
    }

    click (test::barButton::record);
    bar->tick();
    EXPECT_FALSE (iconButton (test::barButton::record).isActive());

    // On at the start, then on from where the last one stopped: tick 46 is 16 in the cycle.
    click (test::barButton::record);
    EXPECT_TRUE (iconButton (test::barButton::record).isActive());

    for (int tick = 46; tick <= 50; ++tick)
    {
        bar->tick();
        EXPECT_EQ (iconButton (test::barButton::record).isActive(), tick % 30 < 20) << tick;
    }

    // Stops the second recording so that no recording is still open when the fixture cleans up.
    click (test::barButton::record);
}

struct FailureCase
{
    const char* name;
    bool unwritableFolder;
    bool wrapper;
    bool device;
    const char* message; // after "Record. "; empty: the recordings folder's path follows "Could not write to "
};

class RecordingFailures : public SourceBarRecording, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P (RecordingFailures, AreAlertedAndLeaveNoFileAndNoPill)
{
    const auto& c = GetParam();
    // The recordings folder's parent: the case that blocks the folder locks this directory, and
    // the final check counts what is left in it.
    const auto music = getRecordingsFolder().getParentDirectory();
    std::unique_ptr<test::TestStandaloneWrapper> wrapper;

    if (c.unwritableFolder)
    {
        // A file in the way of the folder stops even a process that may write anywhere.
        ASSERT_TRUE (music.createDirectory());
        // A text file at the recordings folder's path, inside a read-only parent, leaves nowhere
        // to create the folder.
        ASSERT_TRUE (getRecordingsFolder().replaceWithText ("in the way"));
        ASSERT_TRUE (music.setReadOnly (true));
    }

    if (c.wrapper)
    {
        wrapper = std::make_unique<test::TestStandaloneWrapper>();

        if (c.device)
        {
            wrapper->device = std::make_unique<test::TestAudioDevice> ("Speakers", 44100.0, 512, 2);
            // A device that exists but is not playing fails like having no device at all.
            wrapper->device->playing = false;
        }

        makeBar(); // as in the application, the bar comes with the wrapper there
    }

    // The framework's wrapper gives the processor a rate even while no device runs.
    prepare (44100.0);
    click (test::barButton::record);

    const auto expected = juce::String (c.message).isEmpty() ? "Could not write to " + getRecordingsFolder().getFullPathName()
                                                              : juce::String (c.message);
    EXPECT_EQ (test::alertText(), "Record. " + expected);
    test::dismissAlert();

    EXPECT_FALSE (processor->recorder->isRecording());
    EXPECT_FALSE (iconButton (test::barButton::record).isActive());
    bar->tick();
    EXPECT_EQ (pillPixels(), 0);
    // Only the blocking text file may remain; any other case leaves the folder empty.
    EXPECT_EQ (music.findChildFiles (juce::File::findFilesAndDirectories, true).size(), c.unwritableFolder ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (SourceBar, RecordingFailures,
                          ::testing::Values (FailureCase { "UnwritableMusicFolder", true, false, false, "" },
                                             FailureCase { "NoDevice", false, true, false, "The audio device is not running." },
                                             FailureCase { "DeviceStopped", false, true, true, "The audio device is not running." }),
                          [] (const auto& info) { return std::string (info.param.name); });

#if ! JUCE_WINDOWS
TEST_F (SourceBarRecording, ADiskThatFillsUpIsAlertedInsteadOfTheSavedMessage)
{
    prepare();
    click (test::barButton::record);
    ASSERT_TRUE (processor->recorder->isRecording());
    const auto file = processor->recorder->getFile();

    {
        // The limit holds only inside this scope, so the click that finishes the file still falls
        // under it.
        test::FileSizeLimit full (64 * 1024);

        for (int i = 0; i < 10; ++i)
        {
            runAudio (10, 0.2f);
            juce::Thread::sleep (2);
        }

        click (test::barButton::record);
    }

    // The alert replaces the "Saved to" message, which is why the status stays empty.
    EXPECT_EQ (test::alertText(), "Record. Writing failed (disk full?): " + file.getFullPathName());
    test::dismissAlert();
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "");
    EXPECT_FALSE (iconButton (test::barButton::record).isActive());
}
#endif
} // namespace
} // namespace kestrovan
