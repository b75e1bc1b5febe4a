// The state XML the host saves, its restore, and the host's program list.
#include "engine/presets/PresetManager.h"
#include "engine/presets/StateConstants.h"

#include "PresetTestRig.h"

#include "support/MessageLoop.h"

namespace kestrovan
{
namespace
{
using test::expectValue;

// Parses text for a test and records a failure that shows the text when it does not parse. The
// null result is still returned, so only well-formed text may be passed where the result is
// dereferenced.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto xml = juce::parseXML (text);
    EXPECT_NE (xml, nullptr) << text;
    return xml;
}

// Collects attribute names in document order, so comparing against a StringArray checks both which
// attributes exist and their order.
juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}

// Gathers the PARAM entries of every COMPARE element whose side equals side, in element order.
// Several elements with the same side add up. A COMPARE without a side attribute reads as 0,
// because getIntAttribute defaults to 0.
std::vector<ParameterValue> snapshotOf (const juce::XmlElement& state, int side)
{
    std::vector<ParameterValue> values;
    for (auto* compare : state.getChildWithTagNameIterator ("COMPARE"))
        if (compare->getIntAttribute ("side") == side)
            for (auto* param : compare->getChildWithTagNameIterator ("PARAM"))
                values.push_back ({ param->getStringAttribute ("id"), (float) param->getDoubleAttribute ("value") });
    return values;
}

using StateTest = test::PresetTest;

TEST_F (StateTest, FreshStateHasTheRootEveryParamAndBothCompareElements)
{
    // A fresh processor's state has the root attributes in a fixed order, then one PARAM per id in
    // ParamIds::all order at its default, then two empty COMPARE elements.
    const auto state = presets().createState();

    EXPECT_EQ (state->getTagName(), "KESTROVAN");
    EXPECT_EQ (attributeNames (*state), (juce::StringArray { "version", "preset", "index", "dirty", "compareSide" }));
    EXPECT_EQ (state->getStringAttribute ("version"), "1");
    EXPECT_EQ (state->getStringAttribute ("preset"), "Init");
    EXPECT_EQ (state->getStringAttribute ("index"), "0");
    EXPECT_EQ (state->getStringAttribute ("dirty"), "0");
    EXPECT_EQ (state->getStringAttribute ("compareSide"), "0");

    // The 27 children are the 25 parameters followed by the two COMPARE elements, so the compare
    // elements are read at 25 and 26.
    ASSERT_EQ (state->getNumChildElements(), 27);
    for (int i = 0; i < 25; ++i)
    {
        const auto* param = state->getChildElement (i);
        const auto* id = ParamIds::all[(size_t) i];
        EXPECT_EQ (param->getTagName(), "PARAM");
        EXPECT_EQ (attributeNames (*param), (juce::StringArray { "id", "value" }));
        EXPECT_EQ (param->getStringAttribute ("id"), id);
        expectValue ((float) param->getDoubleAttribute ("value"), defaultOf (id));
    }

    for (int side = 0; side < 2; ++side)
    {
        const auto* compare = state->getChildElement (25 + side);
        EXPECT_EQ (compare->getTagName(), "COMPARE");
        EXPECT_EQ (compare->getStringAttribute ("side"), juce::String (side));
        EXPECT_EQ (compare->getNumChildElements(), 0);
    }

    // Whole numbers keep one decimal, the framework's double form.
    EXPECT_EQ (state->getChildByAttribute ("id", "target")->getStringAttribute ("value"), "-21.0");
    EXPECT_EQ (state->getChildByAttribute ("id", "speedMode")->getStringAttribute ("value"), "3.0");
    EXPECT_EQ (state->getChildByAttribute ("id", "bypass")->getStringAttribute ("value"), "0.0");
}

