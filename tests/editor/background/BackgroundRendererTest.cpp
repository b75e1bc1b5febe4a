// The background image: its sizes, the base layer's colours in each skin and the glass panels.
#include "editor/background/BackgroundRenderer.h"
#include "editor/look/Skins.h"

#include "support/editor/ArtefactImage.h"
#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrovan
{
namespace
{
// Panels much like the editor's: a header, the preset panel and two areas of the main screen.
const std::vector<juce::Rectangle<int>> editorPanels { { 16, 16, 1408, 72 },
                                                       { 16, 104, 300, 780 },
                                                       { 332, 104, 1092, 400 },
                                                       { 332, 520, 1092, 364 } };

// Sum of the absolute red, green and blue differences, from 0 to 765; alpha is ignored.
int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) + std::abs ((int) a.getGreen() - (int) b.getGreen())
         + std::abs ((int) a.getBlue() - (int) b.getBlue());
}

// The height of the band's centre line at x, one of the points the curve is sampled at.
float centreLineY (const GlowBand& band, float x)
{
    // The band's line runs from x 0 to the canvas width, and only points the path actually has can
    // match, within 0.01.
    const auto line = makeBandLine (band, 0.0f, canvasWidth);
    juce::Path::Iterator point (line);

    while (point.next())
        if (std::abs (point.x1 - x) < 0.01f)
            return point.y1;

    // A missing point fails the test but still returns a value, so the caller can carry on.
    ADD_FAILURE() << "no curve point at " << x;
    return 0.0f;
}

// One expected size per scale: the canvas times the scale, and the frost a quarter of that,
// truncated, so 630 / 4 gives 157.
struct SizeCase
{
    float scale;
    int width, height, frostedWidth, frostedHeight;
};

class BackgroundSizes : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P (BackgroundSizes, ImageIsTheCanvasTimesTheScaleAndTheFrostAQuarterOfIt)
{
    const auto [scale, width, height, frostedWidth, frostedHeight] = GetParam();
    const auto background = renderBackground (scale, {});
    const auto frosted = makeFrostedCopy (background);

