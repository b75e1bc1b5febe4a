/*
 * Builds the processor, its test editor and a desktop window around the editor, then attaches
 * mouse and key drivers to that window. For the standalone case the window is a resizable document
 * window; for the plug-in case it is a plain component placed on the desktop. Both window kinds
 * keep the descriptions of the keys their keyPressed receives, and tests read these back. Helpers
 * convert canvas points to window coordinates, click the header's settings button and walk its
 * popup menu by entry names. The destructor tears down in a fixed order: menus and modal
 * components first, then any recording, then drivers, window and editor.
 */
#include "EditorWindowRig.h"

#include "editor/bars/HeaderBar.h"
#include "editor/bars/SourceBar.h"

#include "support/MessageLoop.h"
#include "support/editor/ControlTestSupport.h"

namespace kestrovan::test
{
namespace
{
// Notes every key that reaches it; Tab goes on to the framework's focus traversal.
template <typename Window>
class KeyNotingWindow : public Window
{
public:
    using Window::Window;

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key.getKeyCode() != juce::KeyPress::F12Key) // the key driver's probe
            received.add (key.getTextDescription());

        // Returning false leaves every key unconsumed, so noting a key never changes how the
        // framework goes on to handle it.
        return false;
    }

    juce::StringArray received;
};

// The standalone application's main window is a document window with the editor as content.
class MainWindow : public KeyNotingWindow<juce::DocumentWindow>
{
public:
    explicit MainWindow (juce::Component& editor)
        : KeyNotingWindow ("KESTROVAN", juce::Colours::black, 0, true)
    {
        // The window shows the editor without owning it, so the rig's editor pointer alone decides
        // its lifetime; the second argument sizes the window to fit the editor.
        setContentNonOwned (&editor, true);
        setResizable (true, false); // as the framework's window does for a resizable editor
        // Starts far outside the usual display area; tests that care where the window sits move it
        // themselves.
        setTopLeftPosition (-5000, -5000);
        setVisible (true);
    }
};

// A host's window holds the plug-in's editor as a child.
class HostWindow : public KeyNotingWindow<juce::Component>
{
public:
    explicit HostWindow (juce::Component& editor)
    {
        // The host window takes the editor's size once, when it is built; it does not follow later
        // editor resizes on its own.
        setBounds (-5000, -5000, editor.getWidth(), editor.getHeight());
        addAndMakeVisible (editor);
        // With no style flags the window gets its own peer but no title bar or border, unlike
        // MainWindow.
        addToDesktop (0);
        setVisible (true);
    }
};
} // namespace

EditorWindowRig::EditorWindowRig (bool standalone, bool activateWindow)
    : processor (makeProcessor (standalone))
{
    editor = std::make_unique<TestEditor> (*processor);

    if (standalone)
        window = std::make_unique<MainWindow> (*editor);
    else
        window = std::make_unique<HostWindow> (*editor);

    // Both drivers target the window, so they can only be made once it exists.
    mouse = std::make_unique<MouseDriver> (*window);
    keys = std::make_unique<KeyDriver> (*window);

    // Focus is given only when the key driver reports it is open; otherwise the window is left
    // unfocused.
    if (activateWindow && keys->isOpen())
        keys->focus();
}

EditorWindowRig::~EditorWindowRig()
{
    dismissMenus();

    // Each exitModalState is delivered through the message loop before the check runs again, so
    // nested modal components close one by one until none is left.
    while (auto* modal = juce::Component::getCurrentlyModalComponent())
    {
        modal->exitModalState (0);
        runPendingMessages();
    }

    // The recording is stopped before the recordings folder is deleted below.
    if (processor->recorder != nullptr && processor->recorder->isRecording())
        processor->recorder->stop();

    // Order matters: the drivers refer to the window, and the window shows the editor. The
    // processor, declared earlier, outlives all of them.
    keys.reset();
    mouse.reset();
    window.reset();
    editor.reset();
    getRecordingsFolder().deleteRecursively();
    runPendingMessages();
}

void EditorWindowRig::prepare()
{
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
}

juce::File EditorWindowRig::makeToneFile (const juce::String& name)
{
    const auto file = temp.folder.getChildFile (name);
    // At 48000 samples per second, 24000 samples give half a second of tone; the buffer below
    // takes its length from tone.size().
    const auto tone = sine (48000.0, 220.0, -12.0f, 24000);
    juce::AudioBuffer<float> buffer (2, (int) tone.size());

    for (int channel = 0; channel < 2; ++channel)
        buffer.copyFrom (channel, 0, tone.data(), (int) tone.size());

    juce::WavAudioFormat wav;
    // This writes a 24-bit stereo WAV file at the same rate as the tone.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 24, {}, 0));
    // EXPECT rather than ASSERT, so the file is still returned even when the writer could not be
    // made.
    EXPECT_NE (writer, nullptr);

    if (writer != nullptr)
        EXPECT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));

    return file;
}

juce::Point<float> EditorWindowRig::toWindow (juce::Point<float> canvasPoint) const
{
    return window->getLocalPoint (&editor->getCanvas(), canvasPoint);
}

void EditorWindowRig::clickCanvas (juce::Point<float> canvasPoint)
{
    mouse->click (toWindow (canvasPoint));
}

juce::Component* EditorWindowRig::findSettingsButton() const
{
    // Searches only the direct children of the header for a component named "Settings".
    for (auto* child : findChild<HeaderBar> (editor->getCanvas())->getChildren())
        if (child->getName() == "Settings")
            return child;

    return nullptr;
}

juce::Component* EditorWindowRig::clickSettingsButton()
{
    auto* button = findSettingsButton();

    if (button == nullptr)
    {
        ADD_FAILURE() << "no settings button";
        return nullptr;
    }

    // The button's centre is taken in its own coordinates, converted to canvas coordinates, and
    // then converted again to window coordinates by clickCanvas.
    clickCanvas (editor->getCanvas().getLocalPoint (button, button->getLocalBounds().getCentre().toFloat()));
    return findTopMenuWindow();
}

void EditorWindowRig::chooseInSettingsMenu (const juce::StringArray& path, bool deliver)
{
    // A popup menu closes at once while no window of the process has had the focus.
    window->getPeer()->grabFocus();
    // ASSERT inside a void function returns at once, so a missing button or menu skips the walk
    // through the menu entries.
    ASSERT_NE (clickSettingsButton(), nullptr);

    // The walk stops at the first entry that cannot be pressed, and that entry's name is added to
    // the failure message.
    for (const auto& entry : path)
        ASSERT_TRUE (pressMenuEntry (entry)) << entry;

    if (deliver)
        runPendingMessages();
}

juce::String EditorWindowRig::focusedControl() const
{
    // Only ranged parameters have an ID to look up. hasKeyboardFocus(true) also counts focus held
    // by a child of the control.
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (auto* control = editor->findControl (ranged->getParameterID()); control != nullptr && control->hasKeyboardFocus (true))
                return ranged->getParameterID();

    return {};
}

bool EditorWindowRig::isRecording() const
{
    return processor->recorder != nullptr && processor->recorder->isRecording();
}

bool EditorWindowRig::isPlaying() const
{
    return processor->filePlayer != nullptr && processor->filePlayer->isPlaying();
}

const juce::StringArray& EditorWindowRig::keysReachingWindow() const
{
    // The constructor only ever makes one of these two kinds, so when the cast to MainWindow
    // fails, the window is a HostWindow.
    if (auto* main = dynamic_cast<MainWindow*> (window.get()))
        return main->received;

    return dynamic_cast<HostWindow&> (*window).received;
}
} // namespace kestrovan::test
