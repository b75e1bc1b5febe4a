/*
 * Drives a SourceBar in tests. The rig owns a processor, the bar, a mouse driver made over the bar
 * and the renderer the bar uses; it writes temporary WAV files and runs the processor block by
 * block on the test thread, while AudioThread runs it on a thread of its own. The free functions
 * find, answer or cancel a modal file dialog or alert, which works because the rig turns native
 * dialogs off.
 */
#include "support/editor/SourceBarRig.h"

#include "support/MessageLoop.h"
#include "support/editor/ControlTestSupport.h"

namespace kestrovan
{
float SourceBarTestAccess::newestLivePeak (const SourceBar& bar)
{
    // Reads the slot just before livePeakIndex; adding numLiveColumns - 1 keeps the index
    // non-negative, so index 0 reads the last slot.
    return bar.livePeaks[(size_t) ((bar.livePeakIndex + SourceBar::numLiveColumns - 1) % SourceBar::numLiveColumns)];
}

namespace test
{
namespace
{
// Depth first: each child, then its own subtree, before the next child.
template <typename T>
T* findDescendant (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<T*> (child))
            return found;

        if (auto* found = findDescendant<T> (*child))
            return found;
    }

    return nullptr;
}

juce::FileBrowserComponent* findBrowser()
{
    auto* dialog = findFileDialog();
    return dialog != nullptr ? findDescendant<juce::FileBrowserComponent> (*dialog) : nullptr;
}

void writeStereoWav (const juce::File& file, double rate, const std::function<float (int)>& sample, int numFrames)
{
    // Both channels get the same sample at each frame.
    juce::AudioBuffer<float> buffer (2, numFrames);

    for (int i = 0; i < numFrames; ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, sample (i));

    // Deleted first, since a FileOutputStream on an existing file writes at its end and would
    // leave the old contents.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // A stereo 24-bit file at the given rate; the writer finishes the file when it is destroyed at
    // the end of the function.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, numFrames));
}
} // namespace

SourceBarRig::SourceBarRig (bool standalone)
    : processor (makeProcessor (standalone))
{
    // Framework dialogs, not native ones, become the modal component that the dialog helpers below
    // look for.
    SourceBar::useNativeDialogs = false;
    makeBar();
}

SourceBarRig::~SourceBarRig()
{
    // Each modal component is ended and the messages run, so its callbacks still find the bar
    // alive.
    while (juce::Component::getCurrentlyModalComponent() != nullptr)
    {
        juce::Component::getCurrentlyModalComponent()->exitModalState (0);
        runPendingMessages();
    }

    // The bar goes before the renderer thread is stopped (waiting up to ten seconds), and messages
    // posted meanwhile are run last.
    destroyBar();
    renderer.stopThread (10000);
    runPendingMessages();
}

void SourceBarRig::destroyBar()
{
    // The mouse driver was made over the bar, so it goes first.
    mouse.reset();
    bar.reset();
}

void SourceBarRig::makeBar()
{
    destroyBar();
    bar = std::make_unique<SourceBar> (*processor, scopeHistory, renderer);
    bar->setBounds (0, 0, 1392, 44);
    mouse = std::make_unique<MouseDriver> (*bar);
}

juce::Button& SourceBarRig::button (const juce::String& name)
{
    for (auto* child : bar->getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getName() == name)
            return *b;

    // A missing button records a failure and returns a shared static button, so the test goes on.
    ADD_FAILURE() << "no button " << name;
    static juce::TextButton none;
    return none;
}

IconButton& SourceBarRig::iconButton (const juce::String& name)
{
    // Throws std::bad_cast when the named button is not an IconButton.
    return dynamic_cast<IconButton&> (button (name));
}

void SourceBarRig::click (const juce::String& name)
{
    // Clicks the centre of the button's bounds, in the bar's coordinates.
    mouse->click (button (name).getBounds().getCentre().toFloat());
}

void SourceBarRig::clickAt (juce::Point<int> position)
{
    mouse->click (position.toFloat());
}

juce::Point<int> SourceBarRig::waveformPoint (double fraction) const
{
    const auto area = SourceBarTestAccess::content (*bar);
    const int waveWidth = area.getWidth() - 92;
    // For example, with content at x 10 and width 1000 the waveform is 908 wide, and a fraction of
    // 0.5 gives x 10 + 454 = 464.
    return { area.getX() + juce::roundToInt (fraction * waveWidth), area.getCentreY() };
}

