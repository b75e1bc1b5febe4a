#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kestrovan
{
// The image filters of the editor's background: the blur of the glow and of the frost, and the
// frost's saturation. They work on the image given, on any thread that owns it.

// Three passes of a running-sum box blur of `radius` pixels over the (premultiplied) pixels, in
// place; pixels beyond the edges repeat the edge pixel.
void boxBlur (juce::Image& image, int radius);

// Moves every pixel's red, green and blue away from its grey value by `amount`, in place; alpha
// stays.
void saturate (juce::Image& image, float amount);
} // namespace kestrovan
