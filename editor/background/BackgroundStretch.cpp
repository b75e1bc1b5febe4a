/*
 * Implements the two-step bilinear enlargement. The constructor locks the source read-only for the
 * object's lifetime. prepare builds one Tap per target column and per target row for a pixel
 * rectangle. sourceRowAcross interpolates a source row horizontally into a 16-bit buffer scaled by
 * 256, caching two such rows. mixRow then blends the two rows a target row needs vertically into
 * bytes. render and blendOnto each call prepare for their rectangle before any mixRow call, which
 * depends on the taps and on firstRow.
 */
#include "editor/background/BackgroundStretch.h"

#include <cmath>

namespace kestrovan
{
// sourceData locks `source`, so it must be initialised after it. channels is the pixel stride: 4
// for ARGB, 1 for single-channel.
BackgroundStretch::BackgroundStretch (const juce::Image& image, float f, juce::Point<float> o)
    : source (image),
      sourceData (source, juce::Image::BitmapData::readOnly),
      channels (sourceData.pixelStride),
      factor (f),
      origin (o)
{
    jassert (source.getFormat() == juce::Image::ARGB || source.getFormat() == juce::Image::SingleChannel);
    jassert (factor > 0.0f);
}

std::vector<BackgroundStretch::Tap> BackgroundStretch::tapsFor (int first, int count, float originOnAxis,
                                                                int sourceSize) const
{
    std::vector<Tap> taps ((size_t) juce::jmax (0, count));

    for (int i = 0; i < count; ++i)
    {
        // As JUCE: the pixel's centre mapped back, in 1/256 pixel, then half a pixel back so that
        // source pixel centres fall on whole numbers.
        const auto centre = ((float) (first + i) + 0.5f - originOnAxis) / factor;
        // With factor 4 and origin 0, target pixel 5 has centre 5.5 / 4 = 1.375, so fixed = 352 -
        // 128 = 224. That gives index 0 and weight 224: 224/256 of source pixel 1 and 32/256 of
        // pixel 0.
        const auto fixed = (int) (centre * 256.0f) - 128;
        // The arithmetic shift floors, so centres before the first source pixel's centre give a
        // negative index.
        const auto index = fixed >> 8;

        // Out-of-range centres take the edge pixel with weight 0, so the pixel beyond the edge is
        // never read.
        if (index < 0)
            taps[(size_t) i] = { 0, 0 };
        else if (index >= sourceSize - 1)
            taps[(size_t) i] = { sourceSize - 1, 0 };
        else
            taps[(size_t) i] = { index, (juce::uint32) (fixed & 255) };
    }

    return taps;
}

void BackgroundStretch::prepare (juce::Rectangle<int> pixels)
{
    columns = tapsFor (pixels.getX(), pixels.getWidth(), origin.x, sourceData.width);
    rows = tapsFor (pixels.getY(), pixels.getHeight(), origin.y, sourceData.height);
    firstRow = pixels.getY();

    // Both cached rows are marked empty because the column taps they were built from have just
    // changed.
    for (int i = 0; i < 2; ++i)
    {
        across[i].resize ((size_t) (pixels.getWidth() * channels));
        acrossRow[i] = -1;
    }
}

const juce::uint16* BackgroundStretch::sourceRowAcross (int sourceRow)
{
    for (int i = 0; i < 2; ++i)
        if (acrossRow[i] == sourceRow)
            return across[i].data();

    // Rows are asked for top to bottom, so the lower-numbered row held is the one to replace.
    const auto slot = acrossRow[0] < acrossRow[1] ? 0 : 1;
    auto* out = across[slot].data();
    const auto* line = sourceData.getLinePointer (sourceRow);

    for (const auto& [index, weight] : columns)
    {
        // A weight above 0 always has a source pixel to its right.
        const auto* left = line + index * channels;
        // The last column always has weight 0, so this never reads past the end of the row.
        const auto* right = weight > 0 ? left + channels : left;

        for (int c = 0; c < channels; ++c)
            *out++ = (juce::uint16) (left[c] * (256 - weight) + right[c] * weight);
    }

    acrossRow[slot] = sourceRow;
    return across[slot].data();
}

void BackgroundStretch::mixRow (int targetRow, juce::uint8* out, int from, int to)
{
    // Row taps are stored from firstRow, so targetRow must lie within the prepared rectangle.
    const auto [index, weight] = rows[(size_t) (targetRow - firstRow)];
    const auto* __restrict upper = sourceRowAcross (index);
    // The second source row is fetched only when it carries weight.
    const auto* __restrict lower = weight == 0 ? upper : sourceRowAcross (index + 1);
    auto* __restrict target = out;
    const auto upperWeight = 256 - (int) weight, lowerWeight = (int) weight;
    const auto begin = from * channels, end = to * channels; // locals: `out` could alias members

    for (int i = begin; i < end; ++i)
        target[i] = (juce::uint8) ((upper[i] * upperWeight + lower[i] * lowerWeight + 32768) >> 16);
}

juce::Image BackgroundStretch::render (juce::Rectangle<int> pixels, juce::Rectangle<int> skip)
{
    // The image is at least 1 x 1 because a Image needs a positive size. It starts cleared, so
    // skipped pixels stay transparent.
    juce::Image result (source.getFormat(), juce::jmax (1, pixels.getWidth()), juce::jmax (1, pixels.getHeight()), true);

    if (pixels.isEmpty())
        return result;

    prepare (pixels);
    juce::Image::BitmapData target (result, juce::Image::BitmapData::readWrite);
    // skip is moved into the result's coordinates and clipped to it.
    skip = (skip - pixels.getPosition()).getIntersection ({ pixels.getWidth(), pixels.getHeight() });

    for (int y = 0; y < pixels.getHeight(); ++y)
    {
        auto* out = target.getLinePointer (y);

        // Rows crossing skip are mixed only to its left and to its right.
        if (y >= skip.getY() && y < skip.getBottom())
        {
            mixRow (pixels.getY() + y, out, 0, skip.getX());
            mixRow (pixels.getY() + y, out, skip.getRight(), pixels.getWidth());
        }
        else
        {
            mixRow (pixels.getY() + y, out, 0, pixels.getWidth());
        }
    }

    return result;
}

void BackgroundStretch::blendOnto (juce::Image& targetImage, juce::Rectangle<int> pixels)
{
    jassert (channels == 4 && targetImage.getFormat() == juce::Image::ARGB);
    pixels = pixels.getIntersection (targetImage.getBounds());

    if (pixels.isEmpty())
        return;

    prepare (pixels);
    juce::Image::BitmapData target (targetImage, juce::Image::BitmapData::readWrite);
    std::vector<juce::PixelARGB> line ((size_t) pixels.getWidth());

    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
    {
        // The line buffer holds PixelARGB values written as raw bytes in the source's own memory
        // order, four channels per pixel.
        mixRow (y, reinterpret_cast<juce::uint8*> (line.data()), 0, pixels.getWidth());
        auto* out = reinterpret_cast<juce::PixelARGB*> (target.getPixelPointer (pixels.getX(), y));

        for (const auto& pixel : line)
            (out++)->blend (pixel);
    }
}
juce::Rectangle<int> BackgroundStretch::wholeUnitsWithin (juce::Rectangle<float> area)
{
    // The left and top edges round up and the right and bottom edges round down, so 10.2..30.7
    // becomes 11..30.
    const auto inside = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (area.getX()), (int) std::ceil (area.getY()),
                                                                  (int) std::floor (area.getRight()),
                                                                  (int) std::floor (area.getBottom()));
    return inside.isEmpty() ? juce::Rectangle<int>() : inside;
}

void BackgroundStretch::drawOnPixels (juce::Graphics& g, const juce::Image& image, juce::Point<int> topLeft, float scale,
                                      bool fillAlphaChannel)
{
    // JUCE copies pixel for pixel, without interpolating, only when the transform it ends up
    // with is exactly a translation. Its scale is scale x inverse in float arithmetic, which
    // for some scales misses 1 with inverse = 1 / scale; a neighbouring float hits it.
    auto inverse = 1.0f / scale;

    // The candidates are the plain inverse and its neighbouring floats toward 0 and toward 4.
    for (const auto candidate : { inverse, std::nextafter (inverse, 0.0f), std::nextafter (inverse, 4.0f) })
    {
        if (scale * candidate == 1.0f)
        {
            inverse = candidate;
            break;
        }
    }

    juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality); // the offset is rounded, not blended
    // With `g`'s scale applied, this transform becomes a pure translation that puts the image's
    // top-left pixel on topLeft.
    g.drawImageTransformed (image,
                            juce::AffineTransform (inverse, 0.0f, (float) topLeft.x * inverse,
                                                   0.0f, inverse, (float) topLeft.y * inverse),
                            fillAlphaChannel);
}
} // namespace kestrovan
