// Damaged and hostile XML from outside, as user preset files and as host state blocks: the
// processor is made, the good presets beside a hostile one still list, and a refused state leaves
// the state as it was.
#include "engine/presets/PresetManager.h"

#include "PresetTestRig.h"

#include <functional>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace kestrovan
{
namespace
{
const juce::String goodPreset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<KESTROVAN version=\"1\" preset=\"%\">\r\n"
                                "  <PARAM id=\"target\" value=\"-7.0\"/>\r\n"
                                "  <PARAM id=\"attack\" value=\"12.0\"/>\r\n"
                                "</KESTROVAN>\r\n";

juce::String nested (int levels, const juce::String& inside = {})
{
    return "<KESTROVAN preset=\"Deep\">" + juce::String::repeatedString ("<a>", levels) + inside
           + juce::String::repeatedString ("</a>", levels) + "</KESTROVAN>";
}

// Each entity ten times the one before: a billion "lol" from a few hundred bytes.
juce::String expandingEntities()
{
    juce::String dtd = "<!DOCTYPE KESTROVAN [<!ENTITY l0 \"lol\">";

    for (int i = 1; i < 10; ++i)
        dtd << "<!ENTITY l" << i << " \"" << juce::String::repeatedString ("&l" + juce::String (i - 1) + ";", 10) << "\">";

    return dtd + "]><KESTROVAN preset=\"&l9;\"/>";
}

juce::MemoryBlock utf8 (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Random bytes after the start of a root element.
juce::MemoryBlock binary()
{
    auto bytes = utf8 ("<KESTROVAN preset=\"");
    juce::Random random (11);

    for (int i = 0; i < 4096; ++i)
    {
        const auto byte = (char) random.nextInt (256);
        bytes.append (&byte, 1);
    }

    return bytes;
}

struct Hostile
{
    const char* what;
    juce::MemoryBlock bytes;
};

// Every one of these is refused as a whole.
std::vector<Hostile> hostileInputs()
{
    return {
        { "nesting 50000 deep", utf8 (nested (50000)) },
        { "a self-referencing entity", utf8 ("<!DOCTYPE KESTROVAN [<!ENTITY a \"xx&a;\">]><KESTROVAN preset=\"&a;\"/>") },
        { "entities that expand a billion times", utf8 (expandingEntities()) },
        { "a harmless internal document type", utf8 ("<!DOCTYPE KESTROVAN [<!ENTITY n \"Named\">]><KESTROVAN preset=\"&n;\"/>") },
        { "an undefined entity that holds elements", utf8 (nested (1, "&" + juce::String::repeatedString ("<a>", 50000) + ";")) },
        { "larger than 1 MiB", utf8 (nested (1, juce::String::repeatedString ("<PARAM id=\"target\" value=\"-3.0\"/>", 32000))) },
        { "binary", binary() },
        { "empty", {} },
        { "truncated", utf8 (goodPreset.substring (0, goodPreset.indexOf ("value=") + 9)) },
    };
}

// The framework's state block around a text: "VC2!", the length, the text and a zero byte.
juce::MemoryBlock stateBlock (const juce::MemoryBlock& text)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) text.getSize());
    out.write (text.getData(), text.getSize());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::StringArray userPresetNames (KestrovanAudioProcessor& processor)
{
    const auto list = processor.presetManager->getPresets();
    juce::StringArray names;

    for (size_t i = (size_t) processor.presetManager->getBuiltInCount(); i < list.size(); ++i)
        names.add (list[i].name);

    return names;
}

// A hostile preset file between two good ones, written by `make`.
void expectSkippedBesideGoodPresets (const char* what, const std::function<void (const juce::File&)>& make)
{
    SCOPED_TRACE (what);
    test::ScopedConfigHome config;
    config.writePresetFile ("A good.kvpreset", goodPreset.replace ("%", "A good"));
    config.writePresetFile ("Z good.kvpreset", goodPreset.replace ("%", "Z good"));
    make (config.presetFile ("M hostile.kvpreset"));

    // Made as the host, the standalone application and every export make it: scanning the folder.
    KestrovanAudioProcessor processor (true);
    EXPECT_EQ (userPresetNames (processor), (juce::StringArray { "A good", "Z good" }));

    processor.presetManager->scanUserPresets();
    EXPECT_EQ (userPresetNames (processor), (juce::StringArray { "A good", "Z good" }));
    ASSERT_TRUE (processor.presetManager->loadPreset (processor.getNumPrograms() - 1));
    test::expectValue (test::getParameter (processor, ParamIds::target), -7.0f);
}
} // namespace

