// The standalone application's keys through real X key events to its window, and held on the X
// server's own keyboard: Space plays and pauses, R (in any case, and the Cyrillic К on the same
// key) starts and stops a recording, once per press; in the plug-in the keys go on to the host's
// window.
#include "EditorWindowRig.h"

#include "support/editor/DeviceDriver.h"
#include "support/editor/SourceBarRig.h"

#include <X11/keysym.h>

namespace kestrovan
{
namespace
{
using test::KeyDriver;

struct Key
{
    bool down;
    unsigned long symbol;
    int modifiers = KeyDriver::none;
};

Key down (unsigned long symbol, int modifiers = KeyDriver::none) { return { true, symbol, modifiers }; }
Key up (unsigned long symbol, int modifiers = KeyDriver::none) { return { false, symbol, modifiers }; }

struct KeyCase
{
    const char* what;
    std::vector<Key> keys;
    bool togglesRecording;
    bool togglesPlayback;
    const char* reachesWindow; // the key the window sees, or empty
};

class StandaloneKeys : public test::EditorWindowRig
{
protected:
    StandaloneKeys() : EditorWindowRig (true) {}

    void send (const std::vector<Key>& sequence)
    {
        for (const auto& key : sequence)
        {
            if (key.down)
                keys->press (key.symbol, key.modifiers);
            else
                keys->release (key.symbol, key.modifiers);
        }
    }
};

TEST_F (StandaloneKeys, SpacePlaysAndROrItsCyrillicKeyRecordsOncePerPress)
{
    ASSERT_TRUE (keys->isOpen()) << "needs an X display";
    prepare();
    ASSERT_TRUE (processor->filePlayer->loadFile (makeToneFile ("take.wav")));

    const auto shift = KeyDriver::shift, ctrl = KeyDriver::ctrl, alt = KeyDriver::alt, russian = KeyDriver::russian;

    // In order: each case starts where the one before left the recording and the player.
    const std::vector<KeyCase> cases {
        { "R", { down (XK_r, shift), up (XK_r, shift) }, true, false, "" },
        { "r", { down (XK_r), up (XK_r) }, true, false, "" },
        { "held R repeats", { down (XK_r), down (XK_r), down (XK_r), up (XK_r) }, true, false, "" },
        { "released and pressed again", { down (XK_r), up (XK_r) }, true, false, "" },
        { "К", { down (XK_r, shift | russian), up (XK_r, shift | russian) }, true, false, "" },
        { "held к repeats", { down (XK_r, russian), down (XK_r, russian), up (XK_r, russian) }, true, false, "" },
        { "Ctrl+R", { down (XK_r, ctrl), up (XK_r, ctrl) }, false, false, "ctrl + R" },
        { "Alt+R", { down (XK_r, alt), up (XK_r, alt) }, false, false, "alt + R" },
        { "Space", { down (XK_space), up (XK_space) }, false, true, "" },
        { "Shift+Space", { down (XK_space, shift), up (XK_space, shift) }, false, true, "" },
        { "Ctrl+Space", { down (XK_space, ctrl), up (XK_space, ctrl) }, false, true, "" },
        { "Q", { down (XK_q), up (XK_q) }, false, false, "Q" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const bool recording = isRecording(), playing = isPlaying();
        const int reachedBefore = keysReachingWindow().size();

        send (c.keys);

        EXPECT_EQ (isRecording(), recording != c.togglesRecording) << test::alertText();
        EXPECT_EQ (isPlaying(), playing != c.togglesPlayback);

        const auto reached = keysReachingWindow().size() - reachedBefore;
        EXPECT_EQ (reached, juce::String (c.reachesWindow).isEmpty() ? 0 : 1);

        if (reached == 1)
            EXPECT_EQ (keysReachingWindow()[reachedBefore], c.reachesWindow);
    }
}

TEST_F (StandaloneKeys, RHeldWhileTheWindowLosesTheFocusDoesNotSwallowTheNextPress)
{
    ASSERT_TRUE (keys->isOpen()) << "needs an X display";
    prepare();

    juce::Component other;
    other.setBounds (-4000, -4000, 100, 100);
    other.addToDesktop (0);
    other.setVisible (true);

    window->getPeer()->grabFocus();
    keys->press (XK_r);
    ASSERT_TRUE (isRecording()) << test::alertText();

    // The key goes up in another window: this one never hears of it.
    other.getPeer()->grabFocus();
    ASSERT_TRUE (test::runMessagesUntil ([&] { return ! window->getPeer()->isFocused(); }, 10000));
    editor->tick();

    window->getPeer()->grabFocus();
    keys->press (XK_r);
    EXPECT_FALSE (isRecording());
    keys->release (XK_r);
}

// Held on a real keyboard, a key repeats: every repeat interval the X server sends a release and
// a press with the same time stamp. When the press has not yet reached the process as the
// framework handles the release (on a busy machine), the framework reports the key released; a
// release that another program sends to the window meanwhile is the same case made certain.
// One press, however long held, still toggles once.
TEST_F (StandaloneKeys, AHeldKeyTogglesOncePerPressHoweverOftenItRepeats)
{
    test::DeviceDriver keyboard;
    ASSERT_TRUE (keyboard.isOpen()) << "needs an X display with the test extension";
    prepare();
    ASSERT_TRUE (processor->filePlayer->loadFile (makeToneFile ("take.wav")));

    const auto recordings = [] { return getRecordingsFolder().getNumberOfChildFiles (juce::File::findFiles); };
    const int recordingsBefore = recordings();

    struct Case
    {
        const char* what;
        unsigned long symbol;
        std::function<bool()> state;
        bool strayRelease; // the window is told of a release halfway through the hold
    };

    const auto recording = [this] { return isRecording(); };
    const auto playing = [this] { return isPlaying(); };

    // In order: each hold toggles back what the one before it toggled.
    const std::vector<Case> cases {
        { "R", XK_r, recording, false },
        { "R, a release reported halfway", XK_r, recording, true },
        { "Space", XK_space, playing, false },
        { "Space, a release reported halfway", XK_space, playing, true },
    };

    const int halfHoldMs = 800; // the server repeats after 660 ms, then every 40 ms

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (keyboard.repeats (c.symbol));
        keys->focus();

        const bool before = c.state();
        bool seen = before;
        int toggles = 0;
        const auto noteToggles = [&] {
            if (c.state() != seen)
            {
                seen = ! seen;
                ++toggles;
            }

            return false;
        };

        keyboard.pressKey (c.symbol);
        test::runMessagesUntil (noteToggles, halfHoldMs);

        if (c.strayRelease)
            keys->release (c.symbol);

        test::runMessagesUntil (noteToggles, halfHoldMs);
        keyboard.releaseKey (c.symbol);
        keyboard.waitForKeys();
        noteToggles();

        EXPECT_EQ (toggles, 1) << test::alertText();
        EXPECT_NE (c.state(), before);
    }

    // One recording started and stopped.
    EXPECT_EQ (recordings() - recordingsBefore, 1);
}

class PluginKeys : public test::EditorWindowRig
{
protected:
    PluginKeys() : EditorWindowRig (false) {}
};

TEST_F (PluginKeys, SpaceAndRGoOnToTheHost)
{
    ASSERT_TRUE (keys->isOpen()) << "needs an X display";

    keys->type (XK_space);
    keys->type (XK_r);
    keys->type (XK_r, KeyDriver::shift);
    keys->type (XK_r, KeyDriver::russian);

    const juce::StringArray expected { juce::String ("spacebar"), juce::String ("R"), juce::String ("shift + R"),
                                       juce::KeyPress (0x43a, {}, 0x43a).getTextDescription() }; // к
    EXPECT_EQ (keysReachingWindow().joinIntoString (", "), expected.joinIntoString (", "));
}
} // namespace
} // namespace kestrovan
