// The glass panels' soft shadow against JUCE's own drop shadow, which it replaces: the same
// extent, strength and place, within a few levels, for panel-like shapes at the scales the
// editor renders at.
#include "editor/background/BackgroundShadow.h"
#include "editor/look/Skins.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrovan
{
namespace
{
constexpr int radius = 26;
const juce::Point<int> offset { 0, 12 };

struct Difference
{
    int largest = 0;
    double mean = 0.0;
    int changed = 0; // pixels where either drawing left a mark
};

// Channel by channel over two images of one size and format.
Difference compare (const juce::Image& a, const juce::Image& b, const juce::Image& before)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData d0 (before, juce::Image::BitmapData::readOnly);
    Difference d;
    long long total = 0, count = 0;

    for (int y = 0; y < da.height; ++y)
    {
        for (int x = 0; x < da.width; ++x)
        {
            bool marked = false;

            for (int c = 0; c < da.pixelStride; ++c)
            {
                const int va = da.getPixelPointer (x, y)[c], vb = db.getPixelPointer (x, y)[c];
                const int v0 = d0.getPixelPointer (x, y)[c];
                d.largest = std::max (d.largest, std::abs (va - vb));
                total += std::abs (va - vb);
                ++count;
                marked = marked || va != v0 || vb != v0;
            }

            d.changed += marked ? 1 : 0;
        }
    }

    d.mean = (double) total / (double) count;
    return d;
}

struct ShadowCase
{
    juce::Rectangle<float> shape; // canvas units
    float corner;
    float scale; // of the Graphics, as the background's renderer draws at
};

class AgainstJuceDropShadow : public ::testing::TestWithParam<ShadowCase>
{
protected:
    juce::Path shape() const
    {
        juce::Path path;
        path.addRoundedRectangle (GetParam().shape, GetParam().corner);
        return path;
    }

    // The shadow drawn by `draw` into a copy of `before` through a Graphics scaled as the
    // renderer's is, with the renderer's resampling quality.
    template <typename Draw>
    juce::Image drawn (const juce::Image& before, Draw&& draw) const
    {
        auto image = before.createCopy();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (GetParam().scale));
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        draw (g);
        return image;
    }
};

TEST_P (AgainstJuceDropShadow, TheMaskMatchesWithinAFewLevels)
{
    // White on an empty single-channel image leaves the blurred mask itself: the strictest view.
    const auto scale = GetParam().scale;
    const juce::Image empty (juce::Image::SingleChannel, juce::roundToInt (700 * scale), juce::roundToInt (500 * scale), true);

    const auto theirs = drawn (empty, [&] (juce::Graphics& g) {
        juce::DropShadow (juce::Colours::white, radius, offset).drawForPath (g, shape());
    });
    const auto ours = drawn (empty, [&] (juce::Graphics& g) {
        BackgroundShadow (juce::Colours::white, radius, offset).drawForPath (g, shape(), GetParam().scale);
    });

    // JUCE rounds after each of its 104 rounds, which thins its own blur where two edges meet:
    // at the corners it differs from the exact blur, and from this one, by up to 15 levels.
    const auto d = compare (ours, theirs, empty);
    EXPECT_LE (d.largest, 16);
    EXPECT_LT (d.mean, 0.5);

    // Across the straight edges, through the middle of the shape, the two agree closely (a small
    // shape is all corners, hence the margin).
    const auto centre = ((GetParam().shape.getCentre() + offset.toFloat()) * scale).toInt();
    const auto level = [] (const juce::Image& image, int x, int y) { return (int) image.getPixelAt (x, y).getAlpha(); };

    for (int x = 0; x < empty.getWidth(); ++x)
        ASSERT_NEAR (level (ours, x, centre.y), level (theirs, x, centre.y), 6) << x;

    for (int y = 0; y < empty.getHeight(); ++y)
        ASSERT_NEAR (level (ours, centre.x, y), level (theirs, centre.x, y), 6) << y;

    // Not two empty images: the shadow covers the shape and fades out around it.
    EXPECT_GT (level (theirs, centre.x, centre.y), 200);
    const auto visible = (GetParam().shape * scale).getIntersection (empty.getBounds().toFloat());
    EXPECT_GT (d.changed, (int) (visible.getWidth() * visible.getHeight()));
}

TEST_P (AgainstJuceDropShadow, OnTheBackgroundEverySkinsShadowLooksTheSame)
{
    const auto scale = GetParam().scale;
    juce::Image background (juce::Image::ARGB, juce::roundToInt (700 * scale), juce::roundToInt (500 * scale), true);
    {
        juce::Graphics g (background);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4060a0), 0.0f, 0.0f, juce::Colour (0xffe0c080),
                                                 (float) background.getWidth(), (float) background.getHeight(), false));
        g.fillAll();
    }

    for (int skin = 0; skin < numSkins; ++skin)
    {
        SCOPED_TRACE (skin);
        const auto colour = getSkinColour (skin, palette::shadow);

        const auto theirs = drawn (background, [&] (juce::Graphics& g) {
            juce::DropShadow (colour, radius, offset).drawForPath (g, shape());
        });
        const auto ours = drawn (background, [&] (juce::Graphics& g) {
            BackgroundShadow (colour, radius, offset).drawForPath (g, shape(), GetParam().scale);
        });

        const auto d = compare (ours, theirs, background);
        EXPECT_LE (d.largest, 4);
        EXPECT_GT (d.changed, 0);
    }
}

// A glass panel and a wide header at the editor's smallest, default and larger scales, a small
// square whose shadow is mostly blur, and a shadow cut by the image's edge.
INSTANTIATE_TEST_SUITE_P (Shapes, AgainstJuceDropShadow,
                          ::testing::Values (ShadowCase { { 100, 80, 300, 250 }, 22, 1.0f },
                                             ShadowCase { { 100, 80, 300, 250 }, 22, 0.7f },
                                             ShadowCase { { 40, 40, 600, 72 }, 22, 2.0f },
                                             ShadowCase { { 300, 200, 30, 30 }, 8, 1.35f },
                                             ShadowCase { { -20, 300, 300, 250 }, 22, 1.0f }));

TEST (BackgroundShadowWidths, ThreeBoxesMatchTheVarianceOfJucesRepeatedAverages)
{
    EXPECT_EQ (BackgroundShadow::boxWidthsFor (26), (std::array<int, 3> { 11, 11, 13 }));

    for (int r = 1; r <= 60; ++r)
    {
        SCOPED_TRACE (r);
        const auto widths = BackgroundShadow::boxWidthsFor (r);
        double variance = 0.0;

        for (const auto w : widths)
        {
            EXPECT_EQ (w % 2, 1);
            variance += (w * w - 1) / 12.0;
        }

        EXPECT_LE (widths[2] - widths[0], 2);
        // Neighbouring choices differ by (w + 1) / 3; the nearest is within half that.
        EXPECT_LE (std::abs (variance - 4.0 * r / 3.0), (widths[2] + 1) / 6.0 + 1.0e-9);
    }
}
} // namespace
} // namespace kestrovan
