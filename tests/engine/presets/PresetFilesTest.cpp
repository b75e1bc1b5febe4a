// User preset files in a temporary preset folder: saving, scanning, the file format, and files
// that are broken or hostile.
#include "engine/presets/PresetManager.h"

#include "PresetTestRig.h"

namespace kestrovan
{
namespace
{
using PresetFilesTest = test::PresetTest;

// Collects the names of the user presets, which the list holds after the built-in ones, starting
// at getBuiltInCount(); with the 107 built-ins and two user files the loop reads indices 107 and
// 108.
juce::StringArray userNames (PresetManager& manager)
{
    juce::StringArray names;
    const auto list = manager.getPresets();
    for (size_t i = (size_t) manager.getBuiltInCount(); i < list.size(); ++i)
        names.add (list[i].name);
    return names;
}

// Saving trims the spaces and tab around the name, writes "My Lead.kvpreset", appends it after the
// 107 built-ins, selects it and clears the modified flag that the edit above set.
TEST_F (PresetFilesTest, SavedPresetIsListedSelectedAndClean)
{
    set (ParamIds::target, -12.5f);
    ASSERT_TRUE (presets().isDirty());

    juce::String error;
    ASSERT_TRUE (presets().saveUserPreset ("  My Lead \t", &error)) << error;

    const auto file = config.presetFile ("My Lead.kvpreset");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (userNames (presets()), juce::StringArray { "My Lead" });
    // Index 107 is the first slot after the 107 built-in presets, as this is the only user preset.
    EXPECT_EQ (presets().getCurrentIndex(), 107);
    EXPECT_EQ (presets().getCurrentName(), "My Lead");
    EXPECT_FALSE (presets().isDirty());

    const auto entry = presets().getPresets()[107];
    EXPECT_FALSE (entry.isFactory);
    EXPECT_EQ (entry.category, "User");
    EXPECT_EQ (entry.file, file);
    // The file stores 25 values, one for each entry of ParamIds::all, as the format test checks.
    EXPECT_EQ (entry.values.size(), 25u); // the file holds all; loading uses the preset parameters

    // Loading Init first resets target, so reading -12.5 afterwards shows the value came back from
    // the user preset at 107.
    ASSERT_TRUE (presets().loadInitPreset());
    ASSERT_TRUE (presets().loadPreset (107));
    EXPECT_EQ (get (ParamIds::target), -12.5f);
}

TEST_F (PresetFilesTest, FileHasTheHeaderCrlfAndOnlyVersionPresetAndParams)
{
    // The toggle leaves the manager on side B; the checks below show the saved file still holds
    // only the two root attributes and the PARAM children.
    presets().toggleCompare();
    ASSERT_TRUE (presets().saveUserPreset ("Format"));

    const auto file = config.presetFile ("Format.kvpreset");
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    // Removing every CRLF pair and then finding no lone LF or CR shows that each line ending in
    // the file is CRLF.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\r'), -1);

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "KESTROVAN");
    ASSERT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getAttributeName (0), "version");
    EXPECT_EQ (xml->getAttributeValue (0), "1");
    EXPECT_EQ (xml->getAttributeName (1), "preset");
    EXPECT_EQ (xml->getAttributeValue (1), "Format");

    // One PARAM child for each entry of ParamIds::all, in that order.
    ASSERT_EQ (xml->getNumChildElements(), 25);
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), "PARAM");
        EXPECT_EQ (xml->getChildElement (i)->getStringAttribute ("id"), ParamIds::all[(size_t) i]);
    }
}

// outputGain, bypass and guard in the file are ignored while musicSens is applied; the file also
// has no version attribute and still loads.
TEST_F (PresetFilesTest, ExcludedParametersInAFileAreNeverApplied)
{
    set (ParamIds::outputGain, -3.0f);
    config.writePresetFile ("Loud.kvpreset", R"(<KESTROVAN preset="Loud">
        <PARAM id="outputGain" value="9.0"/><PARAM id="bypass" value="1.0"/><PARAM id="guard" value="1.0"/>
        <PARAM id="musicSens" value="12.0"/></KESTROVAN>)");
    // Loud becomes index 107, the only user preset.
    presets().scanUserPresets();
    ASSERT_TRUE (presets().loadPreset (107));

    EXPECT_EQ (get (ParamIds::outputGain), -3.0f);
    EXPECT_EQ (get (ParamIds::bypass), 0.0f);
    EXPECT_EQ (get (ParamIds::guard), 0.0f);
    EXPECT_EQ (get (ParamIds::musicSens), 12.0f);
}

