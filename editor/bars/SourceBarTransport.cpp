// The source bar's source switching, transport, seeking on the waveform and file opening.
// Message thread.
#include "editor/bars/SourceBar.h"

#include "editor/text/Translations.h"
#include "engine/files/PlatformFolders.h"

namespace kestrovan
{
// A click in the content area in file mode seeks when a file is loaded and opens the chooser when
// none is. In live mode, or outside the area, the click is ignored.
void SourceBar::mouseDown (const juce::MouseEvent& e)
{
    if (! hasPlayer() || ! isFileSource() || ! contentArea.contains (e.getPosition()))
        return;

    if (player->hasFile())
        seekTo (e.getPosition().x);
    else
        openFileChooser();
}

// Seeking continues only while the pointer stays inside the content area, and a drag never opens
// the chooser.
void SourceBar::mouseDrag (const juce::MouseEvent& e)
{
    if (hasPlayer() && isFileSource() && contentArea.contains (e.position.roundToInt()))
        seekTo (e.position.roundToInt().x);
}

void SourceBar::seekTo (int x)
{
    // Seeking uses the same waveform width as the painting code, so the text column is left out of
    // the mapping.
    const int waveWidth = std::max (0, contentArea.getWidth() - textColumnWidth);

    if (! player->hasFile() || waveWidth == 0)
        return;

    // For example, with contentArea starting at x 10 and a 480 px wave, a click at x 250 gives
    // 0.5, which is half the length. Clicks over the text column clamp to the end.
    const double p = juce::jlimit (0.0, 1.0, (double) (x - contentArea.getX()) / (double) waveWidth);
    player->setPosition (p * player->getLengthInSeconds());
}

bool SourceBar::isFileSource() const
{
    // The source is read from the processor's atomic each time, so a change made anywhere shows
    // here.
    return processor.inputSource.load() == KestrovanAudioProcessor::InputSource::audioFile;
}

void SourceBar::setInputSource (KestrovanAudioProcessor::InputSource source)
{
    if (! hasPlayer())
        return;

    const bool file = source == KestrovanAudioProcessor::InputSource::audioFile;

    // The processor renders the file's fade-out before the live input takes over.
    if (! file)
        player->pause();

    // The buttons are updated without notification, so their click handlers do not run again.
    processor.inputSource.exchange (source);
    fileButton.setToggleState (file, juce::dontSendNotification);
    liveButton.setToggleState (! file, juce::dontSendNotification);
    repaint();
}

void SourceBar::selectFileSource()
{
    setInputSource (KestrovanAudioProcessor::InputSource::audioFile);
}

void SourceBar::togglePlayback()
{
    if (! hasPlayer())
        return;

    if (! player->hasFile())
    {
        openFileChooser();
        return;
    }

    // Play or pause always switches to the file source first.
    selectFileSource();

    if (player->isPlaying())
        player->pause();
    else if (player->hasReadError())
        showInfoAlert (this, tr ("Playback stopped"), player->getReadError()); // the file plays again only once it is opened anew
    else
        player->play();
}

void SourceBar::openFileChooser()
{
    // The dialog starts in the current file's folder, or in the Music folder when no file is
    // loaded.
    const auto start = player->hasFile() ? player->getFile().getParentDirectory() : platform::getMusicFolder();
    // The chooser is kept as a member so that it lives while the asynchronous dialog is open;
    // opening another replaces it.
    chooser = std::make_unique<juce::FileChooser> (tr ("Open an audio file"), start,
                                                   player->getFormatManager().getWildcardForAllFormats(), useNativeDialogs);

    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [bar = juce::Component::SafePointer<SourceBar> (this)] (const juce::FileChooser& dialog)
                          {
                              const auto result = dialog.getResult();

                              // If the bar is deleted before the dialog closes, the result is
                              // dropped; a cancelled dialog gives an empty file.
                              if (bar != nullptr && result != juce::File())
                                  bar->openFile (result);
                          });
}

bool SourceBar::openFile (const juce::File& file)
{
    if (! hasPlayer())
        return false;

    juce::String error;

    if (! player->loadFile (file, &error))
    {
        showInfoAlert (this, tr ("Cannot open file"), error);
        return false;
    }

    // The thumbnail is given a new input source for the file that just loaded.
    thumbnail->setSource (new juce::FileInputSource (file));
    // The flag is cleared so that a read failure in this new file is reported again.
    readFailureShown = false;
    statusText.clear();
    statusTicks = 0;
    selectFileSource();
    // Opening a file switches to the file source and starts playback straight away.
    player->play();
    return true;
}

void SourceBar::showReadFailure()
{
    // Meant to be called repeatedly: the alert appears once per failure, and readFailureShown
    // stays set until the error clears.
    const bool failed = player->hasReadError();

    if (! failed || readFailureShown)
    {
        readFailureShown = failed; // a newly loaded file reads, and may fail anew
        return;
    }

    readFailureShown = true;

    // The player stops itself as well, a moment later; the play button turns back with this tick.
    player->pause();
    showInfoAlert (this, tr ("Playback stopped"), player->getReadError());
}

// The waveform counts as complete only with a player, a loaded file and a fully loaded thumbnail.
bool SourceBar::isWaveformComplete() const
{
    return hasPlayer() && player->hasFile() && thumbnail->isFullyLoaded();
}

bool SourceBar::canOpen (const juce::File& file) const
{
    return hasPlayer() && readsExtension (file.getFileExtension());
}

// Compares the extension, which keeps its leading dot, with each ";"-separated wildcard, ignoring
// case; for example, ".WAV" matches "*.wav". An empty extension never matches.
bool SourceBar::readsExtension (const juce::String& extension) const
{
    if (extension.isEmpty())
        return false;

    const auto patterns = juce::StringArray::fromTokens (player->getFormatManager().getWildcardForAllFormats(), ";", {});

    for (const auto& pattern : patterns)
        if (pattern.trim().equalsIgnoreCase ("*" + extension))
            return true;

    return false;
}

} // namespace kestrovan
