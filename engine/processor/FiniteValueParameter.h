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
class FiniteValueParameter final : public Base, public RefusedValueNotice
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
using FiniteChoiceParameter = FiniteValueParameter<juce::AudioParameterChoice, int>;
} // namespace kestrovan
