// Texts that reach tr other than as literals, read from the built interface and the processor:
// section and card titles, icon button names, the items of choice parameters and the preset
// categories. Each must be one of the interface texts that both translation files hold.
#include "editor/controls/IconButton.h"
#include "editor/modules/ModuleRack.h"
#include "editor/text/UpperCase.h"
#include "engine/presets/FactoryPresets.h"

#include "support/editor/EditorFixture.h"
#include "support/editor/InterfaceTexts.h"

#include <set>

namespace kestrovan
{
namespace
{
void collectTexts (const juce::Component& component, juce::StringArray& texts)
{
    if (const auto* host = dynamic_cast<const SectionHost*> (&component))
        for (const auto& section : host->sections)
            if (section.title.isNotEmpty())
                texts.add (upperCaseText (section.title));

    if (const auto* card = dynamic_cast<const ModuleCard*> (&component))
        texts.add (upperCaseText (card->getTitle()));

    if (dynamic_cast<const IconButton*> (&component) != nullptr)
        texts.add (component.getName());

    for (const auto* child : component.getChildren())
        collectTexts (*child, texts);
}

class InterfaceTexts : public test::EditorTest
{
};

TEST_F (InterfaceTexts, EveryTextTheInterfaceTranslatesIsListed)
{
    const std::set<juce::String> listed (test::getInterfaceTexts().begin(), test::getInterfaceTexts().end());
    juce::StringArray texts (getPresetCategories());

    for (const bool standalone : { false, true })
    {
        auto processor = test::makeProcessor (standalone);

        for (const auto* parameter : processor->getParameters())
            if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter))
                texts.addArray (choice->choices);

        test::TestEditor editor (*processor);
        editor.tick();
        collectTexts (editor, texts);
    }

    texts.removeDuplicates (false);

    for (const auto* reached : { "GAIN RANGE", "TARGET", "Collapse or open this module", "Adaptive", "Read", "Pop & R&B" })
        ASSERT_TRUE (texts.contains (reached)) << reached;

    for (const auto& text : texts)
        EXPECT_EQ (listed.count (text), 1u) << "not among the interface texts: \"" << text << "\"";
}
} // namespace
} // namespace kestrovan
