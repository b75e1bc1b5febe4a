/*
 * Binds a juce::Slider to a parameter through a ParameterLink. The constructor gives the slider
 * the parameter's text conversions, its default and a double-precision copy of its range. It then
 * shows the current value and only afterwards starts listening. Slider changes go to the link, and
 * the link's show callback sets the slider back with a synchronous notification.
 */
#include "editor/controls/SliderLink.h"

namespace kestrovan
{
namespace
{
// `range` with the slider's current ends, which the slider may have moved.
juce::NormalisableRange<float>& withEnds (juce::NormalisableRange<float>& range, double start, double end)
{
    range.start = (float) start;
    range.end = (float) end;
    return range;
}

// The parameter's range for a slider, in double precision, converting as the parameter does (a
// skew for a centre, a mapping of its own).
juce::NormalisableRange<double> sliderRangeOf (const juce::RangedAudioParameter& parameter)
{
    auto range = parameter.getNormalisableRange();

    // Each lambda keeps its own copy of the float range and writes the slider's current ends into
    // it. The parameter's own mapping is then used at float precision, even after the slider moves
    // its ends.
    juce::NormalisableRange<double> result {
        (double) range.start, (double) range.end,
        [range] (double start, double end, double normalised) mutable {
            return (double) withEnds (range, start, end).convertFrom0to1 ((float) normalised);
        },
        [range] (double start, double end, double value) mutable {
            return (double) withEnds (range, start, end).convertTo0to1 ((float) value);
        },
        [range] (double start, double end, double value) mutable {
            return (double) withEnds (range, start, end).snapToLegalValue ((float) value);
        }
    };

    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}
} // namespace

SliderLink::SliderLink (juce::RangedAudioParameter& parameter, juce::Slider& sliderToUse, juce::UndoManager* undoManager)
    : slider (sliderToUse),
      link (parameter, [this] (float value) { show (value); }, undoManager)
{
    slider.valueFromTextFunction = [&parameter] (const juce::String& text) {
        // Text is parsed to a normalised value and then mapped into the parameter's range, which
        // the slider works in.
        return (double) parameter.convertFrom0to1 (parameter.getValueForText (text));
    };
    slider.textFromValueFunction = [&parameter] (double value) {
        return parameter.getText (parameter.convertTo0to1 ((float) value), 0);
    };
    // The parameter's default is normalised, so it is converted into the slider's range first.
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
    slider.setNormalisableRange (sliderRangeOf (parameter));

    // This sets the slider through show() while no listener is attached, so nothing is sent back
    // to the parameter. valueChanged() then runs the slider's own handling once for that value.
    link.sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

SliderLink::~SliderLink()
{
    slider.removeListener (this);
}

void SliderLink::show (float value)
{
    slider.setValue (value, juce::sendNotificationSync);
}

void SliderLink::sliderValueChanged (juce::Slider*)
{
    // Every slider change arrives here: a drag, typed text or a double-click return. The gesture's
    // begin and end come only from the drag callbacks.
    link.setValueAsPartOfGesture ((float) slider.getValue());
}
} // namespace kestrovan
