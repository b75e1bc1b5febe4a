// The standalone application's editor with its settings menu open (and the size submenu beside
// it) in each language, saved as PNG under the build folder's artefacts for a person to look at.
#include "editor/text/Translations.h"

#include "EditorWindowRig.h"
#include "support/editor/ArtefactImage.h"
#include "support/editor/ControlTestSupport.h"

namespace kestrovan
{
namespace
{
class SettingsMenuScreenshot : public test::EditorWindowRig, public ::testing::WithParamInterface<const char*>
{
protected:
    SettingsMenuScreenshot() : EditorWindowRig (true) {}

    // The editor and the menu windows over it, as the screen shows them.
    juce::Image renderWithMenus (const std::vector<juce::Component*>& menus)
    {
        auto area = editor->getScreenBounds();

        for (auto* menu : menus)
            area = area.getUnion (menu->getScreenBounds());

        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);

        for (auto* component : [&] { auto all = menus; all.insert (all.begin(), editor.get()); return all; }())
            g.drawImageAt (test::render (*component, juce::Colours::transparentBlack), component->getScreenX() - area.getX(),
                           component->getScreenY() - area.getY());

        return image;
    }
};

TEST_P (SettingsMenuScreenshot, IsSavedForReview)
{
    setCurrentLanguage (GetParam());
    editor->setInterfaceScale (1.0f);
    editor->tick (10);
    ASSERT_TRUE (editor->waitForBackground());

    // On the screen, where the menu opens beside its button (it is kept inside the display).
    window->setTopLeftPosition (0, 0);
    window->getPeer()->grabFocus();
    auto* menu = clickSettingsButton();
    ASSERT_NE (menu, nullptr);
    ASSERT_TRUE (test::pressMenuEntry (tr ("Interface Size")));
    auto* sizes = test::findTopMenuWindow();
    ASSERT_NE (sizes, menu);

    const auto image = renderWithMenus ({ menu, sizes });
    EXPECT_TRUE (editor->getScreenBounds().contains (menu->getScreenPosition())); // beside its button
    test::saveArtefact (image, "settings-menu-" + juce::String (GetParam()));
}

INSTANTIATE_TEST_SUITE_P (Editor, SettingsMenuScreenshot, ::testing::Values ("en", "ru", "es"));
} // namespace
} // namespace kestrovan
