#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

namespace kestrovan
{
// Raised when a parameter refuses a value that is not a number, until taken: the host, which
// still believes it sent that value, is then told the value the parameter kept.
class RefusedValueNotice
{
public:
    bool takeRefusal() noexcept
    {
        return refused.load (std::memory_order_relaxed) && refused.exchange (false);
    }

protected:
    ~RefusedValueNotice() = default;
    std::atomic<bool> refused { false };
};

// A parameter of the framework's kind Base (float, bool or choice) that never holds a value that
// is not a number. A host can send one: the VST3 wrapper's range limit lets NaN through. Held, it
// would be saved in the state as "nan", come back from it as the default, and make every later
// program, preset or state load believe the parameter already had its value. Such a value leaves
// the parameter at its last value instead.
//
// The framework stores a value and then reports it through valueChanged; there the value is put
// back at once, without notifying anyone again, before any listener reads the parameter.
template <typename Base, typename Reported>
class FiniteValueParameter : public Base, public RefusedValueNotice
{
public:
    using Base::Base;

private:
    // The framework's parameter kinds keep their value functions private; every parameter offers
    // them through the interface they share, where setValue stores without notifying anyone.
    juce::AudioProcessorParameter& shared() noexcept { return *this; }

    void valueChanged (Reported) override
    {
        const float normalised = shared().getValue();

        if (std::isfinite (normalised))
        {
            lastFinite.store (normalised, std::memory_order_relaxed);
        }
        else
        {
            shared().setValue (lastFinite.load (std::memory_order_relaxed));
            refused.store (true);
        }
    }

    std::atomic<float> lastFinite { shared().getDefaultValue() };
};

using FiniteFloatParameter = FiniteValueParameter<juce::AudioParameterFloat, float>;
using FiniteBoolParameter = FiniteValueParameter<juce::AudioParameterBool, bool>;

// The framework's choice rounds every value it stores to an item, and rounds a value that is not a
// number to the first item, which the guard could not tell from a real choice of it. Its range
// here is the framework's with that one difference: not a number stays not a number, for the
// guard to refuse.
class FiniteChoiceParameter final : public FiniteValueParameter<juce::AudioParameterChoice, int>
{
public:
    using FiniteValueParameter::FiniteValueParameter;

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    // A host may ask for the text of any value: that of a value that is not a number is the
    // current item's.
    juce::String getText (float normalised, int) const override
    {
        const float index = convertFrom0to1 (normalised);
        return choices[std::isnan (index) ? getIndex() : (int) index];
    }

private:
    static juce::NormalisableRange<float> makeRange (int numChoices)
    {
        juce::NormalisableRange<float> r { 0.0f, (float) numChoices - 1.0f,
                                           [] (float, float end, float v) { return juce::jlimit (0.0f, end, v * end); },
                                           [] (float, float end, float v) { return juce::jlimit (0.0f, 1.0f, v / end); },
                                           [] (float start, float end, float v)
                                           { return std::isnan (v) ? v : (float) juce::roundToInt (juce::jlimit (start, end, v)); } };
        r.interval = 1.0f;
        return r;
    }

    const juce::NormalisableRange<float> range { makeRange (choices.size()) };
};
} // namespace kestrovan
