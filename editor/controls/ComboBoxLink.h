#pragma once

#include "editor/controls/ParameterLink.h"

namespace kestrovan
{
// Binds a combo box to a parameter whose values are spread evenly over the items, the first item
// at the start of the range and the last at its end. A selection is one host gesture and one undo
// step; the box shows the parameter's value, never one that is not a number. Message thread
// only. The items must be in place before the link is made; the parameter and the box must
// outlive it.
class ComboBoxLink : private juce::ComboBox::Listener
{
public:
    ComboBoxLink (juce::RangedAudioParameter& parameter, juce::ComboBox& combo, juce::UndoManager* undoManager);
    ~ComboBoxLink() override;

private:
    void show (float value);

    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& combo;
    juce::RangedAudioParameter& parameter;
    ParameterLink link;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxLink)
};
} // namespace kestrovan
