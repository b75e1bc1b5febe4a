// The background's image filters: the running-sum box blur against a plain average, and the
// saturation.
#include "editor/background/BackgroundRenderer.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kestrovan
{
namespace
{
using Pixels = std::vector<std::array<int, 4>>; // premultiplied A, R, G, B, row by row

Pixels readPixels (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    Pixels pixels;

    for (int y = 0; y < data.height; ++y)
    {
        for (int x = 0; x < data.width; ++x)
        {
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            pixels.push_back ({ p->getAlpha(), p->getRed(), p->getGreen(), p->getBlue() });
        }
    }

    return pixels;
}

// One pass of the blur written the obvious way: every output pixel is the truncated average of
// the 2 x radius + 1 pixels around it, the edge pixel standing in for those beyond the edge.
Pixels averagePass (const Pixels& in, int width, int height, int radius, bool horizontal)
{
    Pixels out (in.size());
    const auto window = 2 * radius + 1;

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;

                for (int d = -radius; d <= radius; ++d)
                {
                    const auto sx = horizontal ? juce::jlimit (0, width - 1, x + d) : x;
                    const auto sy = horizontal ? y : juce::jlimit (0, height - 1, y + d);
                    sum += in[(size_t) (sy * width + sx)][(size_t) c];
                }

                out[(size_t) (y * width + x)][(size_t) c] = sum / window;
            }
        }
    }

    return out;
}

juce::Image randomImage (int width, int height)
{
    juce::Random random (width * 1000 + height);
    juce::Image image (juce::Image::ARGB, width, height, true);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

    return image;
}

struct BlurCase
{
    int width, height, radius;
};

class BoxBlur : public ::testing::TestWithParam<BlurCase>
{
};

TEST_P (BoxBlur, MatchesThreeRoundsOfPlainAveragesWithClampedEdges)
{
    const auto [width, height, radius] = GetParam();
    auto image = randomImage (width, height);
    auto expected = readPixels (image);

    for (int pass = 0; pass < 3; ++pass)
    {
        expected = averagePass (expected, width, height, radius, true);
        expected = averagePass (expected, width, height, radius, false);
    }

    boxBlur (image, radius);
    EXPECT_EQ (readPixels (image), expected);
}

// Radii wider than the image (5 on 7 x 5, 9 on 3 x 40) read only pixels of the image.
INSTANTIATE_TEST_SUITE_P (Sizes, BoxBlur,
                          ::testing::Values (BlurCase { 7, 5, 5 }, BlurCase { 3, 40, 9 }, BlurCase { 1, 1, 5 },
                                             BlurCase { 30, 20, 1 }, BlurCase { 64, 48, 9 }));

TEST (BoxBlurRadius, ZeroLeavesTheImageAlone)
{
    auto image = randomImage (9, 9);
    const auto before = image.createCopy();
    boxBlur (image, 0);
    EXPECT_TRUE (test::sameImage (image, before));
}

struct SaturateCase
{
    juce::uint32 in, out;
    int tolerance = 1;
};

class Saturate : public ::testing::TestWithParam<SaturateCase>
{
};

TEST_P (Saturate, MovesChannelsAwayFromGreyByHalfAgain)
{
    juce::Image image (juce::Image::ARGB, 1, 1, true);
    image.setPixelAt (0, 0, juce::Colour (GetParam().in));
    saturate (image, 1.5f);

    const auto result = image.getPixelAt (0, 0);
    EXPECT_TRUE (test::nearColour (result, juce::Colour (GetParam().out), GetParam().tolerance))
        << result.toDisplayString (true);
}

// (0.6, 0.4, 0.4) has the grey 0.46: red 0.14 above it ends 0.21 above (171), the others 0.06 below
// end 0.09 below (94). Pure red clamps: grey 0.3, red 1.35 -> 1, green and blue -0.15 -> 0.
// At half alpha the premultiplied pixel keeps only about 7 bits per channel, hence the tolerance.
INSTANTIATE_TEST_SUITE_P (Colours, Saturate,
                          ::testing::Values (SaturateCase { 0xff808080, 0xff808080 },
                                             SaturateCase { 0xff000000, 0xff000000 },
                                             SaturateCase { 0xffffffff, 0xffffffff },
                                             SaturateCase { 0xff996666, 0xffab5e5e },
                                             SaturateCase { 0xffff0000, 0xffff0000 },
                                             SaturateCase { 0x80996666, 0x80ab5e5e, 5 },
                                             SaturateCase { 0x00000000, 0x00000000 }));
} // namespace
} // namespace kestrovan