juce::File SourceBarRig::makeToneFile (const juce::String& name, double seconds, double rate)
{
    const auto file = temp.folder.getChildFile (name);
    // A 220 Hz sine at half scale; the frame count is truncated, so 1.5 seconds at 48000 gives
    // 72000 frames.
    writeStereoWav (file, rate, [rate] (int i) { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / rate); },
                    (int) (seconds * rate));
    return file;
}

juce::File SourceBarRig::makeConstantFile (const juce::String& name, double seconds, float value, double rate)
{
    const auto file = temp.folder.getChildFile (name);
    writeStereoWav (file, rate, [value] (int) { return value; }, (int) (seconds * rate));
    return file;
}

void SourceBarRig::prepare (double rate, int samplesPerBlock)
{
    // Kept for runAudio, which therefore needs prepare to have been called first.
    blockSize = samplesPerBlock;
    processor->setRateAndBufferSizeDetails (rate, samplesPerBlock);
    processor->prepareToPlay (rate, samplesPerBlock);
}

juce::AudioBuffer<float> SourceBarRig::runAudio (int numBlocks, float live)
{
    const int numChannels = std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
    // As many channels as the larger of input and output; each block is cleared, so channels past
    // the first two stay silent.
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::AudioBuffer<float> output (2, numBlocks * blockSize);
    juce::MidiBuffer midi;

    for (int b = 0; b < numBlocks; ++b)
    {
        block.clear();

        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), live, blockSize);

        processor->processBlock (block, midi);

        // Only the first two channels are kept, block b landing at frame b * blockSize: three
        // blocks of 512 give 1536 frames.
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, b * blockSize, block, channel, 0, blockSize);
    }

    return output;
}

AudioThread::AudioThread (KestrovanAudioProcessor& p, float liveInput)
    : processor (p), live (liveInput), output ((size_t) 1 << 22)
{
    thread = std::thread ([this] { run(); });
}

AudioThread::~AudioThread()
{
    stop();
}

void AudioThread::stop()
{
    running = false;

    // After a join the thread is no longer joinable, so a second stop only clears the flag.
    if (thread.joinable())
        thread.join();
}

float AudioThread::newest() const
{
    // The acquire load pairs with the release store in run, so the samples below n are visible;
    // NaN until the first block is written.
    const auto n = written.load (std::memory_order_acquire);
    return n > 0 ? output[n - 1] : std::nanf ("");
}

std::vector<float> AudioThread::takeOutput()
{
    stop();
    // The thread is stopped first, then the vector is cut to the samples actually written.
    output.resize (written.load());
    return std::move (output);
}

void AudioThread::run()
{
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> block (std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                                    blockSize);
    juce::MidiBuffer midi;

    // Ends when asked or when the next block would not fit: 8192 blocks of 512 fill the buffer.
    while (running && written.load() + blockSize <= output.size())
    {
        block.clear();

        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), live, blockSize);

        processor.processBlock (block, midi);
        const auto n = written.load();
        // Only channel 0 of each block is kept.
        std::copy_n (block.getReadPointer (0), blockSize, output.begin() + (std::ptrdiff_t) n);
        written.store (n + blockSize, std::memory_order_release);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

juce::Component* findFileDialog()
{
    // Null when nothing is modal or the modal component is not a file dialog, an alert for
    // instance.
    return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
}

juce::File proposedFile()
{
    auto* browser = findBrowser();
    // The file the dialog proposes, or a default File when no dialog is open.
    return browser != nullptr ? browser->getSelectedFile (0) : juce::File();
}

void answerFileDialog (const juce::File& file)
{
    auto* browser = findBrowser();
    ASSERT_NE (browser, nullptr) << "no file dialog open";
    // The folder and name are set before the dialog ends with result 1, as an OK would; running
    // the messages lets the chooser's callback act before this returns.
    browser->setRoot (file.getParentDirectory());
    browser->setFileName (file.getFileName());
    findFileDialog()->exitModalState (1);
    runPendingMessages();
}

void cancelFileDialog()
{
    auto* dialog = findFileDialog();
    ASSERT_NE (dialog, nullptr) << "no file dialog open";
    // Result 0 ends the dialog as a cancel would.
    dialog->exitModalState (0);
    runPendingMessages();
}

juce::String alertText()
{
    auto* alert = findModalAlert();
    return alert != nullptr ? alert->getDescription() : juce::String();
}

void dismissAlert (int result)
{
    // Nothing happens when no alert is modal.
    if (auto* alert = findModalAlert())
    {
        alert->exitModalState (result);
        runPendingMessages();
    }
}
} // namespace test
} // namespace kestrovan