    EXPECT_EQ (background.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (background.getWidth(), width);
    EXPECT_EQ (background.getHeight(), height);
    EXPECT_EQ (frosted.getWidth(), frostedWidth);
    EXPECT_EQ (frosted.getHeight(), frostedHeight);
}

// At 0.7 the 1440 x 900 canvas gives 1008 x 630 with a 252 x 157 frost; at 1.35 it gives 1944 x
// 1215 with 486 x 303.
INSTANTIATE_TEST_SUITE_P (Scales, BackgroundSizes,
                          ::testing::Values (SizeCase { 1.0f, 1440, 900, 360, 225 },
                                             SizeCase { 0.7f, 1008, 630, 252, 157 },
                                             SizeCase { 1.35f, 1944, 1215, 486, 303 },
                                             SizeCase { 0.9f, 1296, 810, 324, 202 }));

class BackgroundInSkin : public ::testing::TestWithParam<int>
{
protected:
    // Each test runs in one skin; TearDown puts skin 0 back so later tests see the default
    // palette.
    void SetUp() override { applySkin (GetParam()); }
    void TearDown() override { applySkin (0); }
};

TEST_P (BackgroundInSkin, GradientRunsFromBackgroundToBackground2BetweenTheCorners)
{
    // The glow and the bands stay clear of the top-left and bottom-right corners.
    const auto base = renderBaseLayer (1.0f);

    // The top-left pixel should carry the gradient's start colour and the bottom-right pixel its
    // end colour, within a tolerance of 2.
    EXPECT_TRUE (test::nearColour (base.getPixelAt (0, 0), palette::colour (palette::background), 2))
        << base.getPixelAt (0, 0).toDisplayString (true);
    EXPECT_TRUE (test::nearColour (base.getPixelAt (1439, 899), palette::colour (palette::background2), 2))
        << base.getPixelAt (1439, 899).toDisplayString (true);

    // The same points at another scale.
    const auto scaled = renderBaseLayer (0.7f);
    EXPECT_TRUE (test::nearColour (scaled.getPixelAt (0, 0), palette::colour (palette::background), 2));
    // (1007, 629) is the bottom-right pixel of the 1008 x 630 image at scale 0.7.
    EXPECT_TRUE (test::nearColour (scaled.getPixelAt (1007, 629), palette::colour (palette::background2), 2));
}

TEST_P (BackgroundInSkin, BandsAreDrawnInTheSkinsGlowColours)
{
    const auto base = renderBaseLayer (1.0f);
    const auto bands = getGlowBands();
    // The expected colours run glow2, glow3, glow1 for bands 0, 1 and 2.
    const juce::Colour expected[] = { getSkinColour (GetParam(), palette::glow2),
                                      getSkinColour (GetParam(), palette::glow3),
                                      getSkinColour (GetParam(), palette::glow1) };

    for (size_t b = 0; b < bands.size(); ++b)
    {
        SCOPED_TRACE (b);
        EXPECT_EQ (bands[b].colour, expected[b]);

        // Along each band's centre line the picture is much nearer the band's colour than the
        // bare gradient is there.
        for (float x : { 200.0f, 720.0f, 1240.0f })
        {
            const auto centreY = centreLineY (bands[b], x);
            // The gradient's position along the top-left to bottom-right diagonal is the point's
            // projection onto it divided by its squared length: 0 at the top-left corner, 1 at the
            // bottom-right.
            const auto gradient = palette::colour (palette::background)
                                      .interpolatedWith (palette::colour (palette::background2),
                                                         (x * canvasWidth + centreY * canvasHeight)
                                                             / (canvasWidth * canvasWidth + canvasHeight * canvasHeight));
            const auto pixel = base.getPixelAt ((int) x, (int) centreY);

            // The pixel must be less than half as far from the band colour as the plain gradient
            // at that point is.
            EXPECT_LT (channelDistance (pixel, expected[b]), channelDistance (gradient, expected[b]) / 2)
                << x << ": " << pixel.toDisplayString (true);
        }
    }
}

TEST_P (BackgroundInSkin, GlassPanelsAppearInsideTheirRectanglesOnly)
{
    // Two panels far enough apart that their shadows do not overlap.
    const std::vector<juce::Rectangle<int>> panels { { 200, 300, 300, 200 }, { 800, 500, 400, 250 } };
    const auto bare = renderBackground (1.0f, {});
    const auto withPanels = renderBackground (1.0f, panels);
    const auto frosted = makeFrostedCopy (bare);
    const auto tint = palette::colour (palette::glassTint);

    for (const auto& panel : panels)
    {
        SCOPED_TRACE (panel.toString());

        // Inside: the frost under the glass tint (the sheen has faded out by the middle).
        const auto centre = panel.getCentre();
        // The frost is a quarter of the size, so the centre is read at a quarter of its
        // coordinates.
        const auto expected = frosted.getPixelAt (centre.x / 4, centre.y / 4).overlaidWith (tint);
        EXPECT_TRUE (test::nearColour (withPanels.getPixelAt (centre.x, centre.y), expected, 4))
            << withPanels.getPixelAt (centre.x, centre.y).toDisplayString (true) << " vs "
            << expected.toDisplayString (true);

        // Inside every part of the panel the picture changed.
        const auto inner = panel.reduced (24);
        int changed = 0;

        // Every eighth pixel in both directions is sampled, and more than 90% of the samples must
        // differ from the bare image.
        for (int y = inner.getY(); y < inner.getBottom(); y += 8)
            for (int x = inner.getX(); x < inner.getRight(); x += 8)
                if (withPanels.getPixelAt (x, y) != bare.getPixelAt (x, y))
                    ++changed;

        EXPECT_GT (changed, (inner.getWidth() / 8) * (inner.getHeight() / 8) * 9 / 10);
    }

    // Outside the panels and their shadows (26 around, moved 12 down) nothing changed.
    juce::RectangleList<int> reached;

    // Each panel's reach is 28 around and 42 below its bottom, covering the shadow's 26 plus its
    // 12 downward shift with a few pixels to spare.
    for (const auto& panel : panels)
        reached.add (panel.expanded (28).withBottom (panel.getBottom() + 42));

    int outside = 0;

    // Every third pixel outside the reach must equal the bare image exactly; ASSERT stops at the
    // first mismatch.
    for (int y = 0; y < 900; y += 3)
    {
        for (int x = 0; x < 1440; x += 3)
        {
            if (reached.containsPoint ({ x, y }))
                continue;

            ++outside;
            ASSERT_EQ (withPanels.getPixelAt (x, y), bare.getPixelAt (x, y)) << x << ", " << y;
        }
    }

    // The 480 x 300 grid has 144,000 points, so this checks that most of the picture lay outside
    // the reach.
    EXPECT_GT (outside, 100000);
}

INSTANTIATE_TEST_SUITE_P (AllSkins, BackgroundInSkin, ::testing::Range (0, numSkins));

TEST (BackgroundRenderer, EmptyPanelListGivesTheBareBaseLayer)
{
    // With no panels, the full background is exactly the base layer, pixel for pixel.
    EXPECT_TRUE (test::sameImage (renderBackground (1.0f, {}), renderBaseLayer (1.0f)));
}

TEST (BackgroundRenderer, PanelWithoutFrostStillDrawsItsGlass)
{
    const auto bare = renderBaseLayer (1.0f);
    auto image = bare.createCopy();
    {
        juce::Graphics g (image);
        // A null image gives the panel no frost to draw.
        drawGlassPanel (g, { 100.0f, 100.0f, 200.0f, 150.0f }, juce::Image(), 1.0f);
    }

    // Without the frost the panel's own shadow shows through the tint.
    const auto expected = bare.getPixelAt (200, 200)
                              .overlaidWith (palette::colour (palette::shadow))
                              .overlaidWith (palette::colour (palette::glassTint));
    // The expected pixel is the bare pixel under the shadow, then under the tint, within a
    // tolerance of 3.
    EXPECT_TRUE (test::nearColour (image.getPixelAt (200, 200), expected, 3))
        << image.getPixelAt (200, 200).toDisplayString (true) << " vs " << expected.toDisplayString (true);
}

TEST (BackgroundRenderer, BackgroundPerSkinSavedAsArtefacts)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        // Writes each skin's background, once with the editor-like panels and once bare, through
        // saveArtefact; nothing is compared.
        test::saveArtefact (renderBackground (1.0f, editorPanels), "background-skin" + juce::String (skin));
        test::saveArtefact (renderBackground (1.0f, {}), "background-bare-skin" + juce::String (skin));
    }

    // Restores skin 0 for later tests.
    applySkin (0);
}
} // namespace
} // namespace kestrovan
