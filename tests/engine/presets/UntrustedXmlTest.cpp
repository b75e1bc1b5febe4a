// The guard in front of the XML parser: where it draws the line. What it lets through must be
// every well-formed text of ours and of a person editing one; what it refuses is judged before
// the parser sees it.
#include "engine/presets/UntrustedXml.h"

#include "PresetTestRig.h"

namespace kestrovan
{
namespace
{
// Builds depth levels of nested a elements; for example, depth 2 gives "<a><a></a></a>".
juce::String nestedTo (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}
} // namespace

TEST (UntrustedXml, LetsWellFormedTextThroughAndRefusesTheRest)
{
    // A real state with a non-default target and the compare side switched, so the "our state"
    // case carries both compare snapshots.
    KestrovanAudioProcessor processor (false);
    test::setParameter (processor, "target", -12.5f);
    processor.presetManager->toggleCompare();

    const juce::String references = "<KESTROVAN preset=\"&amp;&LT;&gt;&quot;&apos;&#233;&#x20AC;\">&amp;</KESTROVAN>";

    struct Case { const char* what; juce::String text; bool safe; };
    // The nesting limit is 32 levels. 33 is refused, also when the 33rd level is a self-closing b.
    // Markup inside comments, CDATA and processing instructions does not count as nesting. Text
    // longer than maxBytes is refused: the case is the limit plus seven bytes of tags.
    const Case cases[] = {
        { "our state", processor.presetManager->createState()->toString(), true },
        { "32 levels", nestedTo (32), true },
        { "33 levels", nestedTo (33), false },
        { "33 levels, the last one empty", nestedTo (32).replace ("</a>", "<b/></a>", false), false },
        { "comments, instructions and character data",
          "<?xml version=\"1.0\"?>\n<!-- <a><a> -->\n<KESTROVAN a='1' b = \"2\"><![CDATA[<a><a>]]><?x <a>?></KESTROVAN>", true },
        { "predefined entities and character references", references, true },
        { "an undefined entity", "<KESTROVAN preset=\"&name;\"/>", false },
        { "a bare ampersand", "<KESTROVAN preset=\"a & b\"/>", false },
        { "character zero", "<KESTROVAN preset=\"&#0;\"/>", false },
        { "a character beyond Unicode", "<KESTROVAN preset=\"&#x110000;\"/>", false },
        { "a document type", "<!DOCTYPE KESTROVAN><KESTROVAN/>", false },
        { "another declaration", "<KESTROVAN><!ELEMENT a ANY></KESTROVAN>", false },
        { "an unterminated comment", "<KESTROVAN><!-- </KESTROVAN>", false },
        { "a close before any open", "</a><KESTROVAN/>", false },
        { "an unquoted value", "<KESTROVAN preset=x><a></a></KESTROVAN>", false },
        { "a start tag in a value", "<KESTROVAN preset=\"<a>\"/>", false },
        { "a space before the name", "< KESTROVAN/>", false },
        { "larger than the limit", "<a>" + juce::String::repeatedString (" ", UntrustedXml::maxBytes) + "</a>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (UntrustedXml::isSafeToParse (c.text), c.safe) << c.what;

    // The references string is also parsed in full, to check that the predefined entities and the
    // decimal and hex character references decode to the expected characters.
    const auto parsed = UntrustedXml::parse (references.toRawUTF8(), references.getNumBytesAsUTF8());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("preset"), juce::String::fromUTF8 ("&<>\"'\xc3\xa9\xe2\x82\xac"));
}

TEST (UntrustedXml, PresetFilesAreReadAsTheFrameworkReadsText)
{
    // The config home gives writePresetFile a temporary preset folder.
    test::ScopedConfigHome config;
    const auto text = juce::String::fromUTF8 ("<KESTROVAN preset=\"Caf\xc3\xa9\"/>");

    struct Case { const char* what; juce::MemoryBlock bytes; };
    juce::MemoryBlock withMark ("\xef\xbb\xbf", 3);
    withMark.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    juce::MemoryOutputStream utf16;
    utf16.writeText (text, true, true, nullptr);
    const std::string latin = "<KESTROVAN preset=\"Caf\xe9\"/>";

    // The same name in four encodings must come back as the same string from parseFile.
    const Case cases[] = {
        { "UTF-8", { text.toRawUTF8(), text.getNumBytesAsUTF8() } },
        { "UTF-8 with a byte order mark", withMark },
        { "UTF-16 with a byte order mark", utf16.getMemoryBlock() },
        { "Windows-1252", { latin.data(), latin.size() } },
    };

    for (const auto& c : cases)
    {
        // Each case reuses one file. It is first written empty, which also creates the folder, and
        // its bytes are then replaced with the case's.
        const auto file = config.writePresetFile ("Cafe.kvpreset", {});
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        const auto xml = UntrustedXml::parseFile (file);
        ASSERT_NE (xml, nullptr) << c.what;
        EXPECT_EQ (xml->getStringAttribute ("preset"), juce::String::fromUTF8 ("Caf\xc3\xa9")) << c.what;
    }
}
} // namespace kestrovan
