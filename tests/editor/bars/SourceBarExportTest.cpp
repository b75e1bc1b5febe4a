// Export from the source bar: the save dialog, the name it proposes and the one forced onto the
// choice, the render through the live settings, cancelling with a second click, and the result
// reaching the bar on screen even when the editor rebuilt its widgets meanwhile.
#include "editor/look/Skins.h"

#include "support/MessageLoop.h"
#include "support/editor/SourceBarRig.h"

#include "engine/files/FilePlayerFixtures.h"

namespace kestrovan
{
namespace
{

// Each test starts with a prepared processor and a one-second tone file, take.wav, already opened
// in the bar.
class SourceBarExport : public test::SourceBarRig
{
protected:
    SourceBarExport()
    {
        prepare();
        source = makeToneFile ("take.wav", 1.0);
        EXPECT_TRUE (bar->openFile (source));
    }

    // Waits up to a minute until the render thread has stopped and the status holds a result, not
    // the empty start or "Exporting...".
    bool waitForResult()
    {
        return test::runMessagesUntil (
            [this]
            {
                const auto status = SourceBarTestAccess::status (*bar);
                return ! renderer.isThreadRunning() && status.isNotEmpty() && status != "Exporting...";
            },
            60000);
    }

    // What a private processor with the live processor's state makes of the source.
    juce::AudioBuffer<float> renderDirectly()
    {
        // The job renders the same source into a separate file, with the state filled in from the
        // live processor on the next line.
        OfflineRenderer::Job job { source, temp.folder.getChildFile ("direct.wav"), {} };
        processor->getStateInformation (job.state);
        KestrovanAudioProcessor direct (false);
        juce::AudioFormatManager formats;
        registerAudioFileFormats (formats);
        std::atomic<float> progress { 0.0f };
        juce::String message;
        // The cancel check always returns false, so this reference render runs to the end.
        EXPECT_TRUE (OfflineRenderer::render (job, direct, formats, progress, [] { return false; }, message)) << message;
        auto result = test::readAudioFile (job.destination);
        // The reference file is deleted so that the temporary folder keeps only the files the test
        // itself checks.
        job.destination.deleteFile();
        return result;
    }

    juce::File source;
};

TEST_F (SourceBarExport, RendersTheFileThroughTheLiveSettingsIntoTheChosenFile)
{
    // Settings of the user's own, and a bypass that the export ignores.
    test::setParameter (*processor, "outputGain", -9.0f);
    test::setParameter (*processor, "target", -30.0f);
    // Bypass is switched on, yet the export must still process the file.
    test::setParameter (*processor, "bypass", 1.0f);

    click (test::barButton::exportFile);
    const auto proposed = test::proposedFile();
    // Proposed: the source's folder and base name with " (KESTROVAN)" appended, always as .wav.
    EXPECT_EQ (proposed, temp.folder.getChildFile ("take (KESTROVAN).wav"));
    test::answerFileDialog (proposed);

    ASSERT_TRUE (waitForResult());
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "Exported take (KESTROVAN).wav");
    EXPECT_EQ (test::alertText(), "");
    EXPECT_EQ (renderer.getProgress(), 1.0f);
    // After a finished export, no part file is left beside the destination.
    EXPECT_FALSE (OfflineRenderer::getPartFile (proposed).exists());

    const auto exported = test::readAudioFile (proposed);
    const auto expected = renderDirectly();
    // 48000 samples is the one-second tone; the sample-by-sample comparison that follows shows the
    // export matches a separate render with the same state.
    ASSERT_EQ (exported.getNumSamples(), 48000);
    ASSERT_EQ (expected.getNumSamples(), 48000);

    for (int channel = 0; channel < 2; ++channel)
        for (int s = 0; s < 48000; ++s)
            ASSERT_EQ (exported.getSample (channel, s), expected.getSample (channel, s)) << s;

