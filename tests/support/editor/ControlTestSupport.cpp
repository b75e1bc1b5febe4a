/*
 * Supplies the pieces the editor control tests use: a listener that counts the parameter gestures
 * and changes a host would see, a window that feeds mouse events through its peer, helpers that
 * find, read and press popup menu entries through accessibility, and a fixture around a real
 * processor. The fixture writes pending parameter state into the undo history, then clears that
 * history and the recorder before a test acts. The counts and undo steps seen afterwards then
 * belong only to the action under test. The event times of every window come from one shared
 * clock.
 */
#include "support/editor/ControlTestSupport.h"

#include <algorithm>

namespace kestrovan::test
{
HostRecorder::HostRecorder (juce::AudioProcessor& p) : processor (p)
{
    processor.addListener (this);
}

HostRecorder::~HostRecorder()
{
    processor.removeListener (this);
}

void HostRecorder::clear()
{
    // openGestures is reset too, so a gesture left open before clearing does not make later
    // changes count as inside one.
    gestureBegins = gestureEnds = changes = changesOutsideGesture = openGestures = 0;
}

void HostRecorder::audioProcessorParameterChanged (juce::AudioProcessor*, int, float)
{
    ++changes;

    // `<= 0` also counts as outside a gesture when more ends than begins have arrived.
    if (openGestures <= 0)
        ++changesOutsideGesture;
}

void HostRecorder::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int)
{
    ++gestureBegins;
    ++openGestures;
}

void HostRecorder::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int)
{
    ++gestureEnds;
    --openGestures;
}

//==============================================================================
namespace
{
// Shared by every window so that event times only ever grow, as the mouse source expects.
juce::int64 eventClock = juce::Time::currentTimeMillis();
// Every press comes this long after the event before it, so it never counts as the second click of
// an earlier one.
constexpr juce::int64 apart = 1000; // ms, well beyond the double-click time
// Steps within one click or one double-click.
constexpr juce::int64 soon = 60;    // ms, within it
} // namespace

TestWindow::TestWindow (juce::Component& c) : content (c)
{
    content.setTopLeftPosition (-5000, -5000);
    content.addToDesktop (0);
    content.setVisible (true);
}

TestWindow::~TestWindow()
{
    // Moves the pointer off every control while the peer still exists to receive the events.
    leave();
    content.removeFromDesktop();
}

juce::Point<float> TestWindow::centreOf (juce::Component& target) const
{
    // Positions are relative to `content`, the component that owns the peer, so they serve
    // directly as peer coordinates.
    return content.getLocalPoint (&target, target.getLocalBounds().getCentre().toFloat());
}

void TestWindow::send (juce::Point<float> positionInPeer, juce::ModifierKeys mods)
{
    // The framework takes the keyboard modifiers of a mouse event from its global state, which
    // the system's key events keep up to date.
    juce::ModifierKeys::currentModifiers = mods;

    // A component that is not on the desktop has no peer, and the event is dropped.
    if (auto* peer = content.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, positionInPeer, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, eventClock);
}

void TestWindow::move (juce::Component& target)
{
    eventClock += soon;
    send (centreOf (target), {});
}

void TestWindow::press (juce::Component& target, juce::ModifierKeys mods)
{
    move (target);
    // The press comes 1000 ms after the move, so the framework never counts it as continuing a
    // previous click.
    eventClock += apart;
    send (centreOf (target), mods);
}

void TestWindow::dragBy (juce::Component& target, juce::Point<float> offset, juce::ModifierKeys mods)
{
    eventClock += soon;
    send (centreOf (target) + offset, mods);
}

void TestWindow::release (juce::Component& target)
{
    eventClock += soon;
    send (centreOf (target), {});
}

void TestWindow::click (juce::Component& target, juce::ModifierKeys mods)
{
    press (target, mods);
    eventClock += soon;
    // The release keeps the keyboard modifiers and drops the buttons.
    send (centreOf (target), mods.withoutMouseButtons());
}

