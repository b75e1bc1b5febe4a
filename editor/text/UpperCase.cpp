#include "editor/text/UpperCase.h"

namespace kestrovan
{
namespace
{
bool isOdd (juce::juce_wchar c) { return (c & 1) != 0; }

// The capital of one character, or the character itself.
juce::juce_wchar upperCaseOf (juce::juce_wchar c)
{
    // ASCII, and the Latin-1 Supplement's à..þ without the division sign; ÿ's capital is in
    // Latin Extended-A.
    if ((c >= 'a' && c <= 'z') || (c >= 0xe0 && c <= 0xfe && c != 0xf7))
        return c - 0x20;

    if (c == 0xff)
        return 0x178;

    // Latin Extended-A: capital and small letter side by side, the capital first, except in
    // 0x139..0x148 and 0x179..0x17e where the small letter is the even one; ı, ĸ, ŉ and ſ apart.
    if (c >= 0x100 && c <= 0x17f)
    {
        if (c == 0x131)
            return 'I';

        if (c == 0x17f)
            return 'S';

        if (c == 0x138 || c == 0x149)
            return c;

        const bool smallIsEven = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e);
        return smallIsEven ? (isOdd (c) ? c : c - 1) : (isOdd (c) ? c - 1 : c);
    }

    // Cyrillic: а..я, then ѐ..џ, then pairs with the capital on the even place, except in
    // 0x4c1..0x4ce where the small letter is the even one; ӏ's capital is Ӏ.
    if (c >= 0x430 && c <= 0x44f)
        return c - 0x20;

    if (c >= 0x450 && c <= 0x45f)
        return c - 0x50;

    if (c == 0x4cf)
        return 0x4c0;

    if (c >= 0x4c1 && c <= 0x4ce)
        return isOdd (c) ? c : c - 1;

    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48a && c <= 0x4bf) || (c >= 0x4d0 && c <= 0x52f))
        return isOdd (c) ? c - 1 : c;

    return c;
}
} // namespace

juce::String upperCaseText (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        result += upperCaseOf (p.getAndAdvance());

    return result;
}
} // namespace kestrovan
