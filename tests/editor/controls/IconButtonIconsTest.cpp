// The 22 icons rendered by real buttons in every skin, checked against the icon geometry.
#include "editor/controls/IconButton.h"
#include "editor/look/Skins.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kestrovan
{
namespace
{
// An 81-pixel button has an icon box of side 40 whose top-left corner is at (20.5, 20.5).
constexpr int buttonSide = 81;
constexpr float boxOrigin = 20.5f;
constexpr float boxSide = 40.0f;

juce::Point<int> pixelAt (float u, float v)
{
    return { (int) std::floor (boxOrigin + u * boxSide), (int) std::floor (boxOrigin + v * boxSide) };
}

// How far a pixel has moved from `backdrop` towards `ink`, 0..1, measured on the channel where
// the two differ most.
float inkAmount (juce::Colour pixel, juce::Colour backdrop, juce::Colour ink)
{
    const int channels[][3] = { { pixel.getRed(), backdrop.getRed(), ink.getRed() },
                                { pixel.getGreen(), backdrop.getGreen(), ink.getGreen() },
                                { pixel.getBlue(), backdrop.getBlue(), ink.getBlue() } };
    int best = 0;

    for (int c = 1; c < 3; ++c)
        if (std::abs (channels[c][2] - channels[c][1]) > std::abs (channels[best][2] - channels[best][1]))
            best = c;

    return (float) (channels[best][0] - channels[best][1]) / (float) (channels[best][2] - channels[best][1]);
}

// The strongest ink within one pixel of `centre`.
float inkNear (const juce::Image& image, juce::Point<int> centre, juce::Colour backdrop, juce::Colour ink)
{
    float most = 0.0f;

    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            most = std::max (most, std::abs (inkAmount (image.getPixelAt (centre.x + dx, centre.y + dy), backdrop, ink)));

    return most;
}

juce::Image renderIcon (int icon, bool active = false, int side = buttonSide)
{
    IconButton button (icon, "Icon", true);
    button.setActive (active);
    button.setBounds (0, 0, side, side);
    return test::render (button, palette::colour (palette::background));
}

// The icon colour of an idle, enabled, inactive button, composited over the background.
juce::Colour idleInk()
{
    const auto background = palette::colour (palette::background);
    return background.overlaidWith (palette::colour (palette::text).withAlpha ((juce::uint8) 204));
}

// For every icon points on it (ends, corners and extremes of its lines) and points clear of it
// (2 pixels or more from any line), in proportions of the icon box. The filled icons have points
// deep inside the shape.
struct IconProbe
{
    int icon;
    std::vector<juce::Point<float>> on, off;
};

const IconProbe probes[] = {
    { IconButton::previous, { { 0.65f, 0.10f }, { 0.25f, 0.50f }, { 0.65f, 0.90f } }, { { 0.65f, 0.50f } } },
    { IconButton::next, { { 0.35f, 0.10f }, { 0.75f, 0.50f }, { 0.35f, 0.90f } }, { { 0.35f, 0.50f } } },
    { IconButton::save,
      { { 0.0f, 0.5f }, { 1.0f, 0.5f }, { 0.25f, 0.32f }, { 0.72f, 0.32f }, { 0.28f, 0.72f }, { 0.5f, 0.85f } },
      { { 0.50f, 0.45f }, { 0.50f, 0.16f } } },
    { IconButton::reset,
      { { 0.5f, 0.05f }, { 0.196f, 0.832f }, { 0.909f, 0.687f }, { 0.02f, 0.05f }, { 0.38f, 0.20f } },
      { { 0.50f, 0.50f }, { 0.50f, 0.95f } } },
    { IconButton::undo, { { 0.35f, 0.10f }, { 0.08f, 0.38f }, { 0.35f, 0.66f }, { 0.80f, 0.92f } },
      { { 0.50f, 0.20f }, { 0.30f, 0.90f } } },
    { IconButton::redo, { { 0.65f, 0.10f }, { 0.92f, 0.38f }, { 0.65f, 0.66f }, { 0.20f, 0.92f } },
      { { 0.50f, 0.20f }, { 0.70f, 0.90f } } },
    { IconButton::settings, { { 0.5f, 0.38f }, { 0.5f, 0.16f }, { 1.02f, 0.5f }, { 0.132f, 0.868f } },
      { { 0.50f, 0.27f }, { 0.50f, 0.50f }, { 0.672f, 0.084f } } },
    { IconButton::presetPanel, { { 0.05f, 0.15f }, { 0.5f, 0.5f }, { 0.95f, 0.85f } },
      { { 0.50f, 0.33f }, { 0.50f, 0.67f } } },
    { IconButton::favourite, { { 0.5f, 0.26f }, { 0.5f, 0.95f } }, { { 0.50f, 0.60f }, { 0.50f, 0.10f } } },
    { IconButton::moduleOpen, { { 0.1f, 0.5f }, { 0.9f, 0.5f } }, { { 0.50f, 0.30f }, { 0.50f, 0.70f } } },
    { IconButton::moduleCollapsed, { { 0.1f, 0.5f }, { 0.5f, 0.1f }, { 0.5f, 0.9f } },
      { { 0.30f, 0.30f }, { 0.70f, 0.70f } } },
    { IconButton::openFile,
      { { 0.0f, 0.85f }, { 0.0f, 0.15f }, { 0.38f, 0.15f }, { 0.5f, 0.30f }, { 1.0f, 0.30f }, { 1.0f, 0.85f },
        { 0.5f, 0.85f } },
      { { 0.50f, 0.60f }, { 0.70f, 0.15f } } },
    { IconButton::play, { { 0.5f, 0.5f }, { 0.2f, 0.1f }, { 0.95f, 0.5f } }, { { 0.50f, 0.08f }, { 1.10f, 0.50f } } },
    { IconButton::pause, { { 0.275f, 0.5f }, { 0.725f, 0.5f }, { 0.2f, 0.1f }, { 0.8f, 0.9f } },
      { { 0.50f, 0.50f }, { 0.275f, -0.05f } } },
    { IconButton::stop, { { 0.5f, 0.5f }, { 0.15f, 0.15f }, { 0.85f, 0.85f } }, { { -0.10f, 0.50f }, { 0.50f, 1.0f } } },
    { IconButton::loop,
      { { 0.5f, 0.86f }, { 0.197f, 0.221f }, { 0.687f, 0.168f }, { 0.72f, 0.0f }, { 0.92f, 0.20f }, { 0.66f, 0.34f } },
      { { 0.50f, 0.50f }, { 0.50f, 0.14f } } },
    { IconButton::exportFile,
      { { 0.5f, 0.70f }, { 0.5f, 0.0f }, { 0.22f, 0.28f }, { 0.78f, 0.28f }, { 0.05f, 0.65f }, { 0.05f, 1.0f },
        { 0.95f, 1.0f }, { 0.95f, 0.65f } },
      { { 0.30f, 0.60f }, { 0.50f, 0.85f } } },
    { IconButton::record, { { 0.5f, 0.5f }, { 0.5f, 0.12f }, { 0.12f, 0.5f } }, { { 0.02f, 0.02f }, { 0.50f, 1.0f } } },
    { IconButton::microphone,
      { { 0.5f, 0.9f }, { 0.3f, 1.0f }, { 0.7f, 1.0f }, { 0.32f, 0.31f }, { 0.68f, 0.31f }, { 0.5f, 0.0f },
        { 0.5f, 0.80f }, { 0.84f, 0.46f }, { 0.16f, 0.46f } },
      { { 0.50f, 0.31f }, { 0.84f, 0.30f } } },
    { IconButton::userGuide, { { 0.5f, 0.97f }, { 0.5f, 0.74f }, { 0.211f, 0.26f }, { 0.5f, 0.04f } },
      { { 0.50f, 0.34f }, { 0.50f, 0.86f } } },
    { IconButton::bypass, { { 0.5f, 0.2f }, { 0.5f, -0.04f }, { 0.5f, 1.0f }, { 0.76f, 0.16f } },
      { { 0.30f, 0.40f }, { 0.62f, 0.07f } } },
    { IconButton::close, { { 0.1f, 0.1f }, { 0.9f, 0.9f }, { 0.9f, 0.1f }, { 0.1f, 0.9f }, { 0.5f, 0.5f } },
      { { 0.50f, 0.20f }, { 0.20f, 0.50f } } },
};

static_assert (std::size (probes) == IconButton::numIcons);

class IconButtonIcons : public ::testing::TestWithParam<int>
{
protected:
    void TearDown() override { applySkin (0); }
};

TEST_P (IconButtonIcons, EveryIconDrawsItsShapeInsideItsBoxInTheSkinColours)
{
    applySkin (GetParam());
    const auto background = palette::colour (palette::background);
    const auto ink = idleInk();
    std::vector<juce::Image> images;

    for (const auto& probe : probes)
    {
        SCOPED_TRACE ("icon " + std::to_string (probe.icon));
        const auto image = renderIcon (probe.icon);

        for (auto on : probe.on)
            EXPECT_GT (inkNear (image, pixelAt (on.x, on.y), background, ink), 0.5f) << on.toString();

        for (auto off : probe.off)
            EXPECT_LT (inkNear (image, pixelAt (off.x, off.y), background, ink), 0.02f) << off.toString();

        // Every pixel is the background blended with the icon colour, and every inked pixel
        // lies in the icon box or just around it.
        const auto allowed = juce::Rectangle<float> (boxOrigin, boxOrigin, boxSide, boxSide).expanded (0.1f * boxSide + 2.0f);
        int inked = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                if (test::nearColour (pixel, background, 1))
                    continue;

                ++inked;
                const auto amount = inkAmount (pixel, background, ink);
                ASSERT_TRUE (test::nearColour (pixel, background.interpolatedWith (ink, amount), 3)) << x << "," << y;
                ASSERT_TRUE (allowed.contains ((float) x + 0.5f, (float) y + 0.5f)) << x << "," << y;
            }
        }

        EXPECT_GT (inked, 20);
        images.push_back (image);
    }

    // No two icons look alike.
    for (size_t a = 0; a < images.size(); ++a)
        for (size_t b = a + 1; b < images.size(); ++b)
            EXPECT_FALSE (test::sameImage (images[a], images[b])) << a << " and " << b;
}

