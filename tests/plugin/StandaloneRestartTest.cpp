// The built standalone application closed and started again as a user does it, in a home folder
// of its own: closed with the message of a window manager's close button (the framework's window
// saves the processor's state, then quits), started again (the state is restored before the
// audio device starts calling back). The header's preset name, with or without its modified
// marker, and its Undo button are compared as the screen shows them, against how they looked
// in the run before.
#include "StandaloneProcess.h"
#include "StandaloneWindow.h"

#include "editor/bars/HeaderBar.h"
#include "editor/controls/RotaryControl.h"
#include "engine/processor/ParameterIds.h"

#include "support/TestSignals.h"
#include "support/editor/ArtefactImage.h"
#include "support/editor/DeviceDriver.h"
#include "support/editor/EditorFixture.h"

#include <optional>
#include <thread>

namespace kestrovan
{
namespace
{
constexpr int startOrCloseMs = 60000; // a sanitizer build on a slow, busy machine
// Unchanged this long over the background, the header shows the state it keeps: what the first
// audio blocks and the tree's recording of changes (at most 0.5 s apart) made of the restored
// state. The audio device calls back before the window is shown.
constexpr int settledMs = 2000;
constexpr int knobDragPixels = 40; // upwards: a few dB more target
const juce::Point<int> pointerParking { 0, 0 };

// The part of the header that shows the preset, as the screen shows it.
struct HeaderView
{
    juce::Image name; // the preset button: its name and, when modified, the marker
    juce::Image undo;
};

// One colour all over: the window's first frames, before anything is drawn, and the canvas's
// plain fill while its background (gradients, glows, glass) is still being rendered.
bool isFlat (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != image.getPixelAt (0, 0))
                return false;

    return true;
}

bool operator== (const HeaderView& a, const HeaderView& b)
{
    return test::sameImage (a.name, b.name) && test::sameImage (a.undo, b.undo);
}

// Alike as the eye sees them: the same size, and no channel of any pixel more than a few levels
// apart. A repaint of part of the window draws the background image from another origin, which
// shifts its smooth gradients by a level here and there; text and icons differ by far more.
bool looksAlike (const juce::Image& a, const juce::Image& b)
{
    constexpr int levels = 8;

    if (a.isNull() || a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! test::nearColour (a.getPixelAt (x, y), b.getPixelAt (x, y), levels))
                return false;

    return true;
}

juce::Component& childCalled (const juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == text || child->getTitle() == text)
            return *child;

    ADD_FAILURE() << "no child " << text;
    return *parent.getChildren().getFirst();
}

class StandaloneRestart : public test::EditorTest
{
protected:
    // The places in editor coordinates, from the real editor of the standalone application laid
    // out here by its own code, with the default interface settings the application starts with.
    StandaloneRestart()
    {
        auto processor = test::makeProcessor (true);
        test::TestEditor editor (*processor);
        const auto& header = *test::findChild<HeaderBar> (editor.getCanvas());
        auto& presetButton = childCalled (header, "Preset");
        auto& undoButton = childCalled (header, "Undo");
        auto& knob = dynamic_cast<RotaryControl&> (*editor.findControl (ParamIds::target)).getKnob();

        editorSize = editor.getLocalBounds();
        aboveHeader = editorSize.withHeight (editor.getLocalArea (&header, header.getLocalBounds()).getY());
        presetName = editor.getLocalArea (&presetButton, presetButton.getLocalBounds());
        undo = editor.getLocalArea (&undoButton, undoButton.getLocalBounds());
        knobCentre = editor.getLocalArea (&knob, knob.getLocalBounds()).getCentre();
    }

    struct Run
    {
        explicit Run (const juce::File& home) : process (juce::File (KESTROVAN_STANDALONE_PATH), home) {}

        test::StandaloneProcess process;
        test::StandaloneWindow window;
    };

    // Starts the application and waits for its window, with the pointer away from it.
    void start (Run& run)
    {
        devices.moveTo (pointerParking);
        ASSERT_TRUE (run.process.hasStarted()) << KESTROVAN_STANDALONE_PATH;
        ASSERT_TRUE (run.window.find ("KESTROVAN", run.process.getPid(), startOrCloseMs))
            << "no window; the application wrote:\n" << run.process.getOutput();
        ASSERT_FALSE (run.window.getScreenBounds().contains (pointerParking)) << "the pointer would hover the window";
    }

