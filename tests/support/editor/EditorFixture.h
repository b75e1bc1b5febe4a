#pragma once

#include "editor/shell/KestrovanAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrovan::test
{
// The processor of the plug-in, or of the standalone application (which has a file player).
std::unique_ptr<KestrovanAudioProcessor> makeProcessor (bool standalone);

// The real editor with a display scale of the test's choosing and a tick the test drives: its
// own timer is stopped, so ticks happen only when the test asks.
class TestEditor : public KestrovanAudioProcessorEditor
{
public:
    explicit TestEditor (KestrovanAudioProcessor& p, float scale = 1.0f);

    void tick (int count = 1);

    // Runs the message loop until the newest background asked for has arrived; false when it
    // has not within a generous time (sanitiser builds render slowly).
    bool waitForBackground();

    float displayScale;

protected:
    float getDisplayScale() const override { return displayScale; }
};

// The first direct child of `parent` of type T, or null.
template <typename T>
T* findChild (const juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<T*> (child))
            return found;

    return nullptr;
}

// Sets a parameter to a plain value as the host would.
void setParameter (KestrovanAudioProcessor& processor, const char* id, float plainValue);

// Every editor test starts from the default interface settings: first skin, English, the
// default card layout, the preset panel shown and the microphone on, and leaves them so.
class EditorTest : public ::testing::Test
{
protected:
    EditorTest();
    ~EditorTest() override;

    static void resetInterfaceSettings();
};
} // namespace kestrovan::test
