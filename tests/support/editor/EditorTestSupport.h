#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

namespace kestrovan::test
{
// Sets (or unsets, with nullopt) environment variables for one scope, then restores them.
class ScopedEnvironment
{
public:
    ScopedEnvironment (std::initializer_list<std::pair<const char*, std::optional<const char*>>> values);
    ~ScopedEnvironment();

private:
    std::vector<std::pair<juce::String, std::optional<juce::String>>> saved;
};

// A string from UTF-8 bytes written as escapes in the source.
inline juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// The component painted, with its children, over an opaque `background`.
juce::Image render (juce::Component& component, juce::Colour background);

// Pixels of `image` for which `test` holds.
int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& test);

// Pixels that differ from `colour` by more than `tolerance` in any channel.
int countPixelsUnlike (const juce::Image& image, juce::Colour colour, int tolerance = 2);

bool sameImage (const juce::Image& a, const juce::Image& b);

// True when each channel of `a` is within `tolerance` of `b`'s.
bool nearColour (juce::Colour a, juce::Colour b, int tolerance);

// The build folder's artefacts folder (build/artefacts beside build/tests), created.
juce::File getArtefactsFolder();
} // namespace kestrovan::test
