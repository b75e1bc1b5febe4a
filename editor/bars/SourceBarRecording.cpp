// The source bar's two ways of turning the processed sound into files: recording what the
// application outputs, and exporting the loaded file through the current settings. Message thread.
#include "editor/bars/SourceBar.h"

#include "editor/bars/StandaloneWrapper.h"
#include "editor/look/UiSettings.h"
#include "editor/text/Translations.h"
#include "engine/files/OfflineRenderer.h"
#include "engine/files/PlatformFolders.h"

namespace kestrovan
{
namespace
{
constexpr int savedMessageTicks = 150; // about 5 s

// The bar that shows the export's result: the one that started it or, after the editor rebuilt
// its widgets, the one that took its place in the same parent.
SourceBar* findResultBar (SourceBar* starter, juce::Component* parent)
{
    if (starter != nullptr || parent == nullptr)
        return starter;

    for (auto* child : parent->getChildren())
        if (auto* bar = dynamic_cast<SourceBar*> (child))
            return bar;

    return nullptr;
}
} // namespace

juce::File getRecordingsFolder()
{
    const auto music = platform::getMusicFolder();
    return music == juce::File() ? juce::File() : music.getChildFile ("KESTROVAN");
}

void SourceBar::toggleRecording()
{
    if (recorder == nullptr)
        return;

    if (recorder->isRecording())
    {
        juce::String error;
        const bool complete = recorder->stop (&error);
        recordButton.setActive (false);

        if (complete)
            showStatus (tr ("Saved to Music/KESTROVAN: {file}", { { "file", recorder->getFile().getFileName() } }),
                        savedMessageTicks);
        else
            showInfoAlert (this, tr ("Record"), error);

        return;
    }

    const auto folder = getRecordingsFolder();

    if (folder == juce::File())
    {
        showInfoAlert (this, tr ("Record"), tr ("The Music folder cannot be found."));
        return;
    }

    const auto format = (Recorder::Format) juce::jlimit (0, 2, settings->getRecordFormat());
    const auto file = folder.getChildFile ("KESTROVAN " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H-%M-%S")
                                           + Recorder::getFileExtension (format));

    // The wrapper keeps a rate of its own while no device runs; a recording started then would
    // never receive a sample.
    const double rate = isDeviceRunning() ? processor.getSampleRate() : 0.0;
    juce::String error;

    if (! recorder->start (file, rate, format, &error))
    {
        showInfoAlert (this, tr ("Record"), error);
        return;
    }

    if (isFileSource() && player->hasFile() && ! player->isPlaying())
        player->play();

    statusText.clear();
    statusTicks = 0;
    recordButton.setActive (true);
    repaint();
}

void SourceBar::exportFile()
{
    if (! player->hasFile())
    {
        showInfoAlert (this, tr ("Export"),
                       tr ("Open an audio file first. The export renders that file through the current settings."));
        return;
    }

    if (renderer.isThreadRunning())
    {
        renderer.signalThreadShouldExit(); // reported as "Export cancelled"
        return;
    }

    const auto source = player->getFile();
    const auto proposed = source.getSiblingFile (source.getFileNameWithoutExtension() + " (KESTROVAN).wav");
    chooser = std::make_unique<juce::FileChooser> (tr ("Export processed audio"), proposed, "*.wav", useNativeDialogs);

    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [bar = juce::Component::SafePointer<SourceBar> (this), source] (const juce::FileChooser& dialog)
                          {
                              const auto chosen = dialog.getResult();

                              if (bar != nullptr && chosen != juce::File())
                                  bar->confirmExport (source, chosen);
                          });
}

void SourceBar::confirmExport (const juce::File& source, const juce::File& chosen)
{
    const auto destination = chosen.withFileExtension ("wav");

    // The dialog asked about the name it showed; a different file that the forced extension
    // lands on is asked about here.
    if (destination == chosen || ! destination.exists())
    {
        startExport (source, destination);
        return;
    }

    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (tr ("Export"))
                                      .withMessage (tr ("{file} already exists. Do you want to replace it?",
                                                        { { "file", destination.getFileName() } }))
                                      .withButton (tr ("Replace"))
                                      .withButton (tr ("Cancel"))
                                      .withAssociatedComponent (this),
                                  [bar = juce::Component::SafePointer<SourceBar> (this), source, destination] (int result)
                                  {
                                      if (bar != nullptr && result == 1)
                                          bar->startExport (source, destination);
                                  });
}

void SourceBar::startExport (const juce::File& source, const juce::File& destination)
{
    // Exactly the current settings, presets and A/B state, or nothing: the defaults would give a
    // file that sounds like no setting the user made.
    const auto state = processor.presetManager->createState();

    if (state == nullptr)
    {
        showInfoAlert (this, tr ("Export"), tr ("The current settings could not be read, so nothing was exported."));
        return;
    }

    OfflineRenderer::Job job { source, destination, {} };
    juce::AudioProcessor::copyXmlToBinary (*state, job.state);

    showStatus (tr ("Exporting..."), 0);

    // The result goes to whichever bar is on screen when it arrives, even after a rebuild.
    const bool started = renderer.start (job, [bar = juce::Component::SafePointer<SourceBar> (this),
                                               parent = juce::Component::SafePointer<juce::Component> (getParentComponent())] (
                                                  bool success, juce::String message)
                                         {
                                             if (auto* target = findResultBar (bar.getComponent(), parent.getComponent()))
                                                 target->showExportResult (success, message);
                                         });

    if (! started)
        showExportResult (false, tr ("The export could not start."));
}

void SourceBar::showExportResult (bool success, const juce::String& message)
{
    showStatus (message, 0);

    if (! success)
        showInfoAlert (this, tr ("Export"), message);
}
} // namespace kestrovan
