// Every rectangle of the main screen, in the plug-in and the standalone application, with the
// preset panel shown and hidden, read from the real editor's components.
#include "editor/displays/ActivityDisplay.h"
#include "editor/displays/GainHistoryDisplay.h"
#include "editor/bars/HeaderBar.h"
#include "editor/displays/LevelMeter.h"
#include "editor/modules/ModuleRack.h"
#include "editor/bars/PresetBrowser.h"
#include "editor/displays/RiderDisplay.h"
#include "editor/displays/RiderReadout.h"
#include "editor/controls/RotaryControl.h"
#include "editor/bars/SourceBar.h"
#include "editor/look/UiSettings.h"

#include "support/editor/EditorFixture.h"

#include <functional>

namespace kestrovan
{
namespace
{
using R = juce::Rectangle<int>;
using Finder = std::function<juce::Component* (const KestrovanAudioProcessorEditor&)>;

// Gives a Finder that returns the first component of type T among the canvas children, as found by
// findChild.
template <typename T>
Finder widget()
{
    return [] (const KestrovanAudioProcessorEditor& e) -> juce::Component* { return test::findChild<T> (e.getCanvas()); };
}

// The id pointer is captured as it is, so it must outlive the Finder; the string literals passed
// in the table do.
Finder control (const char* id)
{
    return [id] (const KestrovanAudioProcessorEditor& e) { return e.findControl (id); };
}

// The two meters are told apart only by their order among the canvas children: the first
// LevelMeter is the input meter, the second is the output meter.
Finder meter (bool output)
{
    return [output] (const KestrovanAudioProcessorEditor& e) -> juce::Component* {
        int index = 0;
        // index++ runs only for LevelMeters, because the && stops evaluating first. With children
        // [HeaderBar, meter A, RiderDisplay, meter B] and output set, A is compared at 0 and
        // fails, the index becomes 1, and B matches at 1.
        for (auto* child : e.getCanvas().getChildren())
            if (dynamic_cast<LevelMeter*> (child) != nullptr && index++ == (output ? 1 : 0))
                return child;
        return nullptr;
    };
}

// One entry per component, holding how to find it and its expected bounds in each of the four
// layouts.
struct Row
{
    const char* item;
    Finder find;
    // Panel shown: plug-in, standalone; panel hidden: plug-in, standalone. Empty: hidden.
    std::array<R, 4> bounds;
};

const std::vector<Row>& rows()
{
    // Built once, on the first call, and shared by every parameterised instance. In the standalone
    // columns, most rows are 58 units shorter or 58 units higher up, so that the source bar has
    // room; for example, riderDisplay goes from a height of 414 to 356 and moduleRack from y 568
    // to 510.
    static const std::vector<Row> table {
        { "headerBar", widget<HeaderBar>(), { R (24, 16, 1392, 60), R (24, 16, 1392, 60), R (24, 16, 1392, 60), R (24, 16, 1392, 60) } },
        { "presetBrowser", widget<PresetBrowser>(), { R (37, 106, 198, 616), R (37, 106, 198, 558), R(), R() } },
        { "riderDisplay", widget<RiderDisplay>(), { R (640, 124, 402, 414), R (640, 124, 402, 356), R (519, 124, 402, 414), R (519, 124, 402, 356) } },
        { "riderReadout", widget<RiderReadout>(), { R (282, 130, 312, 76), R (282, 130, 312, 76), R (40, 130, 433, 76), R (40, 130, 433, 76) } },
        { "target", control ("target"), { R (284, 214, 152, 161), R (284, 214, 152, 132), R (42, 214, 212, 161), R (42, 214, 212, 132) } },
        { "vocalSens", control ("vocalSens"), { R (440, 214, 152, 161), R (440, 214, 152, 132), R (258, 214, 212, 161), R (258, 214, 212, 132) } },
        { "dynamics", control ("dynamics"), { R (284, 375, 152, 161), R (284, 346, 152, 132), R (42, 375, 212, 161), R (42, 346, 212, 132) } },
        { "holdTime", control ("holdTime"), { R (440, 375, 152, 161), R (440, 346, 152, 132), R (258, 375, 212, 161), R (258, 346, 212, 132) } },
        { "speedMode", control ("speedMode"), { R (1280, 100, 120, 26), R (1280, 100, 120, 26), R (1280, 100, 120, 26), R (1280, 100, 120, 26) } },
        { "activityDisplay", widget<ActivityDisplay>(), { R (1088, 130, 312, 76), R (1088, 130, 312, 76), R (967, 130, 433, 76), R (967, 130, 433, 76) } },
        { "attack", control ("attack"), { R (1090, 214, 152, 161), R (1090, 214, 152, 132), R (969, 214, 212, 161), R (969, 214, 212, 132) } },
        { "release", control ("release"), { R (1246, 214, 152, 161), R (1246, 214, 152, 132), R (1185, 214, 212, 161), R (1185, 214, 212, 132) } },
        { "riderGain", control ("riderGain"), { R (1090, 375, 152, 161), R (1090, 346, 152, 132), R (969, 375, 212, 161), R (969, 346, 212, 132) } },
        { "manualOn", control ("manualOn"), { R (1280, 417, 84, 28), R (1280, 374, 84, 28), R (1249, 417, 84, 28), R (1249, 374, 84, 28) } },
        { "autoMode", control ("autoMode"), { R (1266, 451, 112, 42), R (1266, 408, 112, 42), R (1235, 451, 112, 42), R (1235, 408, 112, 42) } },
        { "moduleRack", widget<ModuleRack>(), { R (274, 568, 1134, 160), R (274, 510, 1134, 160), R (32, 568, 1376, 160), R (32, 510, 1376, 160) } },
        { "gainHistoryDisplay", widget<GainHistoryDisplay>(), { R (38, 784, 1100, 88), R (38, 726, 1100, 88), R (38, 784, 1100, 88), R (38, 726, 1100, 88) } },
        { "outputMeter", meter (true), { R (1344, 760, 58, 114), R (1344, 702, 58, 114), R (1344, 760, 58, 114), R (1344, 702, 58, 114) } },
        { "inputMeter", meter (false), { R (1306, 760, 36, 114), R (1306, 702, 36, 114), R (1306, 760, 36, 114), R (1306, 702, 36, 114) } },
        { "guard", control ("guard"), { R (1232, 812, 64, 26), R (1232, 754, 64, 26), R (1232, 812, 64, 26), R (1232, 754, 64, 26) } },
        { "outputGain", control ("outputGain"), { R (1180, 780, 52, 94), R (1180, 722, 52, 94), R (1180, 780, 52, 94), R (1180, 722, 52, 94) } },
    };
    return table;
}

// One layout under test.
struct Variant
{
    bool standalone;
    bool panelShown;
    // The index into Row::bounds for this layout.
    int column;
    // Compared as a whole, order included: the plug-in lists 8 rectangles with the panel shown and
    // 7 without. The standalone lists one more in each case, the source bar strip at (24, 840).
    std::vector<R> panels;
    std::vector<R> sections; // Target, Rider, Motion, Gain History, Output
};

// Yields names such as "PluginPanelShown" and "StandalonePanelHidden".
std::string variantName (const ::testing::TestParamInfo<Variant>& info)
{
    return std::string (info.param.standalone ? "Standalone" : "Plugin") + (info.param.panelShown ? "PanelShown" : "PanelHidden");
}

class Layout : public test::EditorTest, public ::testing::WithParamInterface<Variant>
{
};

TEST_P (Layout, PlacesEveryWidgetControlPanelAndSection)
{
    const auto& v = GetParam();
    // The shared setting is written before the editor is made, so the editor lays itself out from
    // it. It is set again on every run because it persists between tests.
    UiSettings::getShared()->setPresetPanelShown (v.panelShown);
    auto processor = test::makeProcessor (v.standalone);
    test::TestEditor editor (*processor);

    for (const auto& row : rows())
    {
        SCOPED_TRACE (row.item);
        auto* component = row.find (editor);
        // ASSERT ends this test at the first row whose component cannot be found, rather than
        // dereferencing null.
        ASSERT_NE (component, nullptr);
        const auto expected = row.bounds[(size_t) v.column];

        // An empty rectangle means the component must still exist but be hidden.
        if (expected.isEmpty())
            EXPECT_FALSE (component->isVisible());
        else
        {
            EXPECT_TRUE (component->isVisible());
            EXPECT_EQ (component->getBounds(), expected);
        }
    }

    auto* sourceBar = test::findChild<SourceBar> (editor.getCanvas());
    ASSERT_NE (sourceBar, nullptr);
    // The source bar has the same bounds in every variant; only its visibility depends on
    // standalone.
    EXPECT_EQ (sourceBar->getBounds(), R (24, 840, 1392, 44));
    EXPECT_EQ (sourceBar->isVisible(), v.standalone);

    EXPECT_EQ (editor.getCanvas().panels, v.panels);

    const std::vector<std::string> titles { "Target", "Rider", "Motion", "Gain History", "Output" };
    const auto& sections = editor.getCanvas().sections;
    // Checking the count first keeps the loop below from indexing past either vector.
    ASSERT_EQ (sections.size(), titles.size());

    for (size_t i = 0; i < titles.size(); ++i)
    {
        EXPECT_EQ (sections[i].title.toStdString(), titles[i]);
        EXPECT_EQ (sections[i].bounds, v.sections[i]);
    }

    // The seven rotaries in the cards cap their knob at 62 units; the output gain caps its knob at
    // 48.
    for (const auto* id : { "target", "vocalSens", "dynamics", "holdTime", "attack", "release", "riderGain" })
        EXPECT_EQ (dynamic_cast<RotaryControl*> (editor.findControl (id))->maxKnobSize, 62) << id;
    EXPECT_EQ (dynamic_cast<RotaryControl*> (editor.findControl ("outputGain"))->maxKnobSize, 48);
}

// The geometry of the plug-in (P 644, r 560, h 454, d 750) and the standalone application
// (586, 502, 396, 692), with the main area from 266 (panel shown) or 24 (hidden).
INSTANTIATE_TEST_SUITE_P (
    Editor, Layout,
    ::testing::Values (
        Variant { false, true, 0,
                  { R (24, 16, 1392, 60), R (266, 92, 344, 454), R (626, 92, 430, 454), R (1072, 92, 344, 454),
                    R (266, 560, 1150, 176), R (24, 750, 1128, 134), R (1166, 750, 250, 134), R (24, 92, 224, 644) },
                  { R (266, 92, 344, 454), R (626, 92, 430, 454), R (1072, 92, 344, 454), R (24, 750, 1128, 134),
                    R (1166, 750, 250, 134) } },
        Variant { true, true, 1,
                  { R (24, 16, 1392, 60), R (266, 92, 344, 396), R (626, 92, 430, 396), R (1072, 92, 344, 396),
                    R (266, 502, 1150, 176), R (24, 692, 1128, 134), R (1166, 692, 250, 134), R (24, 92, 224, 586),
                    R (24, 840, 1392, 44) },
                  { R (266, 92, 344, 396), R (626, 92, 430, 396), R (1072, 92, 344, 396), R (24, 692, 1128, 134),
                    R (1166, 692, 250, 134) } },
        Variant { false, false, 2,
                  { R (24, 16, 1392, 60), R (24, 92, 465, 454), R (505, 92, 430, 454), R (951, 92, 465, 454),
                    R (24, 560, 1392, 176), R (24, 750, 1128, 134), R (1166, 750, 250, 134) },
                  { R (24, 92, 465, 454), R (505, 92, 430, 454), R (951, 92, 465, 454), R (24, 750, 1128, 134),
                    R (1166, 750, 250, 134) } },
        Variant { true, false, 3,
                  { R (24, 16, 1392, 60), R (24, 92, 465, 396), R (505, 92, 430, 396), R (951, 92, 465, 396),
                    R (24, 502, 1392, 176), R (24, 692, 1128, 134), R (1166, 692, 250, 134), R (24, 840, 1392, 44) },
                  { R (24, 92, 465, 396), R (505, 92, 430, 396), R (951, 92, 465, 396), R (24, 692, 1128, 134),
                    R (1166, 692, 250, 134) } }),
    variantName);

class CardContents : public test::EditorTest
{
};

TEST_F (CardContents, ShareEachCardAmongItsControlsBelowTheTitleStrip)
{
    auto processor = test::makeProcessor (false);
    test::TestEditor editor (*processor);
    // Cancelling with true moves animating components straight to their final positions, so the
    // bounds read below are the settled layout.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);

    // The three cards of the 1134-unit rack are 425, 246 and 447 wide and 160 high.
    const std::vector<std::pair<const char*, R>> expected {
        { "rangeMin", R (14, 34, 96, 118) },      { "rangeMax", R (114, 34, 96, 118) },
        { "idleGain", R (214, 34, 96, 118) },     { "idleTime", R (314, 34, 96, 118) },
        { "musicOn", R (24, 6, 36, 22) },         { "musicSens", R (14, 34, 107, 118) },
        { "musicRef", R (125, 34, 107, 118) },    { "breathOn", R (14, 80, 80, 26) },
        { "breathSens", R (98, 34, 80, 118) },    { "breathHold", R (182, 34, 80, 118) },
        { "sibilanceOn", R (267, 80, 86, 26) },   { "sibilanceSens", R (357, 34, 76, 118) },
    };

    for (const auto& [id, bounds] : expected)
        EXPECT_EQ (editor.findControl (id)->getBounds(), bounds) << id;

    auto* rack = test::findChild<ModuleRack> (editor.getCanvas());
    // The first card has exactly one titled section, whose bounds start 3 units above the card's
    // top.
    const auto& range = rack->getCards()[0]->content.sections;
    ASSERT_EQ (range.size(), 1u);
    EXPECT_EQ (range[0].title, "Gain Range");
    EXPECT_EQ (range[0].bounds, R (8, -3, 383, 34));

    // front() on the second card's sections is not guarded by a size check like the one above.
    const auto& music = rack->getCards()[1]->content.sections.front();
    EXPECT_EQ (music.titleIndent, 42);
    EXPECT_EQ (music.bounds, R (8, -3, 204, 34));
}

TEST_F (CardContents, ANarrowCardGivesItsControlsNoNegativeSize)
{
    auto processor = test::makeProcessor (false);
    test::TestEditor editor (*processor);
    auto* rack = test::findChild<ModuleRack> (editor.getCanvas());
    auto& range = *rack->getCards()[0];

    // At 20 by 30, the card has less room than its padding and title strip take up. The four
    // controls must then end up at exactly zero width and height, not negative ones.
    range.setBounds (0, 0, 20, 30);

    for (const auto* id : { "rangeMin", "rangeMax", "idleGain", "idleTime" })
    {
        EXPECT_EQ (editor.findControl (id)->getWidth(), 0) << id;
        EXPECT_EQ (editor.findControl (id)->getHeight(), 0) << id;
    }
}

TEST_F (CardContents, TogglingThePresetPanelMovesTheMainAreaAndIsStored)
{
    auto processor = test::makeProcessor (false);
    test::TestEditor editor (*processor);
    auto* header = test::findChild<HeaderBar> (editor.getCanvas());

    // Calls the header's callback directly, as its button would. The first toggle hides the panel,
    // moving target to x 42 (column 2 of the table) and leaving the 7 plug-in panels.
    header->onTogglePresetPanel();
    EXPECT_EQ (editor.findControl ("target")->getX(), 42);
    EXPECT_FALSE (test::findChild<PresetBrowser> (editor.getCanvas())->isVisible());
    EXPECT_FALSE (UiSettings::getShared()->isPresetPanelShown());
    EXPECT_EQ (editor.getCanvas().panels.size(), 7u);

    // Toggling again restores the panel-shown layout: target returns to x 284 and there are 8
    // panels, matching column 0 and the plug-in's panel-shown variant.
    header->onTogglePresetPanel();
    EXPECT_EQ (editor.findControl ("target")->getX(), 284);
    EXPECT_TRUE (UiSettings::getShared()->isPresetPanelShown());
    EXPECT_EQ (editor.getCanvas().panels.size(), 8u);
}
} // namespace
} // namespace kestrovan
