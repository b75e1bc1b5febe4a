#include "editor/controls/Knob.h"

#include "editor/controls/ControlUndoStep.h"
#include "editor/text/Translations.h"

namespace kestrovan
{
namespace
{
constexpr int maxNameLength = 64;
constexpr int resetItem = 1;
constexpr int enterValueItem = 2;

// True when the text begins with a number (after white space, a sign and a decimal point). The
// parameters read a text without one as 0, which would move the value to wherever 0 lies.
bool startsWithNumber (const juce::String& text)
{
    auto t = text.trimStart();

    if (t.startsWithChar ('+') || t.startsWithChar ('-'))
        t = t.substring (1);

    if (t.startsWithChar ('.'))
        t = t.substring (1);

    return t.isNotEmpty() && juce::CharacterFunctions::isDigit (t[0]);
}
} // namespace

Knob::Knob (juce::AudioProcessorValueTreeState& stateToUse, juce::RangedAudioParameter* parameterToUse)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      state (stateToUse),
      parameter (parameterToUse),
      undoManager (stateToUse.undoManager)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    setRotaryParameters (1.22f * pi, 2.78f * pi, true);
    setVelocityBasedMode (false);
    setMouseDragSensitivity (220); // pixels for the whole range
    setScrollWheelEnabled (true);
    setWantsKeyboardFocus (true);
    setPopupMenuEnabled (false);    // the knob shows its own menu
    setTitle (getParameterName());
}

double Knob::getDefaultValue() const
{
    if (parameter == nullptr)
        return getMinimum();

    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
    return parameter->getNormalisableRange().snapToLegalValue (parameter->convertFrom0to1 (normalised));
}

bool Knob::isHighlighted() const
{
    return isMouseOverOrDragging() || hasKeyboardFocus (false);
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    popupPress = e.mods.isPopupMenu();

    if (popupPress)
    {
        showContextMenu();
        return;
    }

    // The press opens the step that the whole drag (or double-click reset) falls into.
    if (undoManager != nullptr && parameter != nullptr)
        beginUndoStep (state, getParameterName());

    juce::Slider::mouseDown (e);
    notifyHighlightChange();
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! popupPress)
        juce::Slider::mouseDrag (e);
}

void Knob::mouseUp (const juce::MouseEvent& e)
{
    if (popupPress)
        return;

    juce::Slider::mouseUp (e);
    notifyHighlightChange();
}

void Knob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! popupPress)
        juce::Slider::mouseDoubleClick (e);
}

void Knob::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    notifyHighlightChange();
}

void Knob::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    notifyHighlightChange();
}

void Knob::focusGained (FocusChangeType cause)
{
    juce::Slider::focusGained (cause);
    notifyHighlightChange();
}

void Knob::focusLost (FocusChangeType cause)
{
    juce::Slider::focusLost (cause);
    notifyHighlightChange();
}

bool Knob::keyPressed (const juce::KeyPress& key)
{
    if (parameter == nullptr)
        return juce::Slider::keyPressed (key);

    const auto code = key.getKeyCode();
    const auto fine = key.getModifiers().isShiftDown();

    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::homeKey
        || code == juce::KeyPress::deleteKey)
        setValueAsOneStep (getDefaultValue());
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        setValueAsOneStep (stepFrom (getValue(), 1, fine));
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        setValueAsOneStep (stepFrom (getValue(), -1, fine));
    else
        return false;

    return true;
}

double Knob::stepFrom (double value, int direction, bool fine)
{
    const auto low = getMinimum();
    const auto high = juce::jmax (low, getMaximum());
    const auto interval = getInterval();
    auto step = (high - low) / (fine ? 500.0 : 50.0);

    if (interval > 0.0 && interval > step)
        step = interval;

    return juce::jlimit (low, high, value + direction * step);
}

void Knob::setValueAsOneStep (double newValue)
{
    const auto low = getMinimum();
    // The slider's range is the parameter's (the attachment sets it), so this is the value the
    // slider would settle on.
    const auto target = (double) parameter->getNormalisableRange().snapToLegalValue (
        (float) juce::jlimit (low, juce::jmax (low, getMaximum()), newValue));

    if (juce::approximatelyEqual (target, getValue()))
        return;

    // While the mouse holds the knob the change joins the drag's gesture and step.
    if (isMouseButtonDown())
    {
        setValue (target, juce::sendNotificationSync);
        return;
    }

    beginUndoStep (state);

    {
        // The drag notification makes the parameter attachment wrap the change in a host gesture,
        // so that hosts in touch mode record it.
        const juce::Slider::ScopedDragNotification gesture (*this);
        setValue (target, juce::sendNotificationSync);
    }

    flushUndoStep (state);
}

void Knob::showContextMenu()
{
    if (parameter == nullptr)
        return;

    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel()); // the editor's skin; held weakly by the menu
    menu.addSectionHeader (getParameterName() + ": " + getTextFromValue (getValue()));
    menu.addItem (resetItem, tr ("Reset to Default"));
    menu.addItem (enterValueItem, tr ("Enter Value..."));

    // Only the nearest editor can hold the host's context; one further out belongs to someone else.
    if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>())
        if (auto* context = editor->getHostContext())
            if (auto hostMenu = context->getContextMenuForParameter (parameter))
            {
                menu.addSeparator();
                menu.addSubMenu (tr ("Host"), hostMenu->getEquivalentPopupMenu());
            }

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis = juce::Component::SafePointer<Knob> (this)] (int result)
                        {
                            if (safeThis == nullptr)
                                return;

                            if (result == resetItem)
                                safeThis->setValueAsOneStep (safeThis->getDefaultValue());
                            else if (result == enterValueItem)
                                safeThis->promptForValue();
                        });
}

void Knob::promptForValue()
{
    // The window deletes itself when dismissed; it is still alive while its callback runs.
    auto* window = new juce::AlertWindow (getParameterName(), tr ("Enter a new value:"),
                                          juce::MessageBoxIconType::NoIcon, this);
    window->setLookAndFeel (&getLookAndFeel()); // held weakly, so the editor may go first
    window->addTextEditor ("value", getTextFromValue (getValue()));
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton (tr ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The alert puts its buttons first in the focus order, so the focus the window takes when it
    // opens (or when the system activates it later) would land on "OK": the digits typed would go
    // nowhere and Return would apply the old value. The field, above the buttons, goes first.
    auto* field = window->getTextEditor ("value");
    field->setExplicitFocusOrder (1);

    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safeThis = juce::Component::SafePointer<Knob> (this), window] (int result)
                                 {
                                     if (result == 1 && safeThis != nullptr)
                                         safeThis->applyTypedValue (window->getTextEditorContents ("value"));
                                 }),
                             true);

    // Once the window is showing and modal: typing replaces the old value.
    field->grabKeyboardFocus();
    field->selectAll();
}

void Knob::applyTypedValue (const juce::String& text)
{
    if (! startsWithNumber (text))
        return;

    // The parameter's own parsing; a number beyond the range gives the nearest end.
    setValueAsOneStep (getValueFromText (text));
}

juce::String Knob::getParameterName() const
{
    return parameter != nullptr ? parameter->getName (maxNameLength) : juce::String();
}

void Knob::notifyHighlightChange()
{
    if (onHighlightChange != nullptr)
        onHighlightChange();
}
} // namespace kestrovan
