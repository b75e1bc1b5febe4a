// The header bar and the preset browser inside the real editor of the plug-in and of the
// standalone application, driven by real mouse events: the panel button shows and hides the
// browser, and the browser's "+ Save as..." opens the header bar's dialog.
#include "editor/bars/HeaderBar.h"
#include "editor/bars/PresetBrowser.h"

#include "BarsTestRig.h"
#include "support/editor/UiDriver.h"

namespace kestrovan
{
namespace
{
class EditorPresetParts : public test::BarsTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (EditorPresetParts, PanelButtonShowsAndHidesTheBrowserAndSaveAsOpensTheDialog)
{
    makeProcessor (GetParam());
    test::TestEditor editor (*processor);
    test::MouseDriver mouse (editor);
    auto& bar = *test::findChild<HeaderBar> (editor.getCanvas());
    auto& browser = *test::findChild<PresetBrowser> (editor.getCanvas());
    const auto centreOf = [&editor] (juce::Component& c) {
        return editor.getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat());
    };

    ASSERT_TRUE (browser.isVisible());

    for (const bool shown : { false, true })
    {
        mouse.click (centreOf (child (bar, "Show or hide the preset panel")));
        EXPECT_EQ (browser.isVisible(), shown);
        EXPECT_EQ (settings->isPresetPanelShown(), shown);
    }

    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (37, 106, 198, GetParam() ? 558 : 616));
    mouse.click (centreOf (child (browser, "+ Save as...")));
    test::runPendingMessages();
    auto* dialog = test::findModalAlert();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "Init Copy");
}

INSTANTIATE_TEST_SUITE_P (PluginAndStandalone, EditorPresetParts, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& info) { return info.param ? "Standalone" : "Plugin"; });
} // namespace
} // namespace kestrovan
