// How a section host draws its titled sections.
#include "editor/modules/SectionHost.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
const juce::Colour dotColour { 0xffff0000 };
const juce::Colour valueColour { 0xff00ff00 };

bool isDot (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; }
bool isValue (juce::Colour c) { return c.getGreen() > 120 && c.getRed() < 80 && c.getBlue() < 80; }

// The leftmost column holding a pixel for which `test` holds, or -1.
int leftmost (const juce::Image& image, bool (*test) (juce::Colour))
{
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (test (image.getPixelAt (x, y)))
                return x;
    return -1;
}

juce::Image paintSection (const SectionHost::Section& section)
{
    SectionHost host;
    host.setBounds (0, 0, 400, 60);
    host.sections.push_back (section);
    return test::render (host, juce::Colours::black);
}

SectionHost::Section titled (int indent)
{
    SectionHost::Section s;
    s.bounds = { 10, 5, 380, 50 };
    s.title = "Gain Range";
    s.accent = dotColour;
    s.titleIndent = indent;
    s.value = "12.0 dB";
    s.valueColour = valueColour;
    return s;
}

TEST (SectionHost, DrawsTheDotThenTheTitleThenTheValue)
{
    const auto image = paintSection (titled (0));

    // The dot: 7 px at (bounds.x + 16, bounds.y + 12 + 5).
    EXPECT_TRUE (isDot (image.getPixelAt (29, 25)));
    EXPECT_EQ (leftmost (image, isDot), 26);

    // The value follows the title on the same line, well to its right.
    const int valueStart = leftmost (image, isValue);
    EXPECT_GT (valueStart, 26 + 14 + 60);
    EXPECT_LT (valueStart, 260);
}

TEST (SectionHost, AnIndentReplacesTheDotAndMovesTheTitle)
{
    const auto plain = paintSection (titled (0));
    const auto indented = paintSection (titled (42));

    EXPECT_EQ (test::countPixels (indented, isDot), 0);
    // Without the dot the title starts 42 px after bounds.x + 16 instead of 14 px.
    EXPECT_EQ (leftmost (indented, isValue) - leftmost (plain, isValue), 42 - 14);
}

TEST (SectionHost, AnEmptyTitleDrawsOnlyTheValueAndValueBoundsCentreIt)
{
    auto s = titled (0);
    s.title = {};
    const auto image = paintSection (s);
    EXPECT_EQ (test::countPixels (image, isDot), 0);
    EXPECT_NEAR (leftmost (image, isValue), 26, 2);

    s.valueBounds = { 150, 5, 100, 30 };
    const auto centred = paintSection (s);
    const int start = leftmost (centred, isValue);
    EXPECT_GT (start, 160);
    EXPECT_LT (start, 200);
}
} // namespace
} // namespace kestrovan
