// A value that is not a number, sent by a host, on the controls of the real editor: every control
// goes on showing the value its parameter holds, a number, never the value the host sent.
#include "editor/bars/HeaderBar.h"
#include "editor/controls/ChoiceControl.h"
#include "editor/controls/RotaryControl.h"
#include "editor/controls/ToggleControl.h"

#include "support/MessageLoop.h"
#include "support/editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace kestrovan
{
namespace
{
struct HostValue
{
    const char* name;
    float normalised;
    bool fromAnotherThread; // as a host's audio or automation thread sends it, else the message thread
};

void PrintTo (const HostValue& v, std::ostream* os)
{
    *os << v.name << (v.fromAnotherThread ? " from another thread" : " from the message thread");
}

class ParameterLinkTest : public test::EditorTest, public ::testing::WithParamInterface<HostValue>
{
protected:
    // Sends every parameter the normalised value `valueFor` gives it, as a host does, on the
    // case's thread. A change from another thread reaches the controls through the message loop.
    void sendToEveryParameter (const std::function<float (int index, juce::RangedAudioParameter&)>& valueFor)
    {
        const auto send = [this, &valueFor] {
            for (int i = 0; i < processor->getParameters().size(); ++i)
                if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor->getParameters()[i]))
                    p->setValueNotifyingHost (valueFor (i, *p));
        };

        if (GetParam().fromAnotherThread)
        {
            std::thread host (send);
            host.join();
            test::runPendingMessages();
        }
        else
        {
            send();
        }
    }

    // Each control of the editor shows its parameter's value, which is a number.
    void expectEveryControlShowsItsParameter (const char* when)
    {
        int knobs = 0, toggles = 0, choices = 0;

        for (auto* p : processor->getParameters())
        {
            auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*p);
            const auto id = parameter.getParameterID();
            const auto value = parameter.getValue();
            ASSERT_TRUE (std::isfinite (value)) << id << " " << when;

            if (auto* rotary = dynamic_cast<RotaryControl*> (editor.findControl (id)))
            {
                ++knobs;
                auto& knob = rotary->getKnob();
                const auto& range = parameter.getNormalisableRange();
                EXPECT_NEAR (knob.getValue(), parameter.convertFrom0to1 (value), 1.0e-4 * (range.end - range.start))
                    << id << " " << when;
                // What the control paints under the knob.
                EXPECT_EQ (knob.getTextFromValue (knob.getValue()), parameter.getCurrentValueAsText()) << id << " " << when;
            }
            else if (auto* toggle = dynamic_cast<ToggleControl*> (editor.findControl (id)))
            {
                ++toggles;
                EXPECT_EQ (toggle->getToggleState(), value >= 0.5f) << id << " " << when;
            }
            else if (auto* choice = dynamic_cast<ChoiceControl*> (editor.findControl (id)))
            {
                ++choices;
                EXPECT_EQ (choice->getComboBox().getSelectedId(),
                           dynamic_cast<juce::AudioParameterChoice&> (parameter).getIndex() + 1)
                    << id << " " << when;
            }
        }

        EXPECT_GT (knobs, 0);
        EXPECT_GT (toggles, 0);
        EXPECT_GT (choices, 0);

        auto* bypass = findBypassButton();
        ASSERT_NE (bypass, nullptr);
        EXPECT_EQ (bypass->getToggleState(), processor->parameters.getParameter ("bypass")->getValue() >= 0.5f) << when;
    }

    juce::Button* findBypassButton()
    {
        if (auto* bar = test::findChild<HeaderBar> (editor.getCanvas()))
            for (auto* child : bar->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child);
                    button != nullptr && button->getName() == "Bypass: compare with the original sound")
                    return button;

        return nullptr;
    }

    std::unique_ptr<KestrovanAudioProcessor> processor = test::makeProcessor (false);
    test::TestEditor editor { *processor };
};

TEST_P (ParameterLinkTest, EveryControlKeepsShowingTheValueItsParameterKept)
{
    // Every value inside its range, on a legal step, and off both ends; switches on and off by
    // turns, since a value that is not a number could pass for either.
    sendToEveryParameter ([] (int index, juce::RangedAudioParameter& p) {
        if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
            return index % 2 == 0 ? 1.0f : 0.0f;

        const auto& range = p.getNormalisableRange();
        return range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (0.4f)));
    });
    expectEveryControlShowsItsParameter ("before");

    sendToEveryParameter ([] (int, juce::RangedAudioParameter&) { return GetParam().normalised; });
    expectEveryControlShowsItsParameter ("after");
}

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P (HostValues, ParameterLinkTest,
                          ::testing::Values (HostValue { "NaN", notANumber, false }, HostValue { "NaN", notANumber, true },
                                             HostValue { "+inf", infinity, false }, HostValue { "+inf", infinity, true }));
} // namespace
} // namespace kestrovan
