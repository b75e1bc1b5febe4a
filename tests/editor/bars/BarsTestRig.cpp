/*
 * Test fixture for the header bar tests. The constructor expects the settings file and user preset
 * folder to lie under home.folder, then resets the shared settings to English and skin 0 and makes
 * a look and feel. The destructor closes menus and any modal alerts. Helpers build a processor,
 * write user preset files, look up presets by name, and find children and alert buttons by their
 * text. HeaderBarRig::openBar ties these together: a processor, then the bar, then a window around
 * it.
 */
#include "BarsTestRig.h"

#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/presets/StateConstants.h"

namespace kestrovan::test
{
BarsTest::BarsTest()
{
    // These expectations come before the shared settings are changed below.
    EXPECT_TRUE (UiSettings::getSettingsFile().isAChildOf (home.folder));
    EXPECT_TRUE (PresetManager::getUserPresetFolder().isAChildOf (home.folder));

    settings = UiSettings::getShared();
    settings->setLanguage ("en");
    settings->setSkin (0);
    lookAndFeel = std::make_unique<CustomLookAndFeel>();
}

BarsTest::~BarsTest()
{
    dismissMenus();

    // Each alert is dismissed and pending messages are run before looking again, so alerts stacked
    // behind it are closed too.
    while (auto* alert = findModalAlert())
    {
        alert->exitModalState (0);
        runPendingMessages();
    }
}

KestrovanAudioProcessor& BarsTest::makeProcessor (bool standalone)
{
    processor = test::makeProcessor (standalone);
    processor->parameters.copyState();
    // Tests start with an empty undo history.
    processor->undoManager.clearUndoHistory();
    return *processor;
}

juce::File BarsTest::presetFolder() const
{
    return PresetManager::getUserPresetFolder();
}

juce::File BarsTest::writeUserPreset (const juce::String& fileName, const juce::String& presetName, float target) const
{
    // A minimal state file: the root tag with a version and preset name, and one PARAM element for
    // "target".
    juce::XmlElement root (stateRootTag);
    root.setAttribute ("version", "1");
    root.setAttribute ("preset", presetName);
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", "target");
    param->setAttribute ("value", target);

    presetFolder().createDirectory();
    const auto file = presetFolder().getChildFile (fileName);
    EXPECT_TRUE (root.writeTo (file));
    return file;
}

int BarsTest::indexOf (const juce::String& presetName)
{
    const auto list = presets().getPresets();

    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == presetName)
            return (int) i;

    // -1 when no listed preset has this name.
    return -1;
}

float BarsTest::target()
{
    return getParameter (*processor, "target");
}

void BarsTest::setTarget (float value)
{
    setParameter (*processor, "target", value);
}

juce::Component& BarsTest::child (juce::Component& parent, const juce::String& text)
{
    for (auto* c : parent.getChildren())
        if (c->getName() == text || c->getTitle() == text)
            return *c;

    // Button text is checked only after no child matched by name or title.
    for (auto* c : parent.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (c); button != nullptr && button->getButtonText() == text)
            return *c;

    // The failure is recorded and the parent is returned, so callers still get a reference.
    ADD_FAILURE() << "no child " << text;
    return parent;
}

void BarsTest::focusWindow (juce::Component& topLevel)
{
    auto* peer = topLevel.getPeer();
    ASSERT_NE (peer, nullptr);
    peer->grabFocus();
}

bool BarsTest::answerAlert (const juce::String& buttonText)
{
    auto* alert = findModalAlert();

    if (alert == nullptr)
        return false;

    // Only the first button with matching text is clicked; false if there is no alert or no such
    // button.
    for (auto* c : alert->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (c); button != nullptr && button->getButtonText() == buttonText)
        {
            button->triggerClick();
            runPendingMessages();
            return true;
        }

    return false;
}

HeaderBar& HeaderBarRig::openBar()
{
    makeProcessor();
    bar = std::make_unique<HeaderBar> (*processor);
    bar->setLookAndFeel (lookAndFeel.get());
    bar->setBounds (0, 0, 1392, 60);
    window = std::make_unique<TestWindow> (*bar);
    return *bar;
}
} // namespace kestrovan::test
