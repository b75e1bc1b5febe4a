/*
 * Lays out and draws one knob with its caption and value text underneath. The constructor styles
 * the knob, attaches it to the parameter through a SliderLink when the tree holds the ID, and
 * listens to it. resized() picks the height of the text band and the knob's square, and stores
 * textTop and textHeight for paint() to place the two text lines. Every value change and every
 * highlight change repaints, so the value text and its accent colour stay current.
 */
#include "editor/controls/RotaryControl.h"

#include "editor/look/ComponentProperties.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/UpperCase.h"

namespace kestrovan
{
namespace
{
constexpr int fullTextHeight = 30;
constexpr int compactTextHeight = 24;
constexpr int minHeightForFullText = 64;
} // namespace

RotaryControl::RotaryControl (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              const juce::String& captionText, juce::Colour accent,
                              const juce::String& tooltip, bool bipolar)
    : caption (captionText),
      knob (state, state.getParameter (parameterId))
{
    setAccent (*this, accent);
    knob.getProperties().set (property::bipolar, bipolar);

    knob.setTooltip (tooltip);
    knob.setDescription (tooltip);
    addAndMakeVisible (knob);

    if (auto* parameter = state.getParameter (parameterId))
    {
        attachment = std::make_unique<SliderLink> (*parameter, knob, state.undoManager);
        // After the attachment, which sets its own return value without a modifier.
        knob.setDoubleClickReturnValue (true, knob.getDefaultValue(), juce::ModifierKeys::altModifier);
    }

    knob.addListener (this);
    // The value text's colour depends on the highlight, so a change of highlight needs a repaint.
    knob.onHighlightChange = [this] { repaint(); };
}

RotaryControl::~RotaryControl()
{
    knob.removeListener (this);
}

void RotaryControl::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // A component 64 pixels tall or more gets a 30 pixel band. A shorter one gets the compact 24
    // pixel band.
    textHeight = h >= minHeightForFullText ? fullTextHeight : compactTextHeight;
    // At 100x80 with the default maxKnobSize of 48 this is min(48, 80 - 30, 100) = 48. A component
    // shorter than its text band gives a knob of size 0.
    const auto size = juce::jmin (maxKnobSize, juce::jmax (h - textHeight, 0), w);

    // Centred across the width and within the space above the text band: at 100x80, x = 26, y =
    // (80 - 30 - 48) / 2 = 1, and textTop = 51.
    knob.setBounds ((w - size) / 2, (h - textHeight - size) / 2, size, size);
    textTop = knob.getY() + size + 2;
}

void RotaryControl::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    // Reads the band height that resized() chose, so paint() depends on a layout having run.
    const auto compact = textHeight <= compactTextHeight;
    const auto rest = juce::jmax (getHeight() - textTop, 0);
    // The caption gets up to 12 or 14 pixels of what is left below textTop. The value line gets
    // the remainder, capped at 12 or 16.
    const auto captionHeight = juce::jmin (rest, compact ? 12 : 14);

    const auto captionText = upperCaseText (caption);
    g.setFont (makeFittedFont (captionText, (float) w, compact ? 10.0f : 11.0f, false, 8.0f));
    g.setColour (palette::colour (isEnabled() ? palette::textDim : palette::inactive));
    g.drawText (captionText, 0, textTop, w, captionHeight, juce::Justification::centred, false);

    const auto valueText = knob.getTextFromValue (knob.getValue());
    g.setFont (makeFittedFont (valueText, (float) w, compact ? 11.5f : 13.0f, true, 8.0f));
    g.setColour (knob.isHighlighted() ? getAccent (this, palette::colour (palette::accent))
                                      : palette::colour (palette::text));
    g.drawText (valueText, 0, textTop + captionHeight, w,
                juce::jmin (rest - captionHeight, compact ? 12 : 16), juce::Justification::centred, false);
}

void RotaryControl::sliderValueChanged (juce::Slider*)
{
    repaint();
}
} // namespace kestrovan
