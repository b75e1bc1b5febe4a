#pragma once

#include "support/editor/RepaintCounter.h"

#include "support/MessageLoop.h"

#include "engine/processor/KestrovanAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrovan::test
{
// The parameter gestures and changes of a processor as a host sees them.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    explicit HostRecorder (juce::AudioProcessor& processor);
    ~HostRecorder() override;

    void clear();

    int gestureBegins = 0;
    int gestureEnds = 0;
    int changes = 0;                // host-notifying changes
    int changesOutsideGesture = 0;  // ... while no gesture was open
    int openGestures = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override;

private:
    juce::AudioProcessor& processor;
};

// Mouse input delivered through a window's peer, the way the system delivers it: the framework
// then does its own hit testing, hover, click counting and double-clicks. The window lies far off
// the screen, where the real pointer never is.
class TestWindow
{
public:
    explicit TestWindow (juce::Component& content);
    ~TestWindow();

    // Positions are in `target`'s own coordinates; the centre by default.
    void move (juce::Component& target);
    void press (juce::Component& target, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void dragBy (juce::Component& target, juce::Point<float> offsetFromCentre,
                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void release (juce::Component& target);
    void click (juce::Component& target, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void doubleClick (juce::Component& target);
    // Moves the mouse into a far corner of the window, off any control.
    void leave();

private:
    void send (juce::Point<float> positionInPeer, juce::ModifierKeys mods);
    juce::Point<float> centreOf (juce::Component& target) const;

    juce::Component& content;
    juce::int64 time = 0; // ms; far apart unless a double-click is wanted
};

// One entry of an open popup menu.
struct MenuEntry
{
    juce::String text;  // empty for a separator
    bool isSeparator = false;
    juce::Component* component = nullptr;
};

// The newest popup menu window shown, or null.
juce::Component* findTopMenuWindow();

// The entries of a popup menu window, in order.
std::vector<MenuEntry> readMenu (juce::Component& menuWindow);

// Presses the entry with `text` of the newest menu (for a submenu: opens it). False when absent.
bool pressMenuEntry (const juce::String& text);

// Closes every open popup menu and runs the callbacks.
void dismissMenus();

// The alert window currently modal, or null.
juce::AlertWindow* findModalAlert();

// The real processor with its parameter tree and undo history, a recorder of what the host
// sees, and helpers to read parameters as plain values.
class ControlTest : public ::testing::Test
{
protected:
    ControlTest();
    ~ControlTest() override;

    juce::RangedAudioParameter& parameter (const char* id);
    float plainValue (const char* id);
    void setPlainValue (const char* id, float value);

    // Writes pending parameter changes into the undo history (the tree does so on its timer).
    void flush();
    // Undoes one step and returns whether there was one.
    bool undo();

    // Since the recorder was last cleared the host saw one complete gesture holding every change,
    // and one undo step brings `id` back to `before`, with no step left.
    void expectOneGestureAndOneUndoStep (const char* id, float before);

    KestrovanAudioProcessor processor { false };
    juce::AudioProcessorValueTreeState& state { processor.parameters };
    std::unique_ptr<HostRecorder> host;
};
} // namespace kestrovan::test
