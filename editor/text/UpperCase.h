#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan
{
// The text in capitals, the same on every platform and in every locale: ASCII, the Latin-1
// Supplement, Latin Extended-A and Cyrillic (with its supplement) by their simple Unicode case
// mapping. Every other character stays as it is, and so do ß (no single capital), µ (a unit sign,
// not a Greek letter) and the few small letters whose capital lies outside these blocks. Use it
// wherever interface text, translated or not, is drawn in capitals: the framework's own
// toUpperCase follows the C library's locale, which in a plug-in is the host's and is often "C",
// where only ASCII letters change.
juce::String upperCaseText (const juce::String& text);
} // namespace kestrovan
