// The background's image enlargement against JUCE's own drawing of the same image through a
// scaling transform, which it stands in for: the same pixels within a level or two.
#include "editor/background/BackgroundStretch.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
juce::Image noise (juce::Image::PixelFormat format, int width, int height)
{
    juce::Random random (width * 31 + height);
    juce::Image image (format, width, height, true);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

    return image;
}

// The largest difference of any byte, and the mean difference.
std::pair<int, double> compareBytes (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    int largest = 0;
    double total = 0.0;

    for (int y = 0; y < da.height; ++y)
    {
        for (int x = 0; x < da.width * da.pixelStride; ++x)
        {
            const auto d = std::abs ((int) da.getLinePointer (y)[x] - (int) db.getLinePointer (y)[x]);
            largest = std::max (largest, d);
            total += d;
        }
    }

    return { largest, total / (da.height * da.width * da.pixelStride) };
}

struct StretchCase
{
    juce::Image::PixelFormat format;
    float factor;
    juce::Point<float> origin;
};

class AgainstJuceTransformedDrawing : public ::testing::TestWithParam<StretchCase>
{
protected:
    // The source drawn by JUCE at medium quality onto `target`, enlarged and moved as the case
    // says.
    void drawWithJuce (juce::Image& target, const juce::Image& source) const
    {
        juce::Graphics g (target);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImageTransformed (source, juce::AffineTransform::scale (GetParam().factor)
                                            .translated (GetParam().origin));
    }

    // Pixels that the enlarged source covers whole, so that JUCE's soft outer edge is left out.
    juce::Rectangle<int> covered (const juce::Image& source, juce::Rectangle<int> within) const
    {
        const auto bounds = source.getBounds().toFloat() * GetParam().factor + GetParam().origin;
        return juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (bounds.getX()), (int) std::ceil (bounds.getY()),
                                                         (int) std::floor (bounds.getRight()),
                                                         (int) std::floor (bounds.getBottom()))
            .getIntersection (within);
    }
};

TEST_P (AgainstJuceTransformedDrawing, RendersTheSamePixels)
{
    const auto& c = GetParam();
    const auto source = noise (c.format, 23, 17);
    juce::Image theirs (c.format, 200, 150, true);
    drawWithJuce (theirs, source);

    const auto pixels = covered (source, theirs.getBounds());
    ASSERT_FALSE (pixels.isEmpty());
    const auto ours = BackgroundStretch (source, c.factor, c.origin).render (pixels);

    // On noise, where neighbours differ most, JUCE's stepped positions show as a level or two.
    const auto [largest, mean] = compareBytes (ours, theirs.getClippedImage (pixels));
    EXPECT_LE (largest, 2);
    EXPECT_LT (mean, 0.2);
}

// Only ARGB images are blended.
class BlendingAgainstJuce : public AgainstJuceTransformedDrawing
{
};

TEST_P (BlendingAgainstJuce, BlendsOverAnImageAsDrawingItDoes)
{
    const auto& c = GetParam();

    // Half-transparent pixels over an opaque picture.
    auto source = noise (c.format, 23, 17);
    source.multiplyAllAlphas (0.5f);
    const auto picture = noise (juce::Image::RGB, 200, 150).convertedToFormat (juce::Image::ARGB);

    auto theirs = picture.createCopy();
    drawWithJuce (theirs, source);

    auto ours = picture.createCopy();
    const auto pixels = covered (source, ours.getBounds());
    BackgroundStretch (source, c.factor, c.origin).blendOnto (ours, pixels);

    EXPECT_LE (compareBytes (ours.getClippedImage (pixels), theirs.getClippedImage (pixels)).first, 2);
    EXPECT_TRUE (ours.getPixelAt (pixels.getX(), pixels.getY()) != picture.getPixelAt (pixels.getX(), pixels.getY()));
}

// The factors the background uses: the frost's 4, the glow's 4 x scale at 0.7, 1.35 and 3, and a
// shadow's plain scale, with and without an offset of whole and part pixels.
const StretchCase argbCases[] { { juce::Image::ARGB, 4.0f, {} },
                                { juce::Image::ARGB, 2.8f, {} },
                                { juce::Image::ARGB, 5.4f, { 3.0f, 7.0f } },
                                { juce::Image::ARGB, 12.0f, {} } };
const StretchCase maskCases[] { { juce::Image::SingleChannel, 1.35f, { 40.5f, 13.5f } },
                                { juce::Image::SingleChannel, 3.0f, { 81.0f, 27.0f } },
                                { juce::Image::SingleChannel, 1.0f, { 5.0f, 5.0f } } };

INSTANTIATE_TEST_SUITE_P (Images, AgainstJuceTransformedDrawing, ::testing::ValuesIn (argbCases));
INSTANTIATE_TEST_SUITE_P (Masks, AgainstJuceTransformedDrawing, ::testing::ValuesIn (maskCases));
INSTANTIATE_TEST_SUITE_P (Images, BlendingAgainstJuce, ::testing::ValuesIn (argbCases));

TEST (BackgroundStretch, SkippedPixelsStayClear)
{
    const auto source = noise (juce::Image::SingleChannel, 10, 10);
    const juce::Rectangle<int> pixels { 0, 0, 30, 30 }, skip { 8, 5, 12, 20 };
    const auto image = BackgroundStretch (source, 3.0f, {}).render (pixels, skip);
    const auto whole = BackgroundStretch (source, 3.0f, {}).render (pixels);

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), skip.contains (x, y) ? 0 : whole.getPixelAt (x, y).getAlpha())
                << x << ", " << y;
}

TEST (BackgroundStretch, DrawingOnPixelsPutsEachPixelOnOneImagePixelAtEveryScale)
{
    // An image drawn as it is, and a mask filled with white, which leaves the mask's levels.
    const auto picture = noise (juce::Image::ARGB, 9, 7);
    const auto mask = noise (juce::Image::SingleChannel, 9, 7);

    for (const auto fillAlpha : { false, true })
    {
        const auto& source = fillAlpha ? mask : picture;

        for (int percent = 70; percent <= 300; ++percent)
        {
            const auto scale = (float) percent / 100.0f;
            juce::Image target (juce::Image::ARGB, 40, 30, true);
            {
                juce::Graphics g (target);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.setColour (juce::Colours::white);
                BackgroundStretch::drawOnPixels (g, source, { 13, 11 }, scale, fillAlpha);
            }

            for (int y = 0; y < 7; ++y)
            {
                for (int x = 0; x < 9; ++x)
                {
                    const auto got = target.getPixelAt (13 + x, 11 + y);

                    // Filling through a mask scales by level / 256 and so may lose one level.
                    if (fillAlpha)
                        ASSERT_NEAR (got.getAlpha(), source.getPixelAt (x, y).getAlpha(), 1) << scale << ": " << x << ", " << y;
                    else
                        ASSERT_EQ (got, source.getPixelAt (x, y)) << scale << ": " << x << ", " << y;
                }
            }

            ASSERT_EQ (target.getPixelAt (12, 11).getAlpha(), 0) << scale;
            ASSERT_EQ (target.getPixelAt (22, 18).getAlpha(), 0) << scale;
        }
    }
}
} // namespace
} // namespace kestrovan
