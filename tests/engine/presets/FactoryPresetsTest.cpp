// The compiled-in factory table, checked value by value against tests/data/factory_presets.csv,
// and every factory preset loaded through the processor.
#include "engine/presets/FactoryPresets.h"

#include "PresetTestRig.h"

namespace kestrovan
{
namespace
{
// One line of the reference table; vocalSens and idleTime belong to the whole category.
struct CsvPreset
{
    juce::String category, name, speed, switches;
    float vocalSens, idleTime, target, attack, release, dynamics, holdTime, rangeMin, rangeMax;

    // Maps the speed text to 0 to 3; unknown text gives -1, which matches no preset.
    int speedIndex() const { return juce::StringArray { "Fast", "Medium", "Slow", "Adaptive" }.indexOf (speed); }
    // switches joins names with "+", as in "breath+music"; only whole tokens match.
    bool hasSwitch (const char* name) const { return juce::StringArray::fromTokens (switches, "+", {}).contains (name); }
};

const std::vector<CsvPreset>& csvPresets()
{
    // Parsed once on first use and shared by every test, so the column-count check runs only in
    // whichever test first calls this.
    static const std::vector<CsvPreset> rows = []
    {
        std::vector<CsvPreset> result;
        juce::StringArray lines;
        juce::File (KESTROVAN_SOURCE_DIR "/tests/data/factory_presets.csv").readLines (lines);
        lines.removeEmptyStrings();

        for (int i = 1; i < lines.size(); ++i) // the first line names the columns
        {
            const auto c = juce::StringArray::fromTokens (lines[i], ",", {});
            EXPECT_EQ (c.size(), 13) << lines[i];
            auto f = [&c] (int column) { return c[column].getFloatValue(); };
            // Column 3 is the name and columns 11 and 12 the speed and switches; columns 1, 2 and
            // 4 to 10 fill the floats in the struct's order.
            result.push_back ({ c[0], c[3], c[11], c[12], f (1), f (2), f (4), f (5), f (6), f (7), f (8), f (9), f (10) });
        }

        return result;
    }();
    return rows;
}

// The 13 values a factory preset must set, in the order it sets them.
std::vector<ParameterValue> expectedValues (const CsvPreset& row)
{
    auto flag = [&row] (const char* name) { return row.hasSwitch (name) ? 1.0f : 0.0f; };
    using namespace ParamIds;
    // The order matters: the list test compares values index by index.
    return { { target, row.target }, { vocalSens, row.vocalSens }, { attack, row.attack },
             { release, row.release }, { dynamics, row.dynamics }, { holdTime, row.holdTime },
             { rangeMin, row.rangeMin }, { rangeMax, row.rangeMax }, { speedMode, (float) row.speedIndex() },
             { idleTime, row.idleTime }, { breathOn, flag ("breath") }, { sibilanceOn, flag ("sibilance") },
             { musicOn, flag ("music") } };
}

TEST (FactoryPresets, TableMatchesTheReferenceValues)
{
    const auto& rows = csvPresets();
    ASSERT_EQ (rows.size(), 106u);

    size_t row = 0;
    // One row counter runs across all categories, so the table must list presets in the same order
    // as the file.
    for (const auto& category : getFactoryCategories())
    {
        for (const auto& preset : category.presets)
        {
            ASSERT_LT (row, rows.size());
            const auto& expected = rows[row++];
            SCOPED_TRACE (expected.name);
            EXPECT_EQ (juce::String (category.name), expected.category);
            // Category values are checked on every row, so each row of a category must repeat
            // them.
            EXPECT_EQ (category.vocalSens, expected.vocalSens);
            EXPECT_EQ (category.idleTime, expected.idleTime);
            EXPECT_EQ (juce::String (preset.name), expected.name);
            EXPECT_EQ (preset.target, expected.target);
            EXPECT_EQ (preset.attack, expected.attack);
            EXPECT_EQ (preset.release, expected.release);
            EXPECT_EQ (preset.dynamics, expected.dynamics);
            EXPECT_EQ (preset.holdTime, expected.holdTime);
            EXPECT_EQ (preset.rangeMin, expected.rangeMin);
            EXPECT_EQ (preset.rangeMax, expected.rangeMax);
            EXPECT_EQ (preset.speedMode, expected.speedIndex());
            EXPECT_EQ ((preset.flags & FactoryFlags::breath) != 0, expected.hasSwitch ("breath"));
            EXPECT_EQ ((preset.flags & FactoryFlags::sibilance) != 0, expected.hasSwitch ("sibilance"));
            EXPECT_EQ ((preset.flags & FactoryFlags::music) != 0, expected.hasSwitch ("music"));
            // Any bit outside the lowest three would be a switch the table does not know.
            EXPECT_EQ (preset.flags & ~7, 0);
        }
    }

    EXPECT_EQ (row, rows.size());
}

TEST (FactoryPresets, ListIsInitThenEveryPresetWithItsThirteenValues)
{
    const auto list = createFactoryPresets();
    const auto& rows = csvPresets();
    // 107 is Init followed by the 106 rows.
    ASSERT_EQ (list.size(), 107u);

    EXPECT_EQ (list[0].name, "Init");
    EXPECT_EQ (list[0].category, "Init");
    EXPECT_TRUE (list[0].isFactory);
    // Init sets nothing, so loading it leaves every value to the load's reset.
    EXPECT_TRUE (list[0].values.empty());
    EXPECT_EQ (list[1].name, "Natural Vocal");
    EXPECT_EQ (list[106].name, "Sibilant Safe");

    for (size_t i = 1; i < list.size(); ++i)
    {
        const auto& entry = list[i];
        // Index i - 1 because Init takes list position 0.
        const auto& row = rows[i - 1];
        SCOPED_TRACE (entry.name);
        EXPECT_EQ (entry.name, row.name);
        EXPECT_EQ (entry.category, row.category);
        EXPECT_TRUE (entry.isFactory);
        // Factory presets come from the table, not from a file on disk.
        EXPECT_EQ (entry.file, juce::File());

        const auto expected = expectedValues (row);
        ASSERT_EQ (entry.values.size(), expected.size());

        for (size_t v = 0; v < expected.size(); ++v)
        {
            EXPECT_EQ (entry.values[v].id, expected[v].id);
            EXPECT_EQ (entry.values[v].value, expected[v].value) << expected[v].id;
        }
    }
}

TEST (FactoryPresets, CategoriesAreInitTheTwelveInTableOrderThenUser)
{
    juce::StringArray expected { "Init" };
    // A category is added when it differs from the previous row, so a category split into two runs
    // would appear twice and break the count.
    for (const auto& row : csvPresets())
        if (expected[expected.size() - 1] != row.category)
            expected.add (row.category);
    expected.add ("User");

    // 14 is Init, the twelve table categories, and User.
    ASSERT_EQ (expected.size(), 14);
    EXPECT_EQ (getPresetCategories(), expected);
}

TEST (FactoryPresets, SwitchFlagsOfNamedPresets)
{
    auto find = [] (const juce::String& name)
    {
        for (const auto& preset : createFactoryPresets())
            if (preset.name == name)
                return preset;
        // A missing name fails the test and returns an empty Preset, so every value looked up from
        // it is -1.
        ADD_FAILURE() << name;
        return Preset();
    };
    auto value = [] (const Preset& preset, const char* id)
    {
        for (const auto& v : preset.values)
            if (v.id == id)
                return v.value;
        // -1 is neither 0 nor 1, so a preset lacking the switch fails each check.
        return -1.0f;
    };

    const auto narration = find ("Narration Over Music");
    EXPECT_EQ (value (narration, ParamIds::breathOn), 1.0f);
    EXPECT_EQ (value (narration, ParamIds::musicOn), 1.0f);
    EXPECT_EQ (value (narration, ParamIds::sibilanceOn), 0.0f);

    const auto radioHook = find ("Radio Hook");
    EXPECT_EQ (value (radioHook, ParamIds::breathOn), 0.0f);
    EXPECT_EQ (value (radioHook, ParamIds::sibilanceOn), 1.0f);
    EXPECT_EQ (value (radioHook, ParamIds::musicOn), 1.0f);
}

using FactoryPresetLoad = test::PresetTest;

// Every parameter moved away from its default first, so a value the load fails to set shows.
TEST_F (FactoryPresetLoad, EachPresetSetsItsValuesAndResetsTheRestButKeepsExcluded)
{
    // These must survive every load unchanged, each set away from its default so a reset would
    // show.
    const std::vector<ParameterValue> untouched { { ParamIds::outputGain, -7.5f }, { ParamIds::riderGain, 4.0f },
                                                  { ParamIds::autoMode, 2.0f }, { ParamIds::guard, 1.0f },
                                                  { ParamIds::bypass, 1.0f } };
    // These are not in any preset, so each load must return them to their defaults.
    const std::vector<ParameterValue> others { { ParamIds::idleGain, 5.0f }, { ParamIds::manualOn, 1.0f },
                                               { ParamIds::musicSens, 12.0f }, { ParamIds::musicRef, -40.0f },
                                               { ParamIds::breathSens, 90.0f }, { ParamIds::breathHold, 400.0f },
                                               { ParamIds::sibilanceSens, 5.0f } };
    const auto& rows = csvPresets();

    for (int index = 1; index <= (int) rows.size(); ++index)
    {
        const auto& row = rows[(size_t) index - 1];
        SCOPED_TRACE (row.name);

        for (const auto* list : { &untouched, &others })
            for (const auto& v : *list)
                set (v.id, v.value);

        const auto expected = expectedValues (row);
        for (const auto& v : expected) // the opposite end of each range
        {
            auto* parameter = processor->parameters.getParameter (v.id);
            // Values below the middle of their range go to the top and the rest to the bottom, so
            // a value the load leaves alone cannot match by chance.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (v.value) < 0.5f ? 1.0f : 0.0f);
        }

        // Indices 1 to 106 match the list, since Init sits at 0.
        ASSERT_TRUE (presets().loadPreset (index));

        for (const auto& v : expected)
        {
            SCOPED_TRACE (v.id);
            test::expectValue (get (v.id), v.value);
        }
        for (const auto& v : others)
            EXPECT_EQ (get (v.id), defaultOf (v.id)) << v.id;
        for (const auto& v : untouched)
            EXPECT_EQ (get (v.id), v.value) << v.id;

        EXPECT_EQ (presets().getCurrentIndex(), index);
        EXPECT_EQ (presets().getCurrentName(), row.name);
        // A fresh load must not count as an edit.
        EXPECT_FALSE (presets().isDirty());
    }
}
} // namespace
} // namespace kestrovan
