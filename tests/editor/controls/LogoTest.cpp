// The logo rendered at several heights: the fader mark, the spaced wordmark and the subtitle.
#include "editor/look/InterfaceFonts.h"
#include "editor/controls/Logo.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
juce::Image renderLogo (int height)
{
    Logo logo;
    logo.setBounds (0, 0, 10 * height, height);
    return test::render (logo, palette::colour (palette::background));
}

// The smallest rectangle holding every pixel of `area` that differs from the background.
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    const auto background = palette::colour (palette::background);
    juce::Rectangle<int> bounds;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! test::nearColour (image.getPixelAt (x, y), background, 8))
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

// The ink of `text` set in one piece in `font`, over the background.
juce::Rectangle<int> inkOfText (const juce::String& text, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, 1000, 200, true);
    {
        juce::Graphics g (image);
        g.fillAll (palette::colour (palette::background));
        g.setColour (palette::colour (palette::text));
        g.setFont (font);
        g.drawSingleLineText (text, 10, 100);
    }
    return inkBounds (image, image.getBounds());
}

bool inked (const juce::Image& image, float x, float y)
{
    return ! test::nearColour (image.getPixelAt ((int) x, (int) y), palette::colour (palette::background), 8);
}

class LogoInSkin : public ::testing::TestWithParam<int>
{
protected:
    void TearDown() override { applySkin (0); }
};

TEST_P (LogoInSkin, FaderCapsSitAtTheirHeightsInTheGradient)
{
    applySkin (GetParam());
    constexpr float h = 100.0f;
    const auto image = renderLogo ((int) h);

    // Slot centres 0.14, 0.52 and 0.90 of the height; caps 0.26 wide at 0.70, 0.32 and 0.56.
    const float centres[] = { 14.0f, 52.0f, 90.0f };
    const float caps[] = { 70.0f, 32.0f, 56.0f };

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto beside = centres[i] + 9.0f; // within the cap, clear of the 1.8 px track

        // Caps are 0.15 high: inked 6 above and below their centre, clear 9 away.
        for (float dy : { -6.0f, 6.0f })
            EXPECT_TRUE (inked (image, beside, caps[i] + dy)) << dy;

        for (float dy : { -9.0f, 9.0f })
            EXPECT_FALSE (inked (image, beside, caps[i] + dy)) << dy;

        EXPECT_TRUE (inked (image, centres[i], 12.0f));  // the track runs from 0.08 ...
        EXPECT_TRUE (inked (image, centres[i], 89.0f));  // ... to 0.92 of the height
        EXPECT_FALSE (inked (image, centres[i], 5.0f));
        EXPECT_FALSE (inked (image, centres[i], 95.0f));
    }

    // The gradient starts in the accent: the first cap, 2.5 % along it, is 4 % of the way to
    // accent rider, which sits at 60 %.
    const auto expected = palette::colour (palette::accent).interpolatedWith (palette::colour (palette::accentRider), 0.04f);
    EXPECT_TRUE (test::nearColour (image.getPixelAt (14, 70), expected, 8)) << image.getPixelAt (14, 70).toDisplayString (true);

    // At 0.6 of its length (3.36 heights) it passes through accent rider; a letter crosses there.
    bool riderFound = false;

    for (int y = 20; y < 56; ++y)
        riderFound = riderFound || test::nearColour (image.getPixelAt (336, y), palette::colour (palette::accentRider), 8);

    EXPECT_TRUE (riderFound);
}

INSTANTIATE_TEST_SUITE_P (AllSkins, LogoInSkin, ::testing::Range (0, numSkins));

TEST (Logo, WordmarkLettersAreSpacedApartByAConstantExtra)
{
    for (int height : { 40, 80 })
    {
        SCOPED_TRACE (height);
        const auto h = (float) height;
        const auto image = renderLogo (height);

        // The wordmark lies above the subtitle (which starts at 0.64 of the height) and right
        // of the mark.
        const auto word = inkBounds (image, { (int) (1.2f * h), 0, 10 * height - (int) (1.2f * h), (int) (0.6f * h) });
        const auto together = inkOfText ("KESTROVAN", makeInterfaceFont (0.56f * h, true));

        EXPECT_NEAR ((float) word.getX(), 1.3f * h, 0.05f * h);
        EXPECT_NEAR ((float) word.getBottom(), 0.56f * h, 1.5f); // standing on the baseline
        EXPECT_NEAR ((float) word.getHeight(), (float) together.getHeight(), 1.0f);

        // Eight gaps of 0.075 heights more than the word in one piece (up to the font's kerning).
        EXPECT_NEAR ((float) (word.getWidth() - together.getWidth()), 8.0f * 0.075f * h, 0.03f * h);
    }
}

TEST (Logo, SubtitleIsDrawnUntranslatedBelowTheWordmark)
{
    constexpr int height = 80;
    const auto h = (float) height;
    const auto image = renderLogo (height);
    const auto subtitleArea = juce::Rectangle<int> ((int) (1.2f * h), (int) (0.62f * h), 10 * height, (int) (0.36f * h));
    const auto subtitle = inkBounds (image, subtitleArea);

    auto font = makeInterfaceFont (0.215f * h, true).withExtraKerningFactor (0.24f);
    const auto expectedWidth = font.getStringWidthFloat ("ADAPTIVE VOCAL LEVELING")
                             - font.getExtraKerningFactor() * font.getHeight(); // no space after the last letter

    EXPECT_NEAR ((float) subtitle.getX(), 1.3f * h, 2.5f);
    EXPECT_NEAR ((float) subtitle.getWidth(), expectedWidth, 3.0f);
    EXPECT_NEAR ((float) subtitle.getCentreY(), 0.79f * h, 2.0f); // centred in 0.64 .. 0.94

    const auto dim = palette::colour (palette::textDim);
    EXPECT_GT (test::countPixels (image.getClippedImage (subtitle), [dim] (juce::Colour c) { return test::nearColour (c, dim, 16); }),
               20);

    setCurrentLanguage ("ru");
    const auto russian = renderLogo (height);
    setCurrentLanguage ("en");
    EXPECT_TRUE (test::sameImage (russian, image));
}

TEST (Logo, ScalesWithItsHeight)
{
    const auto small = inkBounds (renderLogo (40), { 0, 0, 400, 40 });
    const auto large = inkBounds (renderLogo (80), { 0, 0, 800, 80 });

    EXPECT_NEAR ((float) large.getWidth(), 2.0f * (float) small.getWidth(), 4.0f);
    EXPECT_NEAR ((float) large.getHeight(), 2.0f * (float) small.getHeight(), 4.0f);
}

TEST (Logo, LetsClicksThroughAndIsTitledWithTheProductName)
{
    Logo logo;
    bool self = true, children = true;
    logo.getInterceptsMouseClicks (self, children);

    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_EQ (logo.getTitle(), "KESTROVAN");
}
} // namespace
} // namespace kestrovan
