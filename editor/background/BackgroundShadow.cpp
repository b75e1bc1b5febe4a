#include "editor/background/BackgroundShadow.h"

#include "editor/background/BackgroundStretch.h"

#include <cmath>
#include <vector>

namespace kestrovan
{
namespace
{
constexpr int numPasses = 3;

// Sums of `width` neighbours along one line, zero beyond both ends (the mask is empty there):
// out[i] = in[i - r] + ... + in[i + r] with width = 2 r + 1.
void boxSumLine (const juce::uint32* in, juce::uint32* out, int count, int width)
{
    const auto r = width / 2;
    juce::uint64 sum = 0;

    for (int i = 0; i <= r && i < count; ++i)
        sum += in[i];

    for (int i = 0; i < count; ++i)
    {
        out[i] = (juce::uint32) sum;

        if (i + r + 1 < count)
            sum += in[i + r + 1];

        if (i - r >= 0)
            sum -= in[i - r];
    }
}

// The same down every column at once, row by row, so that memory is read in order.
void boxSumColumns (const juce::uint32* in, juce::uint32* out, int columns, int rows, int width,
                    std::vector<juce::uint64>& sums)
{
    const auto r = width / 2;
    sums.assign ((size_t) columns, 0);

    for (int y = 0; y <= r && y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            sums[(size_t) x] += in[y * columns + x];

    for (int y = 0; y < rows; ++y)
    {
        auto* outRow = out + y * columns;
        const auto* entering = y + r + 1 < rows ? in + (y + r + 1) * columns : nullptr;
        const auto* leaving = y - r >= 0 ? in + (y - r) * columns : nullptr;

        for (int x = 0; x < columns; ++x)
        {
            outRow[x] = (juce::uint32) sums[(size_t) x];

            if (entering != nullptr)
                sums[(size_t) x] += entering[x];

            if (leaving != nullptr)
                sums[(size_t) x] -= leaving[x];
        }
    }
}

juce::uint32 product (const std::array<int, 3>& widths)
{
    return (juce::uint32) (widths[0] * widths[1] * widths[2]);
}

// Blurs the single-channel image in place. Every pass keeps the plain sums, so nothing is
// rounded until the end of each direction: after the rows the values are brought back to
// 8 fractional bits, after the columns to bytes, both rounded to the nearest.
void blurMask (juce::Image& mask, const std::array<int, 3>& widths)
{
    juce::Image::BitmapData data (mask, juce::Image::BitmapData::readWrite);
    const auto w = data.width, h = data.height;
    const auto size = (size_t) w * (size_t) h;
    std::vector<juce::uint32> a (size), b (size);

    const juce::uint64 rowDivisor = product (widths);
    std::vector<juce::uint32> line ((size_t) w), other ((size_t) w);

    for (int y = 0; y < h; ++y)
    {
        const auto* pixels = data.getLinePointer (y);

        for (int x = 0; x < w; ++x)
            line[(size_t) x] = pixels[x * data.pixelStride];

        boxSumLine (line.data(), other.data(), w, widths[0]);
        boxSumLine (other.data(), line.data(), w, widths[1]);
        boxSumLine (line.data(), other.data(), w, widths[2]);

        for (int x = 0; x < w; ++x)
            a[(size_t) (y * w + x)] = (juce::uint32) (((juce::uint64) other[(size_t) x] * 256 + rowDivisor / 2) / rowDivisor);
    }

    std::vector<juce::uint64> sums;
    boxSumColumns (a.data(), b.data(), w, h, widths[0], sums);
    boxSumColumns (b.data(), a.data(), w, h, widths[1], sums);
    boxSumColumns (a.data(), b.data(), w, h, widths[2], sums);

    const auto columnDivisor = (double) product (widths) * 256.0;

    for (int y = 0; y < h; ++y)
    {
        auto* pixels = data.getLinePointer (y);

        for (int x = 0; x < w; ++x)
            pixels[x * data.pixelStride] = (juce::uint8) juce::jmin (255, (int) ((double) b[(size_t) (y * w + x)] / columnDivisor + 0.5));
    }
}
} // namespace

BackgroundShadow::BackgroundShadow (juce::Colour c, int r, juce::Point<int> o)
    : colour (c), radius (r), offset (o), boxWidths (boxWidthsFor (r))
{
    jassert (radius > 0);
    // The column sums hold 8 fractional bits times the product of the widths in 32 bits.
    jassert (product (boxWidths) <= 65535);
}

std::array<int, 3> BackgroundShadow::boxWidthsFor (int r)
{
    // Two widths two apart, the narrower used as often as brings the summed variance nearest the
    // target; a box of width w has the variance (w^2 - 1) / 12.
    const auto variance = 2.0 * r * 2.0 / 3.0;
    auto narrow = (int) std::floor (std::sqrt (12.0 * variance / numPasses + 1.0));

    if (narrow % 2 == 0)
        --narrow;

    narrow = juce::jmax (1, narrow);
    const auto wide = narrow + 2;
    const auto narrowCount = juce::jlimit (0, numPasses,
                                           juce::roundToInt ((12.0 * variance - numPasses * narrow * narrow
                                                              - 4.0 * numPasses * narrow - 3.0 * numPasses)
                                                             / (-4.0 * narrow - 4.0)));

    std::array<int, 3> widths {};

    for (int i = 0; i < numPasses; ++i)
        widths[(size_t) i] = i < narrowCount ? narrow : wide;

    return widths;
}

juce::Image BackgroundShadow::renderMask (const juce::Path& path, juce::Rectangle<int> area) const
{
    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);

    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (path, juce::AffineTransform::translation ((float) (offset.x - area.getX()),
                                                              (float) (offset.y - area.getY())));
    }

    blurMask (mask, boxWidths);
    return mask;
}

void BackgroundShadow::drawForPath (juce::Graphics& g, const juce::Path& path, float scale, juce::Rectangle<int> covered) const
{
    jassert (scale > 0.0f);
    const auto clip = g.getClipBounds();
    const auto area = (path.getBounds().getSmallestIntegerContainer() + offset)
                          .expanded (radius + 1)
                          .getIntersection (clip.expanded (radius + 1));

    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    const auto pixels = (area.toFloat() * scale).getSmallestIntegerContainer()
                            .getIntersection ((clip.toFloat() * scale).getSmallestIntegerContainer());

    if (pixels.isEmpty())
        return;

    const auto mask = renderMask (path, area);
    const auto skip = BackgroundStretch::wholeUnitsWithin (covered.toFloat() * scale);
    const auto stretched = BackgroundStretch (mask, scale, area.getPosition().toFloat() * scale).render (pixels, skip);
    g.setColour (colour);
    BackgroundStretch::drawOnPixels (g, stretched, pixels.getPosition(), scale, true);
}
} // namespace kestrovan