    // Processed, not the bypassed source, and not at the default settings.
    const auto original = test::readAudioFile (source);
    // Target -30 and output -9 leave well under 60% of the source's RMS, which also shows the
    // bypass was ignored.
    EXPECT_LT (exported.getRMSLevel (0, 0, 48000), 0.6f * original.getRMSLevel (0, 0, 48000));
}

// What is typed in the file dialog, what the folder holds before, how the question about the
// forced .wav name is answered, and the status and alert expected afterwards.
struct NameCase
{
    const char* name;
    const char* chosen;      // in the source's folder
    bool destinationExists;  // mix.wav or take.wav before the export
    int answer;              // to the question about the forced name: 1 replace, 0 cancel, -1 none asked
    const char* status;      // empty: nothing exported
    bool alerted;
};

class ExportNames : public SourceBarExport, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P (ExportNames, AForcedNameThatExistsIsAskedAboutAndTheSourceIsNeverOverwritten)
{
    const auto& c = GetParam();
    const auto mix = temp.folder.getChildFile ("mix.wav");

    if (c.destinationExists)
        mix.replaceWithText ("an earlier mix");

    click (test::barButton::exportFile);
    test::answerFileDialog (temp.folder.getChildFile (c.chosen));

    // Only a forced name that already exists brings the question: "mix.mp3" becomes mix.wav, and
    // the question names mix.wav.
    if (c.answer >= 0)
    {
        const auto forced = temp.folder.getChildFile (c.chosen).withFileExtension ("wav");
        EXPECT_EQ (test::alertText(), "Export. " + forced.getFileName() + " already exists. Do you want to replace it?");
        test::dismissAlert (c.answer);
    }

    // An empty expected status means nothing ran: no render, no status, and mix.wav still holds
    // whatever it held before.
    if (juce::String (c.status).isEmpty())
    {
        EXPECT_FALSE (renderer.isThreadRunning());
        EXPECT_EQ (SourceBarTestAccess::status (*bar), "");
        EXPECT_EQ (mix.existsAsFile() ? mix.loadFileAsString() : juce::String(), c.destinationExists ? "an earlier mix" : "");
        return;
    }

    ASSERT_TRUE (waitForResult());
    // "{source}" stands for the source's full path in the expected status.
    const auto status = juce::String (c.status).replace ("{source}", source.getFullPathName());
    EXPECT_EQ (SourceBarTestAccess::status (*bar), status);
    EXPECT_EQ (test::alertText(), c.alerted ? "Export. " + status : juce::String());
    test::dismissAlert();

