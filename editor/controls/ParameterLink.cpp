#include "editor/controls/ParameterLink.h"

#include <cmath>

namespace kestrovan
{
ParameterLink::ParameterLink (juce::RangedAudioParameter& parameterToUse, std::function<void (float)> showValue,
                              juce::UndoManager* undoManagerToUse)
    : parameter (parameterToUse),
      undoManager (undoManagerToUse),
      show (std::move (showValue))
{
    parameter.addListener (this);
}

ParameterLink::~ParameterLink()
{
    // Once removed, no thread calls back in: the parameter holds its lock while it notifies.
    parameter.removeListener (this);
    cancelPendingUpdate();
}

void ParameterLink::sendInitialUpdate()
{
    showCurrentValue();
}

template <typename Send>
void ParameterLink::sendIfChanged (float value, Send&& send)
{
    if (showing)
        return;

    const auto normalised = parameter.convertTo0to1 (value);

    if (parameter.getValue() != normalised)
        send (normalised);
}

void ParameterLink::setValueAsCompleteGesture (float value)
{
    sendIfChanged (value, [this] (float normalised) {
        beginGesture();
        parameter.setValueNotifyingHost (normalised);
        endGesture();
    });
}

void ParameterLink::beginGesture()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    parameter.beginChangeGesture();
}

void ParameterLink::setValueAsPartOfGesture (float value)
{
    sendIfChanged (value, [this] (float normalised) { parameter.setValueNotifyingHost (normalised); });
}

void ParameterLink::endGesture()
{
    parameter.endChangeGesture();
}

void ParameterLink::parameterValueChanged (int, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        cancelPendingUpdate();
        showCurrentValue();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void ParameterLink::handleAsyncUpdate()
{
    showCurrentValue();
}

void ParameterLink::showCurrentValue()
{
    const auto normalised = parameter.getValue();

    // A parameter changed on another thread holds a refused value for a moment, until it puts its
    // last value back. The control keeps what it shows: the announcement of that change comes
    // after the value is back, and brings another update.
    if (std::isfinite (normalised) && show != nullptr)
    {
        const juce::ScopedValueSetter<bool> setting (showing, true);
        show (parameter.convertFrom0to1 (normalised));
    }
}
} // namespace kestrovan
