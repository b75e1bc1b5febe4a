// The source bar's construction, layout and tick. Message thread.
#include "editor/bars/SourceBar.h"

#include "editor/bars/StandaloneWrapper.h"
#include "editor/displays/ScopeHistory.h"
#include "editor/look/ComponentProperties.h"
#include "editor/look/UiSettings.h"
#include "editor/text/Translations.h"

#include <cmath>

namespace kestrovan
{
namespace
{
constexpr int sourceRadioGroup = 2;
constexpr int thumbnailSamplesPerPoint = 512;
constexpr int microphoneHintTicks = 300; // about 10 s
constexpr int deviceRefreshInterval = 15; // ticks, about half a second

// Widths and gaps of the layout, in order from the left and then from the right.
constexpr int paddingX = 12, paddingY = 7;
constexpr int sourcePairWidth = 172, sourceButtonSize = 30, gapAfterSources = 6, gapAfterMicrophone = 8,
              gapAfterTransport = 5, gapBeforeContent = 6;
constexpr int audioSettingsWidth = 128, deviceWidth = 240, gapRight = 8, gapBeforeExport = 10;
} // namespace

SourceBar::SourceBar (KestrovanAudioProcessor& p, const ScopeHistory& history, OfflineRenderer& r)
    : processor (p), scopeHistory (history), renderer (r), player (p.filePlayer.get()), recorder (p.recorder.get()),
      settings (UiSettings::getShared())
{
    if (player == nullptr)
    {
        setInterceptsMouseClicks (false, false);
        return;
    }

    thumbnailCache = std::make_unique<juce::AudioThumbnailCache> (1);
    thumbnail = std::make_unique<juce::AudioThumbnail> (thumbnailSamplesPerPoint, player->getFormatManager(), *thumbnailCache);

    if (player->hasFile())
        thumbnail->setSource (new juce::FileInputSource (player->getFile()));

    // A bar rebuilt with the editor's widgets does not tell again what its predecessor told.
    readFailureShown = player->hasReadError();

    // The empty file view names only what this build can read.
    juce::StringArray formats;

    for (const auto* name : { "WAV", "MP3", "FLAC", "OGG", "OPUS", "AIFF", "WMA" })
        if (readsExtension ("." + juce::String (name).toLowerCase()))
            formats.add (name);

    openableFormats = formats.joinIntoString (", ");

    const std::pair<juce::TextButton*, KestrovanAudioProcessor::InputSource> sources[] {
        { &liveButton, KestrovanAudioProcessor::InputSource::liveInput },
        { &fileButton, KestrovanAudioProcessor::InputSource::audioFile },
    };

    for (auto [button, source] : sources)
    {
        button->setRadioGroupId (sourceRadioGroup);
        button->setClickingTogglesState (true);
        button->getProperties().set (property::flat, true);
        button->onClick = [this, source = source] { setInputSource (source); };
        addAndMakeVisible (*button);
    }

    liveButton.setButtonText (tr ("Live input"));
    liveButton.setTooltip (tr ("Process the microphone or line input"));
    fileButton.setButtonText (tr ("Audio file"));
    fileButton.setTooltip (tr ("Process an audio file: a voice track or a song"));

    for (auto* button : { &microphoneButton, &openButton, &playButton, &stopButton, &loopButton, &recordButton, &exportButton })
        addAndMakeVisible (*button);

    microphoneButton.setVisible (isStandalone());
    microphoneButton.onClick = [] { setLiveInputOn (! isLiveInputOn()); };

    // The stored setting decides at every opening whether the device input is muted.
    liveInputOn = settings->isMicrophoneOn();
    setLiveInputOn (liveInputOn);
    microphoneButton.setActive (liveInputOn);

    if (liveInputOn && isStandalone() && settings->takeMicrophoneHint())
        showStatus (tr ("The microphone is on. Use headphones: speakers feed back into it"), microphoneHintTicks);

    openButton.onClick = [this] { openFileChooser(); };
    playButton.onClick = [this] { togglePlayback(); };
    stopButton.onClick = [this] { player->stop(); };
    loopButton.onClick = [this]
    {
        player->setLooping (! player->isLooping());
        loopButton.setActive (player->isLooping());
    };
    loopButton.setActive (player->isLooping());

    recordButton.onClick = [this] { toggleRecording(); };
    exportButton.onClick = [this] { exportFile(); };

    audioSettingsButton.setButtonText (tr ("Audio Settings"));
    audioSettingsButton.setTooltip (tr ("Choose the audio output and input device, sample rate and buffer size"));
    audioSettingsButton.onClick = [] { showAudioSettings(); };
    addAndMakeVisible (audioSettingsButton);

    setInputSource (processor.inputSource.load());
}

SourceBar::~SourceBar() = default;

void SourceBar::resized()
{
    if (! hasPlayer())
        return;

    juce::Rectangle<int> area (paddingX, paddingY, std::max (0, getWidth() - 2 * paddingX),
                               std::max (0, getHeight() - 2 * paddingY));

    auto pair = area.removeFromLeft (sourcePairWidth);
    liveButton.setBounds (pair.removeFromLeft (pair.getWidth() / 2));
    fileButton.setBounds (pair);
    area.removeFromLeft (gapAfterSources);

    if (microphoneButton.isVisible())
    {
        microphoneButton.setBounds (area.removeFromLeft (sourceButtonSize));
        area.removeFromLeft (gapAfterMicrophone);
    }

    for (auto* button : { &openButton, &playButton, &stopButton, &loopButton, &recordButton })
    {
        button->setBounds (area.removeFromLeft (sourceButtonSize));
        area.removeFromLeft (gapAfterTransport);
    }

    area.removeFromLeft (gapBeforeContent);

    audioSettingsButton.setBounds (area.removeFromRight (audioSettingsWidth));
    area.removeFromRight (gapRight);
    deviceArea = area.removeFromRight (deviceWidth);
    area.removeFromRight (gapRight);
    exportButton.setBounds (area.removeFromRight (sourceButtonSize));
    area.removeFromRight (gapBeforeExport);
    contentArea = area;
}

void SourceBar::tick()
{
    // The live strip keeps moving in the plug-in too, where it is never shown.
    scopeHistory.copyLatest (peakScratch.data(), livePeakSamples);
    const auto range = juce::FloatVectorOperations::findMinAndMax (peakScratch.data(), livePeakSamples);
    livePeaks[(size_t) livePeakIndex] = std::max (std::abs (range.getStart()), std::abs (range.getEnd()));
    livePeakIndex = (livePeakIndex + 1) % numLiveColumns;

    if (! hasPlayer())
        return;

    showReadFailure();

    if (const bool playing = player->isPlaying(); playing != playingShown)
    {
        playingShown = playing;
        playButton.setIcon (playing ? IconButton::pause : IconButton::play);
    }

    // A full disk ends the recording now, not when the user stops it minutes later.
    if (recorder->isRecording() && recorder->hasLostData())
        finishRecording();

    if (recorder->isRecording())
    {
        // Not reset between recordings: a new one starts in the phase the last one ended in.
        blinkCounter = (blinkCounter + 1) % 30;
        recordButton.setActive (blinkCounter < 20);
    }
    else
    {
        recordButton.setActive (false);
    }

    if (statusTicks > 0 && --statusTicks == 0)
        statusText.clear();

    if (--deviceRefreshTicks <= 0)
    {
        deviceRefreshTicks = deviceRefreshInterval;
        const auto description = getDeviceDescription();
        const bool active = hasActiveInput();

        if (description != deviceText || active != inputActive)
        {
            deviceText = description;
            inputActive = active;
            repaint();
        }
    }

    // The mute may also change in the framework's audio settings dialog.
    if (const bool on = isLiveInputOn(); on != liveInputOn)
    {
        liveInputOn = on;
        microphoneButton.setActive (on);
        settings->setMicrophoneOn (on);
        repaint();
    }

    repaint (contentArea);
}

void SourceBar::showStatus (const juce::String& text, int ticks)
{
    statusText = text;
    statusTicks = ticks;
    repaint();
}

juce::String formatTime (double seconds)
{
    // Written so that a non-number counts as 0 as a negative time does; absurd lengths stop at
    // a bound that still converts to a whole number.
    const auto whole = seconds > 0.0 ? (juce::int64) std::min (seconds, 1.0e12) : (juce::int64) 0;
    return juce::String (whole / 60) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}

void showInfoAlert (juce::Component* parent, const juce::String& title, const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title, text, "OK", parent);
}
} // namespace kestrovan