TEST_F (StateTest, StateBlockRoundTripRestoresEverything)
{
    // Builds a state with nothing at its defaults: preset 42 and side B active. Every parameter is
    // set to 0.37 of its range and copied to the other side. The target is then edited once more
    // after the copy, which is what the modified check below relies on.
    ASSERT_TRUE (presets().loadPreset (42));
    presets().toggleCompare();
    for (const auto* id : ParamIds::all)
        processor->parameters.getParameter (id)->setValueNotifyingHost (0.37f);
    presets().copyToOtherSide();
    set (ParamIds::target, -5.0f);

    juce::MemoryBlock block;
    processor->getStateInformation (block);
    const auto saved = presets().createState();

    // A second processor reloads the block as a host would. It must reproduce the parameters,
    // index, name, modified flag and compare side.
    KestrovanAudioProcessor restored (true);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    auto& manager = *restored.presetManager;

    for (const auto* id : ParamIds::all)
    {
        SCOPED_TRACE (id);
        expectValue (test::getParameter (restored, id), get (id));
    }

    EXPECT_EQ (manager.getCurrentIndex(), 42);
    EXPECT_EQ (manager.getCurrentName(), presets().getCurrentName());
    EXPECT_TRUE (manager.isDirty());
    EXPECT_EQ (manager.getCompareSide(), 1);

    // The restored manager saves again and both snapshots are compared entry by entry, so a side
    // that the restore lost, swapped or reordered shows up here.
    const auto again = manager.createState();
    for (int side = 0; side < 2; ++side)
    {
        const auto expected = snapshotOf (*saved, side);
        const auto actual = snapshotOf (*again, side);
        // Each side holds 20 entries, fewer than the 25 parameters in the root.
        ASSERT_EQ (expected.size(), 20u);
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (actual[i].id, expected[i].id);
            expectValue (actual[i].value, expected[i].value);
        }
    }

    // The two sides differ: A holds the 0.37 settings, B the loaded preset.
    EXPECT_NE (snapshotOf (*saved, 0)[0].value, snapshotOf (*saved, 1)[0].value);
}

// Each case restores a state on top of the same non-default settings.
struct RestoreCase
{
    const char* what;
    const char* xml;
    int index;
    juce::String name;
    bool dirty;
    int side;
};

// Lets gtest print a case by its description instead of its raw bytes.
void PrintTo (const RestoreCase& c, std::ostream* out)
{
    *out << c.what;
}

class StateRestoreTest : public StateTest, public ::testing::WithParamInterface<RestoreCase>
{
};

TEST_P (StateRestoreTest, RestoresNameIndexFlagAndSide)
{
    const auto& c = GetParam();
    // Index 5 and the name "Before" are what each case overwrites. No case expects them back, so
    // any field the restore skips shows up.
    presets().setCurrentPreset (5, "Before");
    ASSERT_TRUE (presets().restoreState (*parse (c.xml)));

    EXPECT_EQ (presets().getCurrentIndex(), c.index);
    EXPECT_EQ (presets().getCurrentName(), c.name);
    EXPECT_EQ (presets().isDirty(), c.dirty);
    EXPECT_EQ (presets().getCompareSide(), c.side);
}

// The index is kept only when it names the same preset. "Tight Lead" sits at 3, so index 4 with
// that name gives -1 and keeps the name; 500 is past the list. compareSide is clamped: 5 gives 1
// and -3 gives 0. Any nonzero dirty counts as modified. A bare root gives "Init" with -1. A
// 70-character name keeps its first 64. Test names replace spaces with underscores.
INSTANTIATE_TEST_SUITE_P (
    Cases, StateRestoreTest,
    ::testing::Values (
        RestoreCase { "matching index", R"(<KESTROVAN preset="Tight Lead" index="3" dirty="0" compareSide="1"/>)", 3, "Tight Lead", false, 1 },
        RestoreCase { "stale index", R"(<KESTROVAN preset="Tight Lead" index="4" dirty="0"/>)", -1, "Tight Lead", false, 0 },
        RestoreCase { "index past the list", R"(<KESTROVAN preset="Mine" index="500"/>)", -1, "Mine", false, 0 },
        RestoreCase { "side above one", R"(<KESTROVAN preset="Init" index="0" compareSide="5"/>)", 0, "Init", false, 1 },
        RestoreCase { "negative side", R"(<KESTROVAN preset="Init" index="0" compareSide="-3"/>)", 0, "Init", false, 0 },
        RestoreCase { "dirty of two", R"(<KESTROVAN preset="Init" index="0" dirty="2"/>)", 0, "Init", true, 0 },
        RestoreCase { "nothing but the root", R"(<KESTROVAN/>)", -1, "Init", false, 0 },
        RestoreCase { "name cut to 64", R"(<KESTROVAN preset="0123456789012345678901234567890123456789012345678901234567890123456789"/>)",
                      -1, "0123456789012345678901234567890123456789012345678901234567890123", false, 0 }),
    [] (const auto& info) { return juce::String (info.param.what).replaceCharacter (' ', '_').toStdString(); });