TEST_F (PresetFilesTest, NamesAreTrimmedCutAndMadeLegal)
{
    struct Case
    {
        juce::String name, presetName, fileName;
    };

    const juce::String seventy = juce::String::repeatedString ("abcdefghij", 7);
    // Each case gives the name typed, the display name expected and the file name expected. ':'
    // and '/' are removed from the file name only, so "A: b/c" is stored as "A bc.kvpreset" and
    // "../../../escape" becomes "......escape.kvpreset"; the 70-character name is cut to 64 in
    // both.
    for (const auto& c : { Case { "A: b/c", "A: b/c", "A bc.kvpreset" },
                           Case { seventy, seventy.substring (0, 64), seventy.substring (0, 64) + ".kvpreset" },
                           Case { "~home", "~home", "~home.kvpreset" },
                           Case { "../../../escape", "../../../escape", "......escape.kvpreset" },
                           Case { "..", "..", "...kvpreset" } })
    {
        SCOPED_TRACE (c.name);
        juce::String error;
        ASSERT_TRUE (presets().saveUserPreset (c.name, &error)) << error;
        EXPECT_EQ (presets().getCurrentName(), c.presetName);

        const auto file = config.presetFile (c.fileName);
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        // The list entry of the selected preset points at exactly that file.
        EXPECT_EQ (presets().getPresets()[(size_t) presets().getCurrentIndex()].file.getFullPathName(),
                   file.getFullPathName());
    }

    // Nothing escaped the preset folder.
    EXPECT_EQ (config.root().findChildFiles (juce::File::findFiles, true, "*.kvpreset").size(), 5);
    // Where a "~" name would land if it were read as a path: the working folder.
    const auto workingFolder = juce::File::getCurrentWorkingDirectory().getFullPathName();
    EXPECT_FALSE (juce::File (workingFolder + "/~home.kvpreset").exists());
}

// Names that are empty, only spaces, or only characters that file names drop are refused with a
// message. Nothing is created, not even the preset folder, the list keeps its 107 built-ins and
// the edit still marks Init modified.
TEST_F (PresetFilesTest, UnusableNamesAreRefusedAndChangeNothing)
{
    set (ParamIds::target, -4.0f);

    for (const auto& name : { juce::String(), juce::String ("   "), juce::String ("?/:*"), juce::String (" : ? ") })
    {
        juce::String error;
        EXPECT_FALSE (presets().saveUserPreset (name, &error)) << name;
        EXPECT_TRUE (error.isNotEmpty());
    }

    EXPECT_FALSE (config.presetFolder().exists());
    EXPECT_EQ (presets().getNumPresets(), 107);
    EXPECT_EQ (presets().getCurrentIndex(), 0);
    EXPECT_TRUE (presets().isDirty());
}

TEST_F (PresetFilesTest, AnExistingFileIsReplacedOnlyWhenAsked)
{
    set (ParamIds::target, -1.0f);
    ASSERT_TRUE (presets().saveUserPreset ("Take?"));

    // "Take:" drops to the same file name as "Take?".
    set (ParamIds::target, -2.0f);
    // The check goes by file name: "Take:" and "Take?" both lose their last character and map to
    // "Take.kvpreset".
    EXPECT_TRUE (PresetManager::userPresetExists ("Take:"));
    EXPECT_FALSE (PresetManager::userPresetExists ("Take 2"));

    juce::String error;
    // Without the overwrite argument the save is refused with an "already exists" message and the
    // preset stays modified.
    EXPECT_FALSE (presets().saveUserPreset ("Take:", &error));
    EXPECT_TRUE (error.contains ("already exists")) << error;
    EXPECT_TRUE (presets().isDirty());

    // The third argument allows replacing; the single file now carries the display name "Take:"
    // and the value -2.0.
    ASSERT_TRUE (presets().saveUserPreset ("Take:", &error, true)) << error;
    EXPECT_EQ (userNames (presets()), juce::StringArray { "Take:" });
    ASSERT_TRUE (presets().loadInitPreset());
    ASSERT_TRUE (presets().loadPreset (107));
    EXPECT_EQ (get (ParamIds::target), -2.0f);
}

// With HOME empty and XDG_CONFIG_HOME relative, getUserPresetFolder gives an empty File, so saving
// fails with a message and a scan adds nothing. HOME is put back before the checks run.
TEST_F (PresetFilesTest, WithoutAnApplicationDataFolderNothingIsWritten)
{
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    setenv ("XDG_CONFIG_HOME", "relative/folder", 1);
    setenv ("HOME", "", 1);

    juce::String error;
    const bool saved = presets().saveUserPreset ("Nowhere", &error);
    const auto folder = PresetManager::getUserPresetFolder();
    presets().scanUserPresets();
    setenv ("HOME", previousHome.toRawUTF8(), 1);

    EXPECT_FALSE (saved);
    EXPECT_TRUE (error.isNotEmpty());
    EXPECT_EQ (folder, juce::File());
    EXPECT_EQ (presets().getNumPresets(), 107);
    // The preset folder's top-level name is looked for at the file system root and in the working
    // folder, where an empty or relative base could have placed it.
    EXPECT_FALSE (juce::File ("/HALDENMOORAUDIO").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("HALDENMOORAUDIO").exists());
}

