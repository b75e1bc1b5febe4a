/*
 * A single forward scan checks a text before the framework's parser sees it. References must be
 * predefined entities or character references in range. Processing instructions, comments and
 * CDATA sections must be closed, and any other "<!" declaration is refused. Start and end tags are
 * counted so nesting never passes maxDepth. parse turns bytes into a string and runs that scan,
 * and parseFile and parseStateBlock only fetch bytes for parse, so each way in gets the same size
 * and content checks.
 */
#include "engine/presets/UntrustedXml.h"

#include "engine/files/RegularFileReader.h"

#include <cstring>

namespace kestrovan
{
namespace
{
using Text = juce::String::CharPointerType;

// The characters the framework's parser takes into tag and attribute names.
bool isNameCharacter (juce::juce_wchar c) noexcept
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

bool startsWith (Text p, const char* prefix) noexcept
{
    return p.compareUpTo (juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
}

// Moves past the first `end` at or after p; false when the text has none.
bool skipPast (Text& p, const char* end) noexcept
{
    // indexOf gives -1 when `end` does not occur at all.
    const int index = p.indexOf (juce::CharPointer_ASCII (end));

    if (index < 0)
        return false;

    // Example: p at "a?>b" with end "?>" gives index 1, so p moves 1 + 2 = 3 characters and rests
    // on 'b'.
    p += index + (int) std::strlen (end);
    return true;
}

void skipWhitespace (Text& p) noexcept
{
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;
}

// A reference at p ('&'): one of the five predefined entities or a character reference. Without
// a document type nothing else is defined, and the parser would otherwise read an undefined name
// up to the next ';' as text that may hold elements.
bool skipReference (Text& p) noexcept
{
    ++p;

    for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        const int length = (int) std::strlen (name);

        // The comparison ignores case, so "&AMP;" is accepted as well.
        if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
        {
            p += length;
            return true;
        }
    }

    // Any other name after '&' is refused here, since no document type can define it.
    if (*p != '#')
        return false;

    ++p;
    const bool hex = *p == 'x' || *p == 'X';

    if (hex)
        ++p;

    juce::int64 code = 0;
    int digits = 0;

    for (;; ++p, ++digits)
    {
        const int value = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                              : (*p >= '0' && *p <= '9' ? (int) (*p - '0') : -1);

        // Accumulation stops at 13 digits, so code stays below 16^13 and cannot overflow an int64;
        // a thirteenth digit makes digits reach 13 and the reference is refused below.
        if (value < 0 || digits > 12)
            break;

        code = code * (hex ? 16 : 10) + value;
    }

    // Examples: "&#65;" passes; "&#0;" fails code < 1; "&#x110000;" fails the 0x10ffff limit;
    // "&#65" without ';' fails.
    if (digits == 0 || digits > 12 || *p != ';' || code < 1 || code > 0x10ffff)
        return false;

    ++p;
    return true;
}

// A start tag at p ('<' followed by a name): the name, then attributes with quoted values, then
// '>' (one level deeper) or "/>".
bool skipStartTag (Text& p, int& depth) noexcept
{
    // Checked before the tag is read, so even a "/>" tag met at depth maxDepth is refused; at most
    // maxDepth elements are ever open.
    if (depth >= UntrustedXml::maxDepth)
        return false;

    ++p;

    if (! isNameCharacter (*p))
        return false;

    while (isNameCharacter (*p))
        ++p;

    for (;;)
    {
        skipWhitespace (p);

        if (*p == '/')
        {
            if (p[1] != '>')
                return false;

            p += 2;
            return true;
        }

        if (*p == '>')
        {
            ++p;
            // Only '>' opens a level; "/>" leaves depth as it was.
            ++depth;
            return true;
        }

        if (! isNameCharacter (*p))
            return false;

        while (isNameCharacter (*p))
            ++p;

        skipWhitespace (p);

        // An attribute without '=' and a quoted value is refused.
        if (*p != '=')
            return false;

        ++p;
        skipWhitespace (p);
        const auto quote = *p;

        if (quote != '"' && quote != '\'')
            return false;

        for (++p; *p != quote;)
        {
            // A raw '<' or the end of the text inside a value is refused, and references in values
            // meet the same rules as in text.
            if (*p == 0 || *p == '<')
                return false;

            if (*p != '&')
                ++p;
            else if (! skipReference (p))
                return false;
        }

        ++p;
    }
}
} // namespace

bool UntrustedXml::isSafeToParse (const juce::String& text)
{
    // The size limit is measured in UTF-8 bytes, the same unit parse and parseFile limit.
    if (text.getNumBytesAsUTF8() > (size_t) maxBytes)
        return false;

    int depth = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        if (*p == '&')
        {
            if (! skipReference (p))
                return false;
        }
        else if (*p != '<')
        {
            ++p;
        }
        else if (startsWith (p, "<?"))
        {
            // Covers the XML declaration as well; nothing between "<?" and "?>" is examined.
            p += 2;

            if (! skipPast (p, "?>"))
                return false;
        }
        else if (startsWith (p, "<!--"))
        {
            p += 4;

            if (! skipPast (p, "-->"))
                return false;
        }
        else if (startsWith (p, "<![CDATA["))
        {
            // CDATA content is not scanned: the parser reads it as text, so '<' and '&' inside it
            // cannot open elements or references.
            p += 9;

            if (! skipPast (p, "]]>"))
                return false;
        }
        else if (startsWith (p, "<!"))
        {
            return false; // a document type or another declaration
        }
        else if (startsWith (p, "</"))
        {
            // The end tag's name is not matched to its start tag; only the count matters, and more
            // end tags than start tags is refused.
            if (--depth < 0 || ! skipPast (p, ">"))
                return false;
        }
        else if (! skipStartTag (p, depth))
        {
            return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parse (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) maxBytes)
        return nullptr;

    // numBytes is at most maxBytes here, so the int cast keeps its value.
    const auto text = juce::String::createStringFromData (data, (int) numBytes);

    if (! isSafeToParse (text))
        return nullptr;

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parseFile (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! platform::readRegularFile (file, (size_t) maxBytes, data))
        return nullptr;

    return parse (data.getData(), data.getSize());
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parseStateBlock (const void* data, int sizeInBytes)
{
    // Four bytes of "VC2!" and four of length.
    constexpr int headerBytes = 8;

    // A block holding only the header, with no text, is refused.
    if (data == nullptr || sizeInBytes <= headerBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);

    if (std::memcmp (bytes, "VC2!", 4) != 0)
        return nullptr;

    // Read as unsigned and cast to int, so a length with the top bit set becomes negative and is
    // refused below.
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return nullptr;

    // The length is clamped to the bytes actually present: sizeInBytes 100 with a stated length of
    // 500 parses 92 bytes.
    return parse (bytes + headerBytes, (size_t) std::min (length, sizeInBytes - headerBytes));
}
} // namespace kestrovan
