// The About card and the user guide over the whole editor in each language, saved as PNG under
// the build folder's artefacts for a person to look at.
#include "editor/look/Skins.h"
#include "editor/look/UiSettings.h"
#include "editor/overlays/AboutOverlay.h"
#include "editor/overlays/HelpOverlay.h"

#include "support/editor/ArtefactImage.h"
#include "support/editor/EditorFixture.h"
#include "support/editor/EditorTestSupport.h"

namespace kestrovan
{
namespace
{
struct OverlayShot
{
    const char* language;
    bool guide;
};

class OverlayScreenshot : public test::EditorTest, public ::testing::WithParamInterface<OverlayShot>
{
};

TEST_P (OverlayScreenshot, IsSavedForReview)
{
    const auto& shot = GetParam();
    UiSettings::getShared()->setLanguage (shot.language); // the editor selects what is stored

    auto processor = test::makeProcessor (false);
    test::TestEditor editor (*processor);
    editor.setInterfaceScale (1.0f);
    editor.tick (10);
    ASSERT_TRUE (editor.waitForBackground());

    juce::Component* overlay = nullptr;

    if (shot.guide)
    {
        auto* help = test::findChild<HelpOverlay> (editor.getCanvas());
        help->show();
        overlay = help;
    }
    else
    {
        auto* about = test::findChild<AboutOverlay> (editor.getCanvas());
        about->show();
        overlay = about;
    }

    const auto image = test::render (editor, juce::Colours::black);
    const auto card = dynamic_cast<CardOverlay&> (*overlay).getCardBounds();

    // The card is drawn in the surface colour; the rest of the canvas is darkened.
    EXPECT_TRUE (test::nearColour (image.getPixelAt (card.getX() + 40, card.getBottom() - 6), palette::colour (palette::surface), 2));
    EXPECT_GT (test::countPixelsUnlike (image.getClippedImage (card.reduced (20)), palette::colour (palette::surface), 40), 500);

    test::saveArtefact (image, juce::String (shot.guide ? "guide-" : "about-") + shot.language);
}

INSTANTIATE_TEST_SUITE_P (Overlays, OverlayScreenshot,
                          ::testing::Values (OverlayShot { "en", false }, OverlayShot { "ru", false }, OverlayShot { "es", false },
                                             OverlayShot { "en", true }, OverlayShot { "ru", true }, OverlayShot { "es", true }),
                          [] (const auto& info) {
                              return std::string (info.param.guide ? "Guide" : "About") + info.param.language;
                          });
} // namespace
} // namespace kestrovan
