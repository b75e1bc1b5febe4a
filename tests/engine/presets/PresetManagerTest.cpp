// Loading, stepping, the modified flag, A/B compare and their undo steps, on the real processor.
#include "engine/presets/PresetManager.h"

#include "PresetTestRig.h"

#include <map>
#include <thread>

namespace kestrovan
{
namespace
{
using test::expectValue;

// Counts the changes the host would be told about.
struct ChangeCounter : juce::AudioProcessorParameter::Listener
{
    // Listens to every processor parameter; the destructor removes each listener so none stays
    // registered after the counter goes out of scope.
    explicit ChangeCounter (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~ChangeCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    // Counts value notifications and, separately, both begin and end gesture calls.
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override { ++gestures; }

    juce::AudioProcessor& processor;
    int changes = 0;
    int gestures = 0;
};

using PresetManagerTest = test::PresetTest;

// The temporary folder holds no user presets, so the list is just the 107 built-ins, with Init at
// 0 and side A (0) selected.
TEST_F (PresetManagerTest, StartsAtInitCleanOnSideAWithTheDefaults)
{
    EXPECT_EQ (presets().getNumPresets(), 107);
    EXPECT_EQ (presets().getBuiltInCount(), 107);
    EXPECT_EQ (presets().getCurrentIndex(), 0);
    EXPECT_EQ (presets().getCurrentName(), "Init");
    EXPECT_FALSE (presets().isDirty());
    EXPECT_EQ (presets().getCompareSide(), 0);

    for (const auto* id : ParamIds::all)
        EXPECT_EQ (get (id), defaultOf (id)) << id;
}

// Every parameter is set to 0.9 (normalised) and preset 12 is loaded. Init must then return only
// the preset parameters to their defaults, leaving the others as they were.
TEST_F (PresetManagerTest, InitResetsPresetParametersAndKeepsTheOthers)
{
    for (const auto* id : ParamIds::all)
        processor->parameters.getParameter (id)->setValueNotifyingHost (0.9f);

    ASSERT_TRUE (presets().loadPreset (12));
    std::map<juce::String, float> before;
    for (const auto* id : ParamIds::all)
        before[id] = get (id);

    ASSERT_TRUE (presets().loadInitPreset());

    for (const auto* id : ParamIds::all)
        EXPECT_EQ (get (id), test::isPresetParameter (id) ? defaultOf (id) : before[id]) << id;

    EXPECT_EQ (presets().getCurrentIndex(), 0);
    EXPECT_EQ (presets().getCurrentName(), "Init");
    EXPECT_FALSE (presets().isDirty());
}

// flush() is called before the undo count is read. Indices -1, 107 (one past the last) and 1000
// fail and change no value, flag, index or undo entry.
TEST_F (PresetManagerTest, OutOfRangeIndexChangesNothing)
{
    set (ParamIds::target, -30.0f);
    flush();
    const auto undoSteps = processor->undoManager.getNumActionsInCurrentTransaction();

    for (int index : { -1, 107, 1000 })
        EXPECT_FALSE (presets().loadPreset (index));

    EXPECT_EQ (get (ParamIds::target), -30.0f);
    EXPECT_TRUE (presets().isDirty());
    EXPECT_EQ (presets().getCurrentIndex(), 0);
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), undoSteps);
}

// The undo history is cleared first, so any step the second load of preset 7 added would show in
// canUndo().
TEST_F (PresetManagerTest, LoadingTheSameValuesTellsTheHostNothing)
{
    ASSERT_TRUE (presets().loadPreset (7));
    flush();
    processor->undoManager.clearUndoHistory();

    ChangeCounter counter (*processor);
    ASSERT_TRUE (presets().loadPreset (7));
    flush();

    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (counter.gestures, 0);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

// The open "Edit" transaction must stay a separate step: the first undo reverts the load, the
// second returns to the starting values -21 and 30.
TEST_F (PresetManagerTest, LoadIsOneUndoStepAndNeverSwallowsThePreviousEdit)
{
    // An edit the tree has not yet written into the undo history when the load starts.
    processor->undoManager.beginNewTransaction ("Edit");
    set (ParamIds::target, -30.0f);
    set (ParamIds::dynamics, 80.0f);

    ASSERT_TRUE (presets().loadPreset (3)); // "Tight Lead": target -19, dynamics 15
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Load Preset");

    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_EQ (get (ParamIds::target), -30.0f);
    EXPECT_EQ (get (ParamIds::dynamics), 80.0f);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Edit");

    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_EQ (get (ParamIds::target), -21.0f);
    EXPECT_EQ (get (ParamIds::dynamics), 30.0f);
}

TEST_F (PresetManagerTest, SteppingWrapsAroundTheList)
{
    struct Case
    {
        int from;
        bool next;
        int expected;
    };
    // With 107 presets, last is 106.
    const int last = presets().getNumPresets() - 1;

    // From -1 (nothing selected) next goes to 1 and previous goes to the last, as from 0; next
    // from the last wraps to 0.
    for (const auto& c : { Case { 0, true, 1 }, Case { -1, true, 1 }, Case { last, true, 0 }, Case { 5, true, 6 },
                           Case { 0, false, last }, Case { -1, false, last }, Case { 5, false, 4 },
                           Case { 1, false, 0 } })
    {
        SCOPED_TRACE (juce::String (c.from) + (c.next ? " next" : " previous"));
        // Places the manager at the starting index under a placeholder name; the name check shows
        // that stepping replaces it.
        presets().setCurrentPreset (c.from, "somewhere");
        EXPECT_TRUE (c.next ? presets().loadNextPreset() : presets().loadPreviousPreset());
        EXPECT_EQ (presets().getCurrentIndex(), c.expected);
        EXPECT_EQ (presets().getCurrentName(), *presets().getPresetName (c.expected));
    }
}

// For each of the 25 parameters, reloading preset 20 clears the flag before the change, so each
// check sees one parameter alone.
TEST_F (PresetManagerTest, OnlyPresetParametersMarkThePresetModified)
{
    for (const auto* id : ParamIds::all)
    {
        ASSERT_TRUE (presets().loadPreset (20));
        auto* parameter = processor->parameters.getParameter (id);
        // Jumping to the far end opposite the current value makes sure the value really changes.
        parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);
        EXPECT_EQ (presets().isDirty(), test::isPresetParameter (id)) << id;
    }
}

// The first toggle copies A into B without a single parameter notification. Later toggles swap the
// stored snapshots: B's -10 is kept and A's -33 restored, while outputGain stays at 6.
TEST_F (PresetManagerTest, FirstToggleCopiesAIntoBAndChangesNothing)
{
    ASSERT_TRUE (presets().loadPreset (30));
    set (ParamIds::target, -33.0f);
    ChangeCounter counter (*processor);

    presets().toggleCompare();

    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (presets().getCompareSide(), 1);
    EXPECT_EQ (get (ParamIds::target), -33.0f);

    // The next toggle stores the B settings and brings A back.
    set (ParamIds::target, -10.0f);
    set (ParamIds::outputGain, 6.0f);
    presets().toggleCompare();
    EXPECT_EQ (presets().getCompareSide(), 0);
    EXPECT_EQ (get (ParamIds::target), -33.0f);
    EXPECT_EQ (get (ParamIds::outputGain), 6.0f); // not part of a snapshot

    presets().toggleCompare();
    EXPECT_EQ (presets().getCompareSide(), 1);
    EXPECT_EQ (get (ParamIds::target), -10.0f);

    // Name, index and the modified flag belong to the preset, not to a side.
    EXPECT_EQ (presets().getCurrentIndex(), 30);
    EXPECT_TRUE (presets().isDirty());
}

// Going back to A changes two parameters yet records a single "Compare" step, and undoing it
// restores both B values.
TEST_F (PresetManagerTest, ToggleIsOneUndoStepNamedCompare)
{
    presets().toggleCompare();
    set (ParamIds::target, -12.0f);
    set (ParamIds::rangeMax, 11.0f);
    presets().toggleCompare(); // back to A: both move
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Compare");

    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_EQ (get (ParamIds::target), -12.0f);
    EXPECT_EQ (get (ParamIds::rangeMax), 11.0f);
}

// copyToOtherSide writes B's current settings into A's snapshot without touching parameters and
// stays on B. After attack is changed to 5 on B, toggling to A brings back the copied 99.
TEST_F (PresetManagerTest, CopyToOtherSideFillsTheOtherSnapshotOnly)
{
    presets().toggleCompare(); // on B, both sides hold the defaults
    set (ParamIds::attack, 99.0f);
    ChangeCounter counter (*processor);
    presets().copyToOtherSide(); // B's settings into A
    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (presets().getCompareSide(), 1);

    set (ParamIds::attack, 5.0f);
    presets().toggleCompare();
    expectValue (get (ParamIds::attack), 99.0f);
}

// 20 of the 25 parameters are preset parameters; they are listed in ParamIds::all order.
TEST_F (PresetManagerTest, CaptureHoldsTheTwentyPresetParametersInOrder)
{
    set (ParamIds::release, 777.0f);
    const auto values = presets().captureValues();
    ASSERT_EQ (values.size(), 20u);

    size_t i = 0;
    for (const auto* id : ParamIds::all)
        if (test::isPresetParameter (id))
            EXPECT_EQ (values[i++].id, id);

    for (const auto& v : values)
        if (v.id == ParamIds::release)
            expectValue (v.value, 777.0f);
}

TEST_F (PresetManagerTest, ApplyLimitsValuesAndIgnoresUnknownIds)
{
    // With the flag false: the duplicate target's first entry, 50, is limited to 0, -3.456 snaps
    // to -3.46, the unknown id is ignored, and neither outputGain nor bypass is applied. With
    // true, outputGain is applied but bypass still is not.
    presets().applyValues ({ { ParamIds::target, 50.0f }, { ParamIds::rangeMin, -3.456f }, { ParamIds::target, -40.0f },
                             { "noSuchParameter", 1.0f }, { ParamIds::outputGain, 3.0f }, { ParamIds::bypass, 1.0f } },
                           false);
    EXPECT_EQ (get (ParamIds::target), 0.0f);       // the first entry counts, limited to the range
    expectValue (get (ParamIds::rangeMin), -3.46f); // snapped to the 0.01 dB step
    EXPECT_EQ (get (ParamIds::outputGain), 0.0f);
    EXPECT_EQ (get (ParamIds::bypass), 0.0f);
    EXPECT_FALSE (presets().isDirty());

    presets().applyValues ({ { ParamIds::outputGain, 3.0f }, { ParamIds::bypass, 1.0f } }, true);
    EXPECT_EQ (get (ParamIds::outputGain), 3.0f);
    EXPECT_EQ (get (ParamIds::bypass), 0.0f);
}

// Hosts ask for program names and the state from their own threads while the user rescans.
TEST_F (PresetManagerTest, ReadersOnOtherThreadsSurviveRescans)
{
    // 20 user files on top of the 107 built-ins, 127 entries in all.
    for (int i = 0; i < 20; ++i)
        config.writePresetFile ("User " + juce::String (i) + ".kvpreset",
                                "<KESTROVAN preset=\"User preset with a fairly long name " + juce::String (i) + "\"/>");
    presets().scanUserPresets();

    std::atomic<bool> stop { false };
    // Reads names 100 to 129, across the last built-ins, the user presets and three indices past
    // the end, and takes the state every 64th round while the main thread rescans 200 times.
    std::thread host ([&]
    {
        for (int round = 0; ! stop; ++round)
        {
            for (int i = 100; i < 130; ++i)
                processor->getProgramName (i);

            if (round % 64 == 0)
            {
                juce::MemoryBlock block;
                processor->getStateInformation (block);
            }
        }
    });

    for (int i = 0; i < 200; ++i)
        presets().scanUserPresets();

    // The reader thread is stopped and joined before the final count is checked.
    stop = true;
    host.join();
    EXPECT_EQ (presets().getNumPresets(), 127);
}
} // namespace
} // namespace kestrovan