    // The source still plays what it held.
    EXPECT_EQ (test::readAudioFile (source).getNumSamples(), 48000);
}

// take.wav refuses at once, since it is the source itself; take.mp3 is forced onto take.wav, which
// exists, so the question comes first, and even after Replace the export is refused.
INSTANTIATE_TEST_SUITE_P (
    SourceBar, ExportNames,
    ::testing::Values (NameCase { "NewName", "mix.mp3", false, -1, "Exported mix.wav", false },
                       NameCase { "WithoutExtension", "mix", false, -1, "Exported mix.wav", false },
                       NameCase { "ForcedOntoAnExistingFileReplaced", "mix.mp3", true, 1, "Exported mix.wav", false },
                       NameCase { "ForcedOntoAnExistingFileKept", "mix.mp3", true, 0, "", false },
                       NameCase { "TheSourceItself", "take.wav", false, -1, "Cannot export onto the source file {source}", true },
                       NameCase { "ForcedOntoTheSource", "take.mp3", false, 1, "Cannot export onto the source file {source}", true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (SourceBarExport, ASecondClickCancelsAndLeavesNoPartFile)
{
    // Long enough to be still running when the second click comes.
    const auto longSource = temp.folder.getChildFile ("long.wav");
    // An hour of silence, so the render is still running when the second click comes.
    ASSERT_TRUE (test::writeLongSilentWav (longSource, 48000.0, 3600));
    ASSERT_TRUE (bar->openFile (longSource));

    click (test::barButton::exportFile);
    const auto destination = test::proposedFile();
    test::answerFileDialog (destination);
    ASSERT_TRUE (renderer.isThreadRunning());
    // Waiting for the first progress makes the cancel land mid-render, not before the render has
    // begun.
    ASSERT_TRUE (test::runMessagesUntil ([this] { return renderer.getProgress() > 0.0f; }, 20000));

    // A click while a render runs cancels it; no file dialog opens.
    click (test::barButton::exportFile);
    EXPECT_EQ (test::findFileDialog(), nullptr);
    ASSERT_TRUE (waitForResult());
    EXPECT_LT (renderer.getProgress(), 1.0f);
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "Export cancelled");
    EXPECT_EQ (test::alertText(), "Export. Export cancelled");
    test::dismissAlert();
    EXPECT_FALSE (destination.exists());
    // Neither the destination nor its part file is left after the cancel.
    EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
}

class SourceBarExportWithoutFile : public test::SourceBarRig
{
};

// Without an open file the export only alerts; once a file is open, a cancelled file dialog starts
// nothing.
TEST_F (SourceBarExportWithoutFile, AlertsThatAFileIsNeededAndACancelledDialogDoesNothing)
{
    click (test::barButton::exportFile);
    EXPECT_EQ (test::alertText(),
               "Export. Open an audio file first. The export renders that file through the current settings.");
    test::dismissAlert();

    prepare();
    ASSERT_TRUE (bar->openFile (makeToneFile ("take.wav", 1.0)));
    click (test::barButton::exportFile);
    test::cancelFileDialog();
    EXPECT_FALSE (renderer.isThreadRunning());
    EXPECT_EQ (SourceBarTestAccess::status (*bar), "");
}

class SourceBarInEditor : public test::EditorTest
{
};

// The editor rebuilds every widget when the skin or language changes. An export goes on through
// the rebuild, and the new bar cancels it and shows its result.
TEST_F (SourceBarInEditor, AnExportGoesOnThroughARebuildAndTheNewBarCancelsItAndShowsTheResult)
{
    SourceBar::useNativeDialogs = false;
    test::TemporaryFolder temp;
    auto processor = test::makeProcessor (true);
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    // Long enough to be still running when the new bar's click comes.
    const auto file = temp.folder.getChildFile ("take.wav");
    ASSERT_TRUE (test::writeLongSilentWav (file, 48000.0, 3600));

    test::TestEditor editor (*processor);
    test::MouseDriver mouse (editor);
    // The export button is found by name among the given bar's children and clicked at its centre,
    // converted into editor coordinates.
    const auto clickExport = [&mouse, &editor] (SourceBar& bar)
    {
        for (auto* child : bar.getChildren())
            if (child->getName() == test::barButton::exportFile)
                mouse.click (editor.getLocalPoint (child, child->getLocalBounds().getCentre().toFloat()));
    };

    // A SafePointer, so that the bar's deletion by the rebuild can be checked.
    juce::Component::SafePointer<SourceBar> first (test::findChild<SourceBar> (editor.getCanvas()));
    ASSERT_NE (first.getComponent(), nullptr);
    ASSERT_TRUE (first->openFile (file));
    clickExport (*first);
    const auto destination = test::proposedFile();
    test::answerFileDialog (destination);
    // "Exporting..." shows that the render started by the first bar is running.
    ASSERT_EQ (SourceBarTestAccess::status (*first), "Exporting...");

    // Changing the skin and ticking rebuilds the editor's widgets, deleting the first bar.
    applySkin (1);
    editor.tick();
    EXPECT_EQ (first.getComponent(), nullptr);
    auto* second = test::findChild<SourceBar> (editor.getCanvas());
    ASSERT_NE (second, nullptr);

    // The new bar's click cancels the export the old bar started, and opens no file dialog.
    clickExport (*second);
    EXPECT_EQ (test::findFileDialog(), nullptr);
    // The result reaches the new bar: the status waited for is its own.
    EXPECT_TRUE (test::runMessagesUntil ([second] { return SourceBarTestAccess::status (*second).isNotEmpty(); }, 60000));
    EXPECT_EQ (SourceBarTestAccess::status (*second), "Export cancelled");
    EXPECT_EQ (test::alertText(), "Export. Export cancelled");
    test::dismissAlert();
    EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
}
} // namespace
} // namespace kestrovan