TEST_F (StateTest, MissingOrBadParamsGoToDefaultsAndBypassFollowsItsEntry)
{
    // Every parameter starts at 0.8 of its range, so a value that comes back at its default was
    // reset by the restore rather than left alone.
    for (const auto* id : ParamIds::all)
        processor->parameters.getParameter (id)->setValueNotifyingHost (0.8f);

    // The entries are a good value, "nan", a word, a missing value, a missing id, padded text with
    // a plus sign, an unknown id and two bypass entries. Parameters with no entry at all, such as
    // outputGain, must also go to their defaults.
    ASSERT_TRUE (presets().restoreState (*parse (R"(<KESTROVAN preset="Init" index="0">
        <PARAM id="target" value="-9.5"/>
        <PARAM id="attack" value="nan"/>
        <PARAM id="release" value="fast"/>
        <PARAM id="dynamics"/>
        <PARAM value="1.0"/>
        <PARAM id="riderGain" value="  +2.5 "/>
        <PARAM id="unknown" value="3.0"/>
        <PARAM id="guard" value="1.0"/>
        <PARAM id="bypass" value="1.0"/>
        <PARAM id="bypass" value="0.2"/>
      </KESTROVAN>)")));

    EXPECT_EQ (get (ParamIds::target), -9.5f);
    // The padded "  +2.5 " is read as 2.5.
    EXPECT_EQ (get (ParamIds::riderGain), 2.5f);
    EXPECT_EQ (get (ParamIds::guard), 1.0f);
    // The last bypass value, 0.2, reads as off.
    EXPECT_EQ (get (ParamIds::bypass), 0.0f); // the last entry counts
    for (const auto* id : { ParamIds::attack, ParamIds::release, ParamIds::dynamics, ParamIds::outputGain,
                            ParamIds::autoMode, ParamIds::vocalSens })
        EXPECT_EQ (get (id), defaultOf (id)) << id;
}

TEST_F (StateTest, CompareElementsFillTheirSidesAndAddUp)
{
    // The three COMPARE elements are side 1, side 7 (which counts as B) and one with no side
    // (which counts as A). Entries for the same side are added together.
    ASSERT_TRUE (presets().restoreState (*parse (R"(<KESTROVAN compareSide="0">
        <COMPARE side="1"><PARAM id="target" value="-3.0"/></COMPARE>
        <COMPARE side="7"><PARAM id="attack" value="77.0"/></COMPARE>
        <COMPARE><PARAM id="target" value="-30.0"/></COMPARE>
      </KESTROVAN>)")));

    const auto state = presets().createState();
    const auto a = snapshotOf (*state, 0);
    const auto b = snapshotOf (*state, 1);
    // A gets only the sideless entry of -30. B gets target and then attack, in the order of its
    // elements.
    ASSERT_EQ (a.size(), 1u);
    EXPECT_EQ (a[0].value, -30.0f);
    ASSERT_EQ (b.size(), 2u);
    EXPECT_EQ (b[1].id, "attack");

    presets().toggleCompare(); // applies B: the target and the attack, the rest to defaults
    EXPECT_EQ (get (ParamIds::target), -3.0f);
    expectValue (get (ParamIds::attack), 77.0f);
}

TEST_F (StateTest, ForeignOrCorruptStateLeavesEverythingAsItWas)
{
    // A non-default target and bypass on give a state that any partly applied restore would
    // change.
    set (ParamIds::target, -11.0f);
    set (ParamIds::bypass, 1.0f);
    const auto before = presets().createState();

    // A root other than KESTROVAN is refused even when it is well-formed XML.
    EXPECT_FALSE (presets().restoreState (*parse (R"(<OTHER preset="x"><PARAM id="target" value="-1.0"/></OTHER>)")));

    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (*parse (R"(<OTHER><PARAM id="target" value="-1.0"/></OTHER>)"), foreign);
    // garbage ends inside an unfinished attribute, so it cannot parse. shortBlock is four bytes
    // with nothing after them.
    const char garbage[] = "VC2!\x10\x00\x00\x00<KESTROVAN preset=";
    const char shortBlock[] = "VC2!";

    processor->setStateInformation (foreign.getData(), (int) foreign.getSize());
    processor->setStateInformation (garbage, (int) sizeof (garbage) - 1);
    processor->setStateInformation (shortBlock, 4);
    // A null pointer with a nonzero size must also be ignored.
    processor->setStateInformation (nullptr, 100);

    // The equivalence check covers attributes and children. Bypass is checked again through the
    // parameter itself.
    EXPECT_TRUE (presets().createState()->isEquivalentTo (before.get(), false));
    EXPECT_EQ (get (ParamIds::bypass), 1.0f);
}

// A restored state is where the user starts from: the preset is shown modified exactly as saved,
// and nothing is left to undo, neither the restore nor the edits made before it, also once the
// host has been told every value again and the tree's timer has recorded what it records.
TEST_F (StateTest, ARestoredStateIsCleanOrModifiedAsSavedAndLeavesNothingToUndo)
{
    // Runs once with the saved state marked clean and once marked modified, so the flag must come
    // back as saved either way.
    for (const bool savedModified : { false, true })
    {
        SCOPED_TRACE (savedModified ? "saved modified" : "saved clean");
        ASSERT_TRUE (presets().loadPreset (2));
        set (ParamIds::target, -30.0f);
        set (ParamIds::outputGain, 3.0f);
        const auto name = presets().getCurrentName();
        const float savedAttack = get (ParamIds::attack);
        auto saved = presets().createState();
        // The dirty attribute is overridden on the saved XML, so the flag under test is the one
        // set here and not whatever the edits above produced.
        saved->setAttribute ("dirty", savedModified ? 1 : 0);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*saved, block);

        // Between the save and the restore come a different preset and an undoable edit. The edit
        // is flushed so the undo manager really holds it before the restore.
        ASSERT_TRUE (presets().loadInitPreset());
        processor->undoManager.beginNewTransaction ("Edit");
        set (ParamIds::attack, 100.0f);
        flush();
        ASSERT_TRUE (processor->undoManager.canUndo());

        processor->setStateInformation (block.getData(), (int) block.getSize());
        // Preparing and processing a few blocks makes the processor report its values to the host
        // again after the restore. This must neither mark the preset modified nor add undo steps.
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int i = 0; i < 4; ++i)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
        }

        test::pumpMessages (700); // the tree records changes on a timer of up to 500 ms

        EXPECT_EQ (presets().getCurrentName(), name);
        EXPECT_EQ (presets().getCurrentIndex(), 2);
        EXPECT_EQ (presets().isDirty(), savedModified);
        EXPECT_FALSE (processor->undoManager.canUndo());
        EXPECT_FALSE (processor->undoManager.canRedo());
        EXPECT_EQ (get (ParamIds::target), -30.0f);
        EXPECT_EQ (get (ParamIds::outputGain), 3.0f);
        expectValue (get (ParamIds::attack), savedAttack);
    }
}

TEST_F (StateTest, ProgramsAreThePresetList)
{
    // Adds one user file whose only PARAM sets target to -2.
    config.writePresetFile ("Mine.kvpreset", R"(<KESTROVAN preset="Mine"><PARAM id="target" value="-2.0"/></KESTROVAN>)");
    presets().scanUserPresets();

    // There are 108 programs. Index 1 is a factory preset and the user preset comes last at 107,
    // so indexes 0 to 107 are valid; -1 and 108 lie outside and read as "Init".
    EXPECT_EQ (processor->getNumPrograms(), 108);
    EXPECT_EQ (processor->getProgramName (1), "Natural Vocal");
    EXPECT_EQ (processor->getProgramName (107), "Mine");
    EXPECT_EQ (processor->getProgramName (-1), "Init");
    EXPECT_EQ (processor->getProgramName (108), "Init");

    processor->setCurrentProgram (107);
    EXPECT_EQ (get (ParamIds::target), -2.0f);
    EXPECT_EQ (processor->getCurrentProgram(), 107);

    processor->setCurrentProgram (500); // nothing happens
    EXPECT_EQ (processor->getCurrentProgram(), 107);

    // An index of -1, meaning no listed preset, is reported to the host as program 0.
    presets().setCurrentPreset (-1, "Nothing");
    EXPECT_EQ (processor->getCurrentProgram(), 0);
}
} // namespace
} // namespace kestrovan
