/*
 * Links a parameter to a combo box by spreading the item indices evenly over the parameter's 0..1
 * range. show turns a value into a selected index, and comboBoxChanged sends the selection back as
 * one complete gesture.
 */
#include "editor/controls/ComboBoxLink.h"

namespace kestrovan
{
ComboBoxLink::ComboBoxLink (juce::RangedAudioParameter& parameterToUse, juce::ComboBox& comboToUse,
                            juce::UndoManager* undoManager)
    : combo (comboToUse),
      parameter (parameterToUse),
      link (parameterToUse, [this] (float value) { show (value); }, undoManager)
{
    link.sendInitialUpdate();
    combo.addListener (this);
}

ComboBoxLink::~ComboBoxLink()
{
    combo.removeListener (this);
}

void ComboBoxLink::show (float value)
{
    // For example, with 4 items a normalised value of 0.66 gives round(1.98) = 2.
    const auto index = juce::roundToInt (parameter.convertTo0to1 (value) * (float) (combo.getNumItems() - 1));

    if (index != combo.getSelectedItemIndex())
        combo.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void ComboBoxLink::comboBoxChanged (juce::ComboBox*)
{
    const auto items = combo.getNumItems();
    // With one item or none, the value sent is always the bottom of the range.
    const auto normalised = items > 1 ? (float) combo.getSelectedItemIndex() / (float) (items - 1) : 0.0f;
    link.setValueAsCompleteGesture (parameter.convertFrom0to1 (normalised));
}
} // namespace kestrovan