TEST (HostileInput, PresetFilesAreSkippedAndTheGoodOnesStillList)
{
    for (const auto& hostile : hostileInputs())
        expectSkippedBesideGoodPresets (hostile.what, [&] (const juce::File& file)
                                        { ASSERT_TRUE (file.replaceWithData (hostile.bytes.getData(), hostile.bytes.getSize())); });

    // Another file named as the document type is never read either.
    expectSkippedBesideGoodPresets ("an external document type", [] (const juce::File& file)
                                    {
                                        const auto other = file.getSiblingFile ("other.dtd");
                                        other.replaceWithText ("<!ENTITY s \"do-not-show\">");
                                        file.replaceWithText ("<!DOCTYPE KESTROVAN SYSTEM \"" + other.getFullPathName()
                                                              + "\"><KESTROVAN preset=\"x&s;\"/>");
                                    });

#if ! JUCE_WINDOWS
    // Entries that are not regular files: reading them would never end or never begin.
    expectSkippedBesideGoodPresets ("a link to an endless device", [] (const juce::File& file)
                                    { ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, true)); });
    expectSkippedBesideGoodPresets ("a named pipe without a writer", [] (const juce::File& file)
                                    { ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0); });
#endif
}

TEST (HostileInput, StateBlocksAreRefusedAndTheStateKept)
{
    test::ScopedConfigHome config;

    for (const bool standalone : { false, true })
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                                 : juce::AudioProcessor::wrapperType_Undefined);
        KestrovanAudioProcessor processor (true);
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        ASSERT_TRUE (processor.presetManager->loadPreset (5));
        test::setParameter (processor, ParamIds::target, -10.0f);
        processor.presetManager->toggleCompare();
        const auto before = processor.presetManager->createState();

        for (const auto& hostile : hostileInputs())
        {
            SCOPED_TRACE (juce::String (hostile.what) + (standalone ? " (standalone)" : ""));
            const auto block = stateBlock (hostile.bytes);
            processor.setStateInformation (block.getData(), (int) block.getSize());
            EXPECT_TRUE (processor.presetManager->createState()->isEquivalentTo (before.get(), false));
        }

        // Still whole: a good state restores.
        const auto good = stateBlock (utf8 (goodPreset.replace ("%", "Good")));
        processor.setStateInformation (good.getData(), (int) good.getSize());
        EXPECT_EQ (processor.presetManager->getCurrentName(), "Good");
        test::expectValue (test::getParameter (processor, ParamIds::target), -7.0f);
    }
}

// What hand-made cases miss: good texts damaged at random (bytes overwritten, cut short, runs of
// start tags let in) must never harm the reader, as a preset file or as a state block.
TEST (HostileInput, RandomlyDamagedTextsNeverHarmTheReaders)
{
    test::ScopedConfigHome config;
    KestrovanAudioProcessor processor (false);
    test::setParameter (processor, ParamIds::target, -10.0f);

    juce::MemoryBlock goodState;
    processor.getStateInformation (goodState);
    const auto stateText = juce::String::fromUTF8 (static_cast<const char*> (goodState.getData()) + 8,
                                                   (int) goodState.getSize() - 9);
    config.presetFolder().createDirectory();
    const auto file = config.presetFile ("Damaged.kvpreset");
    juce::Random random (2024);

    for (int round = 0; round < 300; ++round)
    {
        auto bytes = (round % 2 == 0 ? stateText : goodPreset).toStdString();
        const auto at = [&] { return (size_t) random.nextInt ((int) bytes.size()); };

        switch (round % 3)
        {
            case 0:
                for (int i = random.nextInt (20); i >= 0; --i)
                    bytes[at()] = (char) random.nextInt (256);
                break;
            case 1:
                bytes.resize (at());
                break;
            default:
                bytes.insert (at(), juce::String::repeatedString ("<a x='&amp;'>", 1 + random.nextInt (40000)).toStdString());
                break;
        }

        SCOPED_TRACE (round);
        const auto block = stateBlock ({ bytes.data(), bytes.size() });
        processor.setStateInformation (block.getData(), (int) block.getSize());

        file.replaceWithData (bytes.data(), bytes.size());
        Preset preset;
        PresetManager::readPresetFile (file, preset);
    }

    processor.setStateInformation (goodState.getData(), (int) goodState.getSize());
    test::expectValue (test::getParameter (processor, ParamIds::target), -10.0f);
}
} // namespace kestrovan