INSTANTIATE_TEST_SUITE_P (AllSkins, IconButtonIcons, ::testing::Range (0, numSkins));

TEST (IconButtonIcon, UnknownIdsDrawNoIcon)
{
    const auto background = palette::colour (palette::background);

    for (auto id : { -1, (int) IconButton::numIcons, 1000 })
        EXPECT_EQ (test::countPixelsUnlike (renderIcon (id), background, 0), 0) << id;
}

TEST (IconButtonIcon, FavouriteIsFilledOnlyWhileActive)
{
    const auto background = palette::colour (palette::background);
    const auto inside = pixelAt (0.5f, 0.6f);

    const auto idle = renderIcon (IconButton::favourite, false);
    const auto active = renderIcon (IconButton::favourite, true);

    EXPECT_TRUE (test::nearColour (idle.getPixelAt (inside.x, inside.y), background, 1));
    EXPECT_TRUE (test::nearColour (active.getPixelAt (inside.x, inside.y), palette::colour (palette::accentMusic), 1));
}

// Ink of one column of the image summed over its rows: the thickness in pixels of the lines that
// cross that column.
float columnInk (const juce::Image& image, int x)
{
    const auto background = palette::colour (palette::background);
    float sum = 0.0f;

    for (int y = 0; y < image.getHeight(); ++y)
        sum += inkAmount (image.getPixelAt (x, y), background, idleInk());

    return sum;
}

TEST (IconButtonIcon, StrokeStaysOneAndAHalfPixelsWhileTheGeometryScales)
{
    // The horizontal line of the open-module icon runs from u = 0.1 to 0.9 at mid-height.
    for (int side : { 41, 81, 161 })
    {
        SCOPED_TRACE (side);
        const auto image = renderIcon (IconButton::moduleOpen, false, side);
        const auto boxLength = 0.5f * (float) (side - 1);

        EXPECT_NEAR (columnInk (image, side / 2), 1.5f, 0.1f);

        int inkedColumns = 0;

        for (int x = 0; x < side; ++x)
            if (columnInk (image, x) > 0.75f)
                ++inkedColumns;

        // 0.8 of the box plus the two round caps, each 0.75 px.
        EXPECT_NEAR ((float) inkedColumns, 0.8f * boxLength + 1.5f, 1.5f);
    }
}
} // namespace
} // namespace kestrovan