// Skipped: text that is not XML, a foreign root, an empty file, another extension, a folder named
// like a preset, a file in a subfolder and an oversized file, leaving 107 + 5 = 112 entries.
TEST_F (PresetFilesTest, ScanSortsWithoutRegardToCaseAndSkipsWhatIsNotAPreset)
{
    const juce::String good = R"(<KESTROVAN preset="%"><PARAM id="target" value="-3.0"/></KESTROVAN>)";
    config.writePresetFile ("cherry.kvpreset", good.replace ("%", "cherry"));
    config.writePresetFile ("Banana.kvpreset", good.replace ("%", "Banana"));
    config.writePresetFile ("apple.kvpreset", good.replace ("%", "apple"));
    config.writePresetFile ("Unnamed.kvpreset", R"(<KESTROVAN version="1"/>)");
    config.writePresetFile ("Empty name.kvpreset", R"(<KESTROVAN preset=""/>)");
    config.writePresetFile ("Not xml.kvpreset", "this is not a preset");
    config.writePresetFile ("Foreign.kvpreset", R"(<OTHER preset="Foreign"/>)");
    config.writePresetFile ("Empty.kvpreset", "");
    config.writePresetFile ("Other extension.xml", good.replace ("%", "xml"));
    config.presetFile ("Folder.kvpreset").createDirectory();
    config.presetFile ("Sub").getChildFile ("Deep.kvpreset").create();

    // Far larger than any preset: not even parsed.
    juce::String huge = R"(<KESTROVAN preset="Huge">)";
    // Each PARAM string is 33 bytes, so 40000 of them come to about 1.3 million bytes.
    huge << juce::String::repeatedString ("<PARAM id=\"target\" value=\"-3.0\"/>", 40000) << "</KESTROVAN>";
    config.writePresetFile ("Huge.kvpreset", huge);

    presets().scanUserPresets();
    // The order follows the file names without regard to case, which is why the preset with an
    // empty name sits between "cherry" and "Unnamed".
    EXPECT_EQ (userNames (presets()), (juce::StringArray { "apple", "Banana", "cherry", "", "Unnamed" }));
    EXPECT_EQ (presets().getNumPresets(), 112);
}

// Only PARAM elements with an id and a finite number are kept: NaN, inf, "12abc", a missing value,
// a missing id, 1e300 (which no float holds) and a NOTPARAM tag are dropped, leaving target and
// idleGain in file order.
TEST_F (PresetFilesTest, BadParamEntriesAreDroppedAndTheRestKept)
{
    config.writePresetFile ("Odd.kvpreset", R"(<KESTROVAN preset="../../Odd/Name">
        <PARAM id="target" value="-8.0"/>
        <PARAM id="attack" value="NaN"/>
        <PARAM id="release" value="inf"/>
        <PARAM id="dynamics" value="12abc"/>
        <PARAM id="holdTime"/>
        <PARAM value="-1.0"/>
        <PARAM id="rangeMax" value="1e300"/>
        <NOTPARAM id="rangeMin" value="-1.0"/>
        <PARAM id="idleGain" value="2.25"/>
      </KESTROVAN>)");

    Preset preset;
    ASSERT_TRUE (PresetManager::readPresetFile (config.presetFile ("Odd.kvpreset"), preset));
    EXPECT_EQ (preset.name, "../../Odd/Name"); // only a display name; saving makes it legal
    ASSERT_EQ (preset.values.size(), 2u);
    EXPECT_EQ (preset.values[0].id, "target");
    EXPECT_EQ (preset.values[0].value, -8.0f);
    EXPECT_EQ (preset.values[1].id, "idleGain");
    EXPECT_EQ (preset.values[1].value, 2.25f);
}

// A rescan keeps the selection on the same file: Alpha sorts before Middle and pushes it from 107
// to 108. Once the file is gone the index becomes -1 while the name stays.
TEST_F (PresetFilesTest, RescanFollowsTheCurrentUserPresetByItsFile)
{
    ASSERT_TRUE (presets().saveUserPreset ("Middle"));
    ASSERT_EQ (presets().getCurrentIndex(), 107);

    config.writePresetFile ("Alpha.kvpreset", R"(<KESTROVAN preset="Alpha"/>)");
    presets().scanUserPresets();
    EXPECT_EQ (presets().getCurrentIndex(), 108);
    EXPECT_EQ (*presets().getPresetName (108), "Middle");

    config.presetFile ("Middle.kvpreset").deleteFile();
    presets().scanUserPresets();
    EXPECT_EQ (presets().getCurrentIndex(), -1);
    EXPECT_EQ (presets().getCurrentName(), "Middle");
}

// "Natural Vocal" is also the name of factory preset 1; the state records index 107 and restoring
// it lands on the user preset, not on preset 1.
TEST_F (PresetFilesTest, UserPresetWithAFactoryNameIsFoundByItsIndex)
{
    set (ParamIds::target, -2.0f);
    ASSERT_TRUE (presets().saveUserPreset ("Natural Vocal"));
    const auto state = presets().createState();
    EXPECT_EQ (state->getIntAttribute ("index"), 107);

    ASSERT_TRUE (presets().loadPreset (1));
    ASSERT_TRUE (presets().restoreState (*state));
    EXPECT_EQ (presets().getCurrentIndex(), 107);
    EXPECT_EQ (*presets().getPresetName (1), "Natural Vocal");
}
} // namespace
} // namespace kestrovan
