/*
 * Builds a captioned combo box for one choice parameter. The constructor fills the items from the
 * parameter's choices and then hands the parameter and the combo box to a ComboBoxLink, which
 * keeps the selection and the value in step. resized places the combo box below the caption, and
 * paint draws only the caption.
 */
#include "editor/controls/ChoiceControl.h"

#include "editor/look/ComponentProperties.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "editor/text/UpperCase.h"

namespace kestrovan
{
namespace
{
constexpr int captionHeight = 14;      // pixels reserved for the caption
constexpr int captionTextHeight = 13;  // pixels the caption is centred in
constexpr int maxComboHeight = 22;
} // namespace

ChoiceControl::ChoiceControl (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              const juce::String& captionText, juce::Colour accent, const juce::String& tooltip)
    : caption (captionText)
{
    setAccent (*this, accent);

    // The attachment maps the items evenly over the parameter's range, so every choice must have
    // its item: one left out would shift all that follow.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterId)))
        for (int i = 0; i < choice->choices.size(); ++i)
        {
            const auto& english = choice->choices[i];
            const auto translated = tr (english);
            // An empty translation falls back to the English text, so no item is blank. IDs start
            // at 1 because a ComboBox treats ID 0 as no selection.
            combo.addItem (translated.isNotEmpty() ? translated : english, i + 1);
        }

    combo.setTooltip (tooltip);
    combo.setTitle (caption);
    addAndMakeVisible (combo);

    // A parameter that exists but is not a choice still gets a link, though its combo box has no
    // items.
    if (auto* parameter = state.getParameter (parameterId))
        attachment = std::make_unique<ComboBoxLink> (*parameter, combo, state.undoManager);
}

ChoiceControl::~ChoiceControl() = default;

void ChoiceControl::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The caption takes up to 14 px, or nothing when it is empty.
    const auto ch = caption.isNotEmpty() ? juce::jmin (h, captionHeight) : 0;
    const auto hc = juce::jmin (h - ch, maxComboHeight);

    // The combo box is at most 22 px high and centred in the space below the caption. For example,
    // with h 50 it gets y = 14 + (50 - 14 - 22) / 2 = 21.
    combo.setBounds (0, ch + (h - ch - hc) / 2, w, hc);
}

void ChoiceControl::paint (juce::Graphics& g)
{
    if (caption.isEmpty())
        return;

    g.setFont (makeInterfaceFont (10.0f, true));
    g.setColour (palette::colour (palette::textDim));
    g.drawText (upperCaseText (caption), 0, 0, getWidth(), juce::jmin (getHeight(), captionTextHeight),
                juce::Justification::centredLeft, false);
}
} // namespace kestrovan
