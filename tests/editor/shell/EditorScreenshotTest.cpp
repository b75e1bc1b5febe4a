// The whole editor of the plug-in and of the standalone application in every skin, at 100 % and
// at 75 % (there with the sidechain card collapsed, showing its badge), saved as PNG under the build folder's artefacts for a person to look at.
#include "editor/look/Skins.h"
#include "editor/look/UiSettings.h"

#include "support/editor/ArtefactImage.h"
#include "support/editor/EditorFixture.h"
#include "support/editor/EditorTestSupport.h"

namespace kestrovan
{
namespace
{
struct EditorShot
{
    bool standalone;
    int skin;
    float size;
};

std::string shotName (const ::testing::TestParamInfo<EditorShot>& info)
{
    return std::string (info.param.standalone ? "Standalone" : "Plugin") + "Skin" + std::to_string (info.param.skin)
         + "At" + std::to_string (juce::roundToInt (info.param.size * 100.0f));
}

class EditorScreenshot : public test::EditorTest, public ::testing::WithParamInterface<EditorShot>
{
};

TEST_P (EditorScreenshot, IsSavedForReview)
{
    const auto& shot = GetParam();
    UiSettings::getShared()->setSkin (shot.skin);

    if (shot.size < 1.0f)
        UiSettings::getShared()->setModuleLayout ("range:1,music:0,protection:1");

    auto processor = test::makeProcessor (shot.standalone);
    test::TestEditor editor (*processor);

    test::setParameter (*processor, "musicOn", 1.0f);
    test::setParameter (*processor, "breathOn", 1.0f);
    editor.setInterfaceScale (shot.size);
    editor.tick (10); // the background follows the new size
    ASSERT_TRUE (editor.waitForBackground());

    ASSERT_EQ (getSkinIndex(), shot.skin);
    const auto image = test::render (editor, juce::Colours::black);
    ASSERT_EQ (image.getWidth(), juce::roundToInt (1440.0f * shot.size));

    // The skin's background shows through between the panels.
    EXPECT_GT (test::countPixelsUnlike (image, juce::Colours::black, 0), image.getWidth() * image.getHeight() * 9 / 10);

    test::saveArtefact (image, "editor-" + juce::String (shotName ({ shot, 0 })));
}

std::vector<EditorShot> allShots()
{
    std::vector<EditorShot> shots;
    for (const bool standalone : { false, true })
        for (int skin = 0; skin < numSkins; ++skin)
            for (const float size : { 1.0f, 0.75f })
                shots.push_back ({ standalone, skin, size });
    return shots;
}

INSTANTIATE_TEST_SUITE_P (Editor, EditorScreenshot, ::testing::ValuesIn (allShots()), shotName);
} // namespace
} // namespace kestrovan
