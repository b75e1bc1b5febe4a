#pragma once

#include "editor/bars/SourceBar.h"
#include "editor/displays/ScopeHistory.h"
#include "engine/files/OfflineRenderer.h"

#include "support/TestSignals.h"
#include "support/editor/EditorFixture.h"
#include "support/editor/UiDriver.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace kestrovan
{
// What the bar tests read of the bar's own state.
struct SourceBarTestAccess
{
    static const juce::String& status (const SourceBar& bar) { return bar.statusText; }
    static const juce::String& device (const SourceBar& bar) { return bar.deviceText; }
    static juce::Rectangle<int> content (const SourceBar& bar) { return bar.contentArea; }
    static juce::Rectangle<int> deviceArea (const SourceBar& bar) { return bar.deviceArea; }
    static juce::String liveHint (const SourceBar& bar) { return bar.getLiveHint(); }
    static bool showsPause (const SourceBar& bar) { return bar.playingShown; }
    static float newestLivePeak (const SourceBar& bar);
};

namespace test
{
// The names of the bar's buttons, by which the tests find them.
namespace barButton
{
inline const juce::String live { "Live input" };
inline const juce::String file { "Audio file" };
inline const juce::String microphone { "Microphone on or off. Use headphones: speakers feed back into the microphone" };
inline const juce::String open { "Open an audio file (or drag one onto the window)" };
inline const juce::String play { "Play / pause (Space)" };
inline const juce::String stop { "Stop and return to the start" };
inline const juce::String loop { "Loop the file" };
inline const juce::String record { "Record (R): what you hear goes straight into a new file in Music/KESTROVAN" };
inline const juce::String exportFile { "Export: render the file through the current settings into a new WAV file" };
inline const juce::String audioSettings { "Audio Settings" };
} // namespace barButton

// The source bar of the standalone application (or of the plug-in) on its own, at the size the
// editor gives it, on the desktop for real mouse input, with a temporary folder for its files.
class SourceBarRig : public EditorTest
{
protected:
    explicit SourceBarRig (bool standalone = true);
    ~SourceBarRig() override;

    // The bar again, as the editor makes it (the old one goes first).
    void makeBar();
    void destroyBar();

    // The child of the bar named `name` (one of barButton).
    juce::Button& button (const juce::String& name);
    IconButton& iconButton (const juce::String& name);
    void click (const juce::String& name);
    void clickAt (juce::Point<int> position);
    juce::Point<int> waveformPoint (double fraction) const; // 0 = start of the waveform, 1 = its end

    // A stereo WAV file of `seconds` of a 220 Hz tone at 0.5 (or of the constant `value`).
    juce::File makeToneFile (const juce::String& name, double seconds, double rate = 48000.0);
    juce::File makeConstantFile (const juce::String& name, double seconds, float value, double rate = 48000.0);

    // Prepares the processor as a running device would.
    void prepare (double rate = 48000.0, int blockSize = 512);

    // Runs `numBlocks` blocks of `live` on both inputs through the processor; returns the output.
    juce::AudioBuffer<float> runAudio (int numBlocks, float live = 0.0f);

    std::unique_ptr<KestrovanAudioProcessor> processor;
    ScopeHistory scopeHistory;
    OfflineRenderer renderer;
    std::unique_ptr<SourceBar> bar;
    std::unique_ptr<MouseDriver> mouse;
    TemporaryFolder temp;
    int blockSize = 512;
};

// The audio thread of a running device, paced at about ten times real time: blocks of 512 samples
// of a constant live input through the processor, the first output channel kept.
class AudioThread
{
public:
    explicit AudioThread (KestrovanAudioProcessor& processor, float liveInput = 0.0f);
    ~AudioThread();

    // The newest output sample; NaN before the first block.
    float newest() const;

    // Stops the thread and hands over everything it played.
    std::vector<float> takeOutput();

private:
    void run();
    void stop();

    KestrovanAudioProcessor& processor;
    const float live;
    std::vector<float> output;
    std::atomic<size_t> written { 0 };
    std::atomic<bool> running { true };
    std::thread thread;
};

// The framework's own file dialog that a bar opened (SourceBar::useNativeDialogs is off in the
// bar tests), or null.
juce::Component* findFileDialog();

// The file name the open dialog proposes.
juce::File proposedFile();

// Chooses `file` in the open dialog and confirms it; or cancels the dialog.
void answerFileDialog (const juce::File& file);
void cancelFileDialog();

// The text of the modal alert ("title. message"), or empty; dismissAlert presses its button
// `result` (1 the first of two, 0 the last).
juce::String alertText();
void dismissAlert (int result = 0);
} // namespace test
} // namespace kestrovan
