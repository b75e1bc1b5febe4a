/*
 * Builds the processor and an editor whose ticks the test drives, sets parameters as a host would,
 * and resets the shared interface settings before and after each editor test. TestEditor only
 * ticks through tick, so a test sees exactly the frames it asks for.
 */
#include "support/editor/EditorFixture.h"

#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "editor/look/UiSettings.h"

#include "support/editor/UiDriver.h"

namespace kestrovan::test
{
std::unique_ptr<KestrovanAudioProcessor> makeProcessor (bool standalone)
{
    // The wrapper type applies only to the next processor constructed; it is put back to undefined
    // right after, so processors made later are not standalone.
    if (standalone)
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);

    auto processor = std::make_unique<KestrovanAudioProcessor> (true);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

TestEditor::TestEditor (KestrovanAudioProcessor& p, float scale)
    : KestrovanAudioProcessorEditor (p),
      displayScale (scale)
{
    // With the editor's timer stopped, timerCallback runs only from tick.
    stopTimer();
}

void TestEditor::tick (int count)
{
    for (int i = 0; i < count; ++i)
        timerCallback();
}

bool TestEditor::waitForBackground()
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;

    // Pumps the message loop in short slices for at most a minute; the pending flag is read again
    // afterwards, so a timeout returns false.
    while (getCanvas().isBackgroundPending() && juce::Time::getMillisecondCounter() < deadline)
        pumpMessages (2);

    return ! getCanvas().isBackgroundPending();
}

void setParameter (KestrovanAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameters.getParameter (id);
    // An unknown id records a failure and returns here, leaving every parameter as it was.
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

EditorTest::EditorTest() { resetInterfaceSettings(); }

EditorTest::~EditorTest() { resetInterfaceSettings(); }

void EditorTest::resetInterfaceSettings()
{
    auto settings = UiSettings::getShared();
    settings->setSkin (0);
    settings->setLanguage ("en");
    settings->setModuleLayout ("range:1,music:1,protection:1");
    settings->setPresetPanelShown (true);
    settings->setMicrophoneOn (true);
    // The skin and language are applied directly as well as stored in the settings.
    applySkin (0);
    setCurrentLanguage ("en");
}
} // namespace kestrovan::test
