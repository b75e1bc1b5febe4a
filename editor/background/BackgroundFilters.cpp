#include "editor/background/BackgroundFilters.h"

#include <vector>

namespace kestrovan
{
namespace
{
// Truncating division by the window width as a multiplication: with m = floor (2^32 / d) + 1,
// (n x m) >> 32 equals n / d exactly while n x d < 2^32, which holds for the sums of bytes here.
struct WindowDivider
{
    explicit WindowDivider (int window)
        : multiplier ((juce::uint64) (0x100000000ull / (juce::uint64) window) + 1)
    {
        jassert (window > 0 && window < 4096);
    }

    juce::uint8 operator() (int sum) const noexcept
    {
        return (juce::uint8) (((juce::uint64) sum * multiplier) >> 32);
    }

    juce::uint64 multiplier;
};

// Averages one line of pixels in place, `count` pixels `step` bytes apart, each byte (channel) on
// its own; `buffer` holds a copy of the line so that the window reads the original values. The
// pixel size is a template argument so that the channel loops unroll.
template <int bytesPerPixel>
void blurLine (juce::uint8* first, int count, int step, int radius, juce::uint8* buffer, const WindowDivider& divide)
{
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < bytesPerPixel; ++c)
            buffer[i * bytesPerPixel + c] = first[i * step + c];

    const auto last = count - 1;
    const auto at = [&] (int i) { return buffer + juce::jlimit (0, last, i) * bytesPerPixel; };

    // Every channel slides along at once.
    int sum[bytesPerPixel] = {};

    for (int i = -radius; i <= radius; ++i)
        for (int c = 0; c < bytesPerPixel; ++c)
            sum[c] += at (i)[c];

    for (int i = 0; i < count; ++i)
    {
        auto* out = first + i * step;
        const auto* entering = at (i + radius + 1);
        const auto* leaving = at (i - radius);

        for (int c = 0; c < bytesPerPixel; ++c)
        {
            out[c] = divide (sum[c]);
            sum[c] += entering[c] - leaving[c];
        }
    }
}

template <int bytesPerPixel>
void boxBlurPasses (juce::Image::BitmapData& data, int radius)
{
    std::vector<juce::uint8> buffer ((size_t) (juce::jmax (data.width, data.height) * bytesPerPixel));
    const WindowDivider divide (2 * radius + 1);

    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < data.height; ++y)
            blurLine<bytesPerPixel> (data.getLinePointer (y), data.width, bytesPerPixel, radius, buffer.data(), divide);

        for (int x = 0; x < data.width; ++x)
            blurLine<bytesPerPixel> (data.getPixelPointer (x, 0), data.height, data.lineStride, radius, buffer.data(),
                                     divide);
    }
}
} // namespace

void boxBlur (juce::Image& image, int radius)
{
    if (! image.isValid() || radius <= 0)
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    switch (data.pixelStride)
    {
        case 1: boxBlurPasses<1> (data, radius); break;
        case 3: boxBlurPasses<3> (data, radius); break;
        case 4: boxBlurPasses<4> (data, radius); break;
        default: jassertfalse; break;
    }
}

void saturate (juce::Image& image, float amount)
{
    if (! image.isValid())
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    const auto toByte = [] (float channel) { return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, channel) * 255.0f); };

    // Red, green and blue of the un-premultiplied colour, 0..255, made more colourful.
    const auto saturated = [&] (int red255, int green255, int blue255) {
        const auto red = (float) red255 / 255.0f;
        const auto green = (float) green255 / 255.0f;
        const auto blue = (float) blue255 / 255.0f;
        const auto grey = 0.3f * red + 0.59f * green + 0.11f * blue;
        return std::array<juce::uint8, 3> { toByte (grey + (red - grey) * amount), toByte (grey + (green - grey) * amount),
                                            toByte (grey + (blue - grey) * amount) };
    };

    if (data.pixelFormat == juce::Image::ARGB)
    {
        // The same steps as reading and writing juce::Colour, on the pixels in place.
        for (int y = 0; y < data.height; ++y)
        {
            for (int x = 0; x < data.width; ++x)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
                const auto colour = pixel->getUnpremultiplied();
                const auto [red, green, blue] = saturated (colour.getRed(), colour.getGreen(), colour.getBlue());
                pixel->setARGB (colour.getAlpha(), red, green, blue);
                pixel->premultiply();
            }
        }

        return;
    }

    for (int y = 0; y < data.height; ++y)
    {
        for (int x = 0; x < data.width; ++x)
        {
            const auto colour = data.getPixelColour (x, y);
            const auto [red, green, blue] = saturated (colour.getRed(), colour.getGreen(), colour.getBlue());
            data.setPixelColour (x, y, juce::Colour (red, green, blue, colour.getAlpha()));
        }
    }
}
} // namespace kestrovan
