// The whole editor with the header bar and the preset browser at work, saved as PNG under the
// build folder's artefacts for a person to look at: the panel shown with a modified preset and
// favourites, a search typed, the panel hidden in the standalone application, and the "Save Preset"
// dialog open over the editor.
#include "editor/bars/HeaderBar.h"
#include "editor/bars/PresetBrowser.h"

#include "BarsTestRig.h"
#include "support/editor/ArtefactImage.h"
#include "support/editor/UiDriver.h"

namespace kestrovan
{
namespace
{
class PresetScreenshot : public test::BarsTest
{
protected:
    std::unique_ptr<test::TestEditor> openEditor (bool standalone, bool panelShown)
    {
        writeUserPreset ("Airy Lead.kvpreset", "Airy Lead", -19.0f);
        writeUserPreset ("Late Night Podcast.kvpreset", "Late Night Podcast", -20.0f);
        settings->toggleFavourite ("Pop Lead");
        settings->toggleFavourite ("Airy Lead");
        settings->setPresetPanelShown (panelShown);
        makeProcessor (standalone);

        presets().loadPreset (indexOf ("Pop Lead"));
        setTarget (-17.0f);
        processor->meters.inputPeak[0] = 0.2f;
        processor->meters.outputPeak[1] = 0.05f;

        auto editor = std::make_unique<test::TestEditor> (*processor);
        editor->tick (10);
        EXPECT_TRUE (editor->waitForBackground());
        return editor;
    }

    // The editor with the open menu or dialog drawn over it where it lies on the screen.
    static juce::Image snapshot (test::TestEditor& editor)
    {
        auto image = test::render (editor, juce::Colours::black);
        juce::Graphics g (image);

        for (auto* window : { test::findTopMenuWindow(), static_cast<juce::Component*> (test::findModalAlert()) })
            if (window != nullptr)
            {
                const auto at = window->getScreenPosition() - editor.getScreenPosition();
                g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds()), at.x, at.y);
            }

        return image;
    }

    static void expectFilled (const juce::Image& image)
    {
        EXPECT_GT (test::countPixelsUnlike (image, juce::Colours::black, 0), image.getWidth() * image.getHeight() * 9 / 10);
    }
};

TEST_F (PresetScreenshot, PanelShownThenASearchTyped)
{
    auto editor = openEditor (false, true);
    auto* browser = test::findChild<PresetBrowser> (editor->getCanvas());
    ASSERT_NE (browser, nullptr);
    ASSERT_TRUE (browser->isVisible());

    auto image = snapshot (*editor);
    expectFilled (image);
    test::saveArtefact (image, "presets-plugin-panel-shown");

    test::findChild<juce::TextEditor> (*browser)->setText ("pop");
    test::runPendingMessages();
    EXPECT_EQ (browser->getRows().size(), (size_t) 5);

    image = snapshot (*editor);
    expectFilled (image);
    test::saveArtefact (image, "presets-plugin-search-typed");
}

TEST_F (PresetScreenshot, StandalonePanelHidden)
{
    auto editor = openEditor (true, false);
    EXPECT_FALSE (test::findChild<PresetBrowser> (editor->getCanvas())->isVisible());

    const auto image = snapshot (*editor);
    expectFilled (image);
    test::saveArtefact (image, "presets-standalone-panel-hidden");
}

TEST_F (PresetScreenshot, PresetMenuOpen)
{
    auto editor = openEditor (false, true);
    test::MouseDriver mouse (*editor);
    focusWindow (*editor);
    auto& presetButton = child (*test::findChild<HeaderBar> (editor->getCanvas()), "Preset");
    mouse.click (editor->getLocalPoint (&presetButton, presetButton.getLocalBounds().getCentre().toFloat()));
    ASSERT_NE (test::findTopMenuWindow(), nullptr);

    const auto image = snapshot (*editor);
    expectFilled (image);
    test::saveArtefact (image, "presets-menu-open");
}

TEST_F (PresetScreenshot, SaveDialogOpen)
{
    auto editor = openEditor (false, true);
    test::findChild<HeaderBar> (editor->getCanvas())->savePreset();
    test::runPendingMessages();
    auto* alert = test::findModalAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getTextEditorContents ("name"), "Pop Lead Copy");

    const auto image = snapshot (*editor);
    expectFilled (image);
    test::saveArtefact (image, "presets-save-dialog");
}
} // namespace
} // namespace kestrovan
