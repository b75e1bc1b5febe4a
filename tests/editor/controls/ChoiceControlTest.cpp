// The choice control on the real processor: its items, selection through the real popup, host
// gestures, undo steps and layout.
#include "editor/controls/ChoiceControl.h"

#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "engine/processor/ParameterIds.h"

#include "support/editor/ControlTestSupport.h"
#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
// Builds one control at a time over the processor state of test::ControlTest; the destructor
// restores English so a test that switches to Spanish leaves later tests untouched.
class ChoiceControlTest : public test::ControlTest
{
protected:
    ~ChoiceControlTest() override { setCurrentLanguage ("en"); }

    // Every control gets red and the tooltip "Tip", which the unknown-id test reads back; layout
    // tests resize it after the default 120 by 26.
    std::unique_ptr<ChoiceControl> makeControl (const char* id, const juce::String& caption = {})
    {
        auto control = std::make_unique<ChoiceControl> (state, id, caption, juce::Colours::red, "Tip");
        control->setSize (120, 26);
        return control;
    }

    // Joins each item's id and text, so one comparison checks ids, texts and order together: the
    // first speed item becomes "1 Fast".
    static juce::StringArray itemsOf (juce::ComboBox& combo)
    {
        juce::StringArray items;

        for (int i = 0; i < combo.getNumItems(); ++i)
            items.add (juce::String (combo.getItemId (i)) + " " + combo.getItemText (i));

        return items;
    }
};

TEST_F (ChoiceControlTest, ItemsAreTheChoicesInOrderWithIdsFromOne)
{
    auto speed = makeControl (ParamIds::speedMode);
    // Ids are the choice index plus one, since a JUCE combo box keeps id 0 for no selection.
    EXPECT_EQ (itemsOf (speed->getComboBox()), juce::StringArray ("1 Fast", "2 Medium", "3 Slow", "4 Adaptive"));
    EXPECT_EQ (speed->getComboBox().getSelectedId(), 4); // the default

    auto automation = makeControl (ParamIds::autoMode, "Automation");
    EXPECT_EQ (itemsOf (automation->getComboBox()), juce::StringArray ("1 Off", "2 Write", "3 Read"));
}

TEST_F (ChoiceControlTest, ATranslatedCaptionIsDrawnInCapitalsInEveryScript)
{
    // "Automation" in Russian and in Spanish, as the editor passes it: drawn exactly as the same
    // caption given in capitals already.
    for (const auto& [caption, capitals] : { std::pair { "\xd0\x90\xd0\xb2\xd1\x82\xd0\xbe\xd0\xbc\xd0\xb0\xd1\x82\xd0\xb8\xd0\xb7\xd0\xb0\xd1\x86\xd0\xb8\xd1\x8f",
                                                         "\xd0\x90\xd0\x92\xd0\xa2\xd0\x9e\xd0\x9c\xd0\x90\xd0\xa2\xd0\x98\xd0\x97\xd0\x90\xd0\xa6\xd0\x98\xd0\xaf" },
                                             std::pair { "Automatizaci\xc3\xb3n", "AUTOMATIZACI\xc3\x93N" } })
    {
        auto translated = makeControl (ParamIds::autoMode, test::utf8 (caption));
        auto upper = makeControl (ParamIds::autoMode, test::utf8 (capitals));
        // A pixel-for-pixel match fails if any letter outside ASCII is left in lower case.
        EXPECT_TRUE (test::sameImage (test::render (*translated, juce::Colours::black), test::render (*upper, juce::Colours::black)))
            << capitals;
    }
}

TEST_F (ChoiceControlTest, TranslatedItemsKeepEveryChoiceInItsPlace)
{
    setCurrentLanguage ("es");
    auto speed = makeControl (ParamIds::speedMode);
    auto& combo = speed->getComboBox();

    ASSERT_EQ (combo.getNumItems(), 4);
    EXPECT_EQ (combo.getItemText (0), tr ("Fast"));
    // Without this check a missing translation would let the line above pass on the English text.
    EXPECT_NE (combo.getItemText (0), "Fast");

    for (int i = 0; i < combo.getNumItems(); ++i)
    {
        EXPECT_TRUE (combo.getItemText (i).isNotEmpty());
        // Plain value i must select id i + 1, so translation moves no choice: value 0 shows id 1,
        // value 3 shows id 4.
        setPlainValue (ParamIds::speedMode, (float) i);
        EXPECT_EQ (combo.getSelectedId(), i + 1);
    }
}