    // The editor inside the framework's window, which draws its own title bar above it and a
    // border of equal width on the other three sides.
    juce::Point<int> editorOrigin (const test::StandaloneWindow& window) const
    {
        const auto bounds = window.getScreenBounds();
        const int side = (bounds.getWidth() - editorSize.getWidth()) / 2;
        return { side, bounds.getHeight() - editorSize.getHeight() - side };
    }

    // The header once it is drawn over the background and has stopped changing; the whole
    // window is kept as an artefact.
    std::optional<HeaderView> look (Run& run, const juce::String& artefactName)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) startOrCloseMs;
        std::optional<HeaderView> last;
        auto lastChange = juce::Time::getMillisecondCounter();

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            const auto origin = editorOrigin (run.window);
            const HeaderView now { run.window.capture (presetName + origin), run.window.capture (undo + origin) };
            const auto backdrop = run.window.capture (aboveHeader + origin);
            const bool drawn = ! now.name.isNull() && ! now.undo.isNull() && ! backdrop.isNull() && ! isFlat (backdrop);

            if (! drawn || ! last.has_value() || ! (now == *last))
            {
                last = drawn ? std::optional<HeaderView> (now) : std::nullopt;
                lastChange = juce::Time::getMillisecondCounter();
            }
            else if (juce::Time::getMillisecondCounter() - lastChange >= (juce::uint32) settledMs)
            {
                test::saveArtefact (run.window.capture (run.window.getScreenBounds().withZeroOrigin()),
                                    "standalone-restart-" + artefactName);
                return last;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }

        ADD_FAILURE() << "the header was never drawn still over the background; the application wrote:\n"
                      << run.process.getOutput();
        return std::nullopt;
    }

    // Drags the target knob as a hand does, then takes the pointer away again.
    void turnKnob (Run& run)
    {
        const auto centre = run.window.getScreenBounds().getPosition() + editorOrigin (run.window) + knobCentre;
        devices.drag (centre, centre - juce::Point<int> (0, knobDragPixels));
        devices.moveTo (pointerParking);
    }

    // Closes the application as the window's close button does; it saves its state and ends.
    void close (Run& run)
    {
        run.window.requestClose();
        EXPECT_EQ (run.process.waitForExit (startOrCloseMs), std::optional<int> (0))
            << "the application wrote:\n" << run.process.getOutput();
    }

    juce::Rectangle<int> editorSize, aboveHeader, presetName, undo;
    juce::Point<int> knobCentre;
    test::TemporaryFolder homes;
    test::DeviceDriver devices;
};

// Clean: the restart shows the preset as the fresh start did, without the marker, Undo disabled.
// Modified (a knob turned, the marker shown, Undo enabled): the restart keeps the marker and
// leaves nothing to undo. The two restarts differ in the marker alone.
TEST_F (StandaloneRestart, HeaderShowsThePresetAsClosedWithNothingToUndo)
{
    ASSERT_TRUE (devices.isOpen()) << "no X display with the test extension";
    std::vector<juce::Image> restartedNames;

    for (const bool modify : { false, true })
    {
        const juce::String caseName (modify ? "modified" : "clean");
        SCOPED_TRACE (caseName.toStdString());
        const auto home = homes.folder.getChildFile (caseName);
        std::optional<HeaderView> fresh, closed, restarted;

        {
            Run run (home);
            ASSERT_NO_FATAL_FAILURE (start (run));
            fresh = closed = look (run, caseName + "-fresh");
            ASSERT_TRUE (fresh.has_value());

            if (modify)
            {
                turnKnob (run);
                closed = look (run, caseName + "-before-close");
                ASSERT_TRUE (closed.has_value());
                ASSERT_FALSE (looksAlike (closed->name, fresh->name)) << "the knob left no marker";
                ASSERT_FALSE (looksAlike (closed->undo, fresh->undo)) << "the knob left nothing to undo";
            }

            close (run);
        }

        {
            Run run (home);
            ASSERT_NO_FATAL_FAILURE (start (run));
            restarted = look (run, caseName + "-restarted");
            ASSERT_TRUE (restarted.has_value());
            close (run);
        }

        EXPECT_TRUE (looksAlike (restarted->name, closed->name)) << "the name or its marker changed";
        EXPECT_TRUE (looksAlike (restarted->undo, fresh->undo)) << "Undo is not as on a fresh start";
        EXPECT_TRUE (! modify || ! looksAlike (restarted->undo, closed->undo)) << "Undo is still enabled";
        restartedNames.push_back (restarted->name);
    }

    EXPECT_FALSE (looksAlike (restartedNames[0], restartedNames[1])) << "the marker cannot be seen";
}
} // namespace
} // namespace kestrovan
