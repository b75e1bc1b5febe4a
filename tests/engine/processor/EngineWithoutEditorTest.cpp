// This executable links the engine library and no editor source: the processor must build,
// process and keep its state without an editor, and say that it has none.
#include "engine/processor/KestrovanAudioProcessor.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrovan
{
TEST (EngineWithoutEditor, ProcessesAndRestoresWithNoEditor)
{
    KestrovanAudioProcessor processor (false);
    EXPECT_FALSE (processor.hasEditor());
    EXPECT_EQ (processor.createEditor(), nullptr);

    processor.prepareToPlay (48000.0, 256);
    const auto output = test::process (processor, test::sine (48000.0, 220.0, -30.0f, 48000), 256);
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (channel, i)));

    test::setParameter (processor, "target", -12.0f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    KestrovanAudioProcessor restored (false);
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (test::getParameter (restored, "target"), -12.0f);
}
} // namespace kestrovan
