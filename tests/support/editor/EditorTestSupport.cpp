/*
 * Test helpers: scoped environment variables, off-screen rendering of a component, pixel counts
 * and comparisons on the result, and the artefacts folder. ScopedEnvironment records each
 * variable's earlier value before changing it and puts the records back in its destructor.
 * countPixelsUnlike is countPixels with nearColour as its test.
 */
#include "support/editor/EditorTestSupport.h"

#include <cstdlib>

namespace kestrovan::test
{
namespace
{
void setVariable (const char* name, const std::optional<juce::String>& value)
{
#if JUCE_WINDOWS
    // _putenv_s with an empty value removes the variable, so nullopt unsets it here too.
    _putenv_s (name, value.has_value() ? value->toRawUTF8() : "");
#else
    if (value.has_value())
        setenv (name, value->toRawUTF8(), 1);
    else
        unsetenv (name);
#endif
}
} // namespace

ScopedEnvironment::ScopedEnvironment (
    std::initializer_list<std::pair<const char*, std::optional<const char*>>> values)
{
    for (const auto& [name, value] : values)
    {
        // The earlier value is copied into a juce::String before the variable changes; an absent
        // variable is saved as nullopt, so the destructor unsets it again.
        const auto* previous = std::getenv (name);
        saved.emplace_back (name, previous != nullptr ? std::optional<juce::String> (previous) : std::nullopt);

        setVariable (name, value.has_value() ? std::optional<juce::String> (*value) : std::nullopt);
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    for (const auto& [name, value] : saved)
        setVariable (name.toRawUTF8(), value);
}

juce::Image render (juce::Component& component, juce::Colour background)
{
    // The image is at least 1 by 1 even for a component of zero size, and starts cleared.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    // Filling first gives translucent parts of the component an opaque colour to blend over.
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test (image.getPixelAt (x, y)))
                ++count;

    return count;
}

bool nearColour (juce::Colour a, juce::Colour b, int tolerance)
{
    // Alpha counts too; with tolerance 2, red 100 against 102 passes and against 103 fails.
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

int countPixelsUnlike (const juce::Image& image, juce::Colour colour, int tolerance)
{
    return countPixels (image, [&] (juce::Colour c) { return ! nearColour (c, colour, tolerance); });
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes never match; pixels must match exactly, with no tolerance.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

juce::File getArtefactsFolder()
{
    // The test binary lives in <build>/tests.
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getParentDirectory()
                            .getChildFile ("artefacts");
    // Created on every call; a folder that already exists is left as it is.
    folder.createDirectory();
    return folder;
}
} // namespace kestrovan::test
