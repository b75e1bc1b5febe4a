#pragma once

#include "editor/controls/IconButton.h"
#include "editor/displays/Animated.h"
#include "engine/processor/KestrovanAudioProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace kestrovan
{
class OfflineRenderer;
class ScopeHistory;
class UiSettings;

// The standalone application's strip that decides what the processor processes, the live input
// or an audio file: transport, the file's waveform or a scrolling level strip of the input, the
// device, recording and export. It exists in the plug-in too, where the processor has no file
// player: there it adds no child, draws nothing and lets every click through. Message thread.
class SourceBar : public juce::Component, public Animated
{
public:
    SourceBar (KestrovanAudioProcessor& processor, const ScopeHistory& scopeHistory, OfflineRenderer& renderer);
    ~SourceBar() override;

    // True in the standalone application, where the processor has a file player. Every
    // operation below does nothing (or answers false) without one.
    bool hasPlayer() const noexcept { return player != nullptr; }

    void setInputSource (KestrovanAudioProcessor::InputSource source);

    // Plays or pauses the file (the source becomes the file); without a file, the open dialog.
    void togglePlayback();

    // Loads and plays `file`; an alert "Cannot open file" with the player's reason on failure,
    // when the previous file, source and playback stay as they were.
    bool openFile (const juce::File& file);

    // Whether the file's extension is one the player reads (compared whole, in any case).
    bool canOpen (const juce::File& file) const;

    // Starts a recording into the recordings folder, or stops the running one.
    void toggleRecording();

    // The loaded file's waveform has been read to its end (it is read on a thread of its own and
    // drawn as far as it goes meanwhile).
    bool isWaveformComplete() const;

    void tick() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Tests answer the framework's own file dialogs, which they can reach; the application uses
    // the system's where there is one.
    static inline bool useNativeDialogs = true;

private:
    friend struct SourceBarTestAccess;

    static constexpr int numLiveColumns = 240;
    static constexpr int livePeakSamples = 1470; // about one tick at 44.1 kHz
    static constexpr int textColumnWidth = 92;   // right of the waveform: the file's name and times

    bool readsExtension (const juce::String& extension) const; // ".wav", in any case
    void openFileChooser();
    void seekTo (int x);
    void finishRecording(); // the saved message, or an alert with the reason when data was lost
    void showReadFailure(); // once per failure: the player stopped because its file can no longer be read
    void selectFileSource();
    void exportFile();
    void confirmExport (const juce::File& source, const juce::File& chosen);
    void startExport (const juce::File& source, const juce::File& destination);
    void showExportResult (bool success, const juce::String& message);
    void showStatus (const juce::String& text, int ticks);
    bool isFileSource() const;

    juce::String getLiveHint() const; // why the live strip may stay flat; empty when it need not

    void paintSourcePill (juce::Graphics&);
    void paintFileView (juce::Graphics&, juce::Rectangle<float> area);
    void paintLiveView (juce::Graphics&, juce::Rectangle<float> area);
    void paintStatus (juce::Graphics&, juce::Rectangle<float> area);
    void paintRecordingPill (juce::Graphics&, juce::Rectangle<float> area);

    KestrovanAudioProcessor& processor;
    const ScopeHistory& scopeHistory;
    OfflineRenderer& renderer;
    FilePlayer* player;
    Recorder* recorder;
    std::shared_ptr<UiSettings> settings;

    juce::TextButton liveButton { "Live input" };
    juce::TextButton fileButton { "Audio file" };
    IconButton openButton { IconButton::openFile, "Open an audio file (or drag one onto the window)", false };
    IconButton playButton { IconButton::play, "Play / pause (Space)", false };
    IconButton stopButton { IconButton::stop, "Stop and return to the start", false };
    IconButton loopButton { IconButton::loop, "Loop the file", false };
    IconButton microphoneButton { IconButton::microphone,
                                  "Microphone on or off. Use headphones: speakers feed back into the microphone", false };
    IconButton recordButton { IconButton::record,
                              "Record (R): what you hear goes straight into a new file in Music/KESTROVAN", false };
    IconButton exportButton { IconButton::exportFile,
                              "Export: render the file through the current settings into a new WAV file", false };
    juce::TextButton audioSettingsButton { "Audio Settings" };

    std::unique_ptr<juce::AudioThumbnailCache> thumbnailCache;
    std::unique_ptr<juce::AudioThumbnail> thumbnail;
    std::unique_ptr<juce::FileChooser> chooser;

    juce::Rectangle<int> contentArea, deviceArea;
    juce::String statusText, deviceText;
    juce::String openableFormats; // "WAV, MP3, ...": what the player opens on this platform
    std::array<float, numLiveColumns> livePeaks {};
    std::array<float, livePeakSamples> peakScratch {};
    int livePeakIndex = 0;
    int statusTicks = 0;
    int blinkCounter = 0;
    int deviceRefreshTicks = 0;
    bool playingShown = false;
    bool liveInputOn = true;
    bool inputActive = true;
    bool readFailureShown = false; // the player's current read failure has been alerted

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceBar)
};

// Whole seconds as minutes and two-digit seconds: 0:00, 3:07, 75:40. Negative times give 0:00.
juce::String formatTime (double seconds);

// An information alert with one "OK" button, associated with `parent`; returns at once.
void showInfoAlert (juce::Component* parent, const juce::String& title, const juce::String& text);

// The folder KESTROVAN in the user's Music folder (not created); empty when the Music folder is
// unknown.
juce::File getRecordingsFolder();
} // namespace kestrovan