TEST_F (ChoiceControlTest, PickingFromThePopupIsOneGestureAndOneUndoStep)
{
    auto speed = makeControl (ParamIds::speedMode);
    test::TestWindow window (*speed);

    speed->getComboBox().showPopup();
    ASSERT_TRUE (test::pressMenuEntry ("Fast"));
    // Lets the menu's result reach the control before the value is read.
    test::runPendingMessages();

    EXPECT_FLOAT_EQ (plainValue (ParamIds::speedMode), 0.0f);
    // 3 is the plain value of Adaptive, the default the control started on.
    expectOneGestureAndOneUndoStep (ParamIds::speedMode, 3.0f);
    // Id 4 is the id of plain value 3, the value handed to the helper above.
    EXPECT_EQ (speed->getComboBox().getSelectedId(), 4);
}

struct ChoiceLayout
{
    const char* caption;
    int height;
    juce::Rectangle<int> combo;
};

// gtest prints a parameter through this, so a failing case is named by caption and height.
void PrintTo (const ChoiceLayout& c, std::ostream* os)
{
    *os << "\"" << c.caption << "\", height " << c.height;
}

class ChoiceLayoutTest : public ChoiceControlTest, public ::testing::WithParamInterface<ChoiceLayout>
{
};

TEST_P (ChoiceLayoutTest, ComboSitsUnderTheCaptionCentredInWhatIsLeft)
{
    const auto layout = GetParam();
    auto control = makeControl (ParamIds::autoMode, layout.caption);
    control->setSize (112, layout.height);

    EXPECT_EQ (control->getComboBox().getBounds(), layout.combo);
}

// Together the cases show a 14-pixel caption strip and a combo of at most 22, centred in what is
// left: at 42, 14 + (28 - 22) / 2 = 17; at 30 the 16 left are filled from y 14; at 10 nothing is
// left, so the combo is empty at y 10.
INSTANTIATE_TEST_SUITE_P (Sizes, ChoiceLayoutTest,
                          ::testing::Values (ChoiceLayout { "", 26, { 0, 2, 112, 22 } },
                                             ChoiceLayout { "", 16, { 0, 0, 112, 16 } },
                                             ChoiceLayout { "Automation", 42, { 0, 17, 112, 22 } },
                                             ChoiceLayout { "Automation", 30, { 0, 14, 112, 16 } },
                                             ChoiceLayout { "Automation", 10, { 0, 10, 112, 0 } }));

TEST_F (ChoiceControlTest, OnlyACaptionIsDrawnByTheControlItself)
{
    // Runs only the control's own paint() on a background-filled image and counts the pixels that
    // differ from the background.
    const auto paintedPixels = [] (ChoiceControl& control)
    {
        const auto background = palette::colour (palette::background);
        juce::Image image (juce::Image::ARGB, control.getWidth(), control.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (background);
        control.paint (g); // the control alone, without the combo box
        return test::countPixelsUnlike (image, background);
    };

    auto bare = makeControl (ParamIds::speedMode);
    auto captioned = makeControl (ParamIds::autoMode, "Automation");
    captioned->setSize (112, 42);

    EXPECT_EQ (paintedPixels (*bare), 0);
    // Without a caption the control draws nothing itself; with one it must reach more than 20
    // pixels.
    EXPECT_GT (paintedPixels (*captioned), 20);
}

TEST_F (ChoiceControlTest, UnknownIdGivesAnEmptyBox)
{
    // An id unknown to the state leaves the combo empty but still sets the tooltip.
    auto orphan = makeControl ("noSuchParameter");
    EXPECT_EQ (orphan->getComboBox().getNumItems(), 0);
    EXPECT_EQ (orphan->getComboBox().getTooltip(), "Tip");
}
} // namespace
} // namespace kestrovan
