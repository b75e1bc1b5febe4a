#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace kestrovan
{
// The one way in for XML from outside: user preset files and host state blocks. The framework's
// parser recurses once per level of nesting and expands the entities of a document type without
// end, so a small hostile text overflows the stack or never finishes. A text reaches it only when
// it is no larger than maxBytes, declares no document type (neither of our formats has one, so
// only the five predefined entities and character references can appear) and nests no deeper
// than maxDepth; anything else is refused as a whole, before the parser sees it.
class UntrustedXml
{
public:
    static constexpr int maxBytes = 1 << 20; // a preset file or a state holds a few KB
    static constexpr int maxDepth = 32;      // ours nest three deep

    // A user preset file: a regular file of at most maxBytes (see readRegularFile), read as the
    // framework reads text files (UTF-8, UTF-16 with a byte order mark, else Windows-1252).
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

    // The framework's state block: "VC2!", the text's length (32 bits, little-endian), the text.
    static std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

    // Text as bytes, read as parseFile reads a file.
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes);

    // Whether the framework's parser may be given this text.
    static bool isSafeToParse (const juce::String& text);
};
} // namespace kestrovan