void TestWindow::doubleClick (juce::Component& target)
{
    // The second press comes 60 ms after the first release, within the double-click time, so the
    // framework counts two clicks.
    click (target);
    eventClock += soon;
    send (centreOf (target), juce::ModifierKeys::leftButtonModifier);
    eventClock += soon;
    send (centreOf (target), {});
}

void TestWindow::leave()
{
    eventClock += soon;
    // First to the window's own corner, then outside it, so the framework sees the pointer leave.
    send ({ 0.0f, 0.0f }, {});
    eventClock += soon;
    send ({ -100.0f, -100.0f }, {});
}

//==============================================================================
juce::Component* findTopMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    // Searches from the last desktop component backwards, so the most recently added visible menu
    // is found first.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible())
            if (auto* handler = c->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::popupMenu)
                return c;

    return nullptr;
}

std::vector<MenuEntry> readMenu (juce::Component& menuWindow)
{
    std::vector<MenuEntry> entries;

    for (auto* child : menuWindow.getChildren())
    {
        auto* handler = child->getAccessibilityHandler();
        // Separators are the only entries of our menus that accessibility ignores.
        const auto separator = handler == nullptr || handler->getRole() == juce::AccessibilityRole::ignored;
        // The component is kept so that pressMenuEntry can invoke its accessibility action.
        entries.push_back ({ separator ? juce::String() : handler->getTitle(), separator, child });
    }

    return entries;
}

bool pressMenuEntry (const juce::String& text)
{
    auto* window = findTopMenuWindow();

    if (window == nullptr)
        return false;

    // The first entry whose title matches wins. A non-separator always has a handler, so the
    // handler call below has one.
    for (const auto& entry : readMenu (*window))
        if (! entry.isSeparator && entry.text == text)
            return entry.component->getAccessibilityHandler()->getActions().invoke (
                juce::AccessibilityActionType::press);

    return false;
}

void dismissMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    // Lets the callbacks that the dismissal posted run before the test goes on.
    runPendingMessages();
}

juce::AlertWindow* findModalAlert()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

//==============================================================================
//==============================================================================
ControlTest::ControlTest()
{
    // Writes out the state left from construction and clears the history, so the setup never shows
    // up as an undo step.
    flush();
    processor.undoManager.clearUndoHistory();
    host = std::make_unique<HostRecorder> (processor);
}

ControlTest::~ControlTest()
{
    dismissMenus();

    // Loops because closing one alert can leave another one modal.
    while (auto* alert = findModalAlert())
    {
        alert->exitModalState (0);
        runPendingMessages();
    }

    host.reset();
}

juce::RangedAudioParameter& ControlTest::parameter (const char* id)
{
    auto* p = state.getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return *p;
}

float ControlTest::plainValue (const char* id)
{
    auto& p = parameter (id);
    return p.convertFrom0to1 (p.getValue());
}

void ControlTest::setPlainValue (const char* id, float value)
{
    auto& p = parameter (id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
    // The value set up here becomes neither an undo step nor a counted change, since history and
    // recorder are cleared after it.
    flush();
    processor.undoManager.clearUndoHistory();
    host->clear();
}

void ControlTest::flush()
{
    // copyState writes the parameters' pending values into the tree first; that write is what puts
    // them into the undo history.
    [[maybe_unused]] const auto copy = state.copyState();
}

void ControlTest::expectOneGestureAndOneUndoStep (const char* id, float before)
{
    EXPECT_EQ (host->gestureBegins, 1);
    EXPECT_EQ (host->gestureEnds, 1);
    EXPECT_GE (host->changes, 1);
    EXPECT_EQ (host->changesOutsideGesture, 0);

    // Exactly one step: the first undo succeeds and restores `before`, and the second finds
    // nothing left.
    EXPECT_TRUE (undo());
    EXPECT_FLOAT_EQ (plainValue (id), before);
    EXPECT_FALSE (undo());
}

bool ControlTest::undo()
{
    // Values not yet written into the tree would otherwise be missing from the history when the
    // step is undone.
    flush();
    return processor.undoManager.undo();
}
} // namespace kestrovan::test
