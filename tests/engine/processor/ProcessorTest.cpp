// The processor as a host sees it: parameters, buses, programs, state and the automation writer.
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/processor/ParameterIds.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrovan
{
namespace
{
using test::getParameter;
using test::makeStandaloneProcessor;
using test::setParameter;

juce::RangedAudioParameter& parameter (KestrovanAudioProcessor& p, const char* id)
{
    // The id must be one of the processor's registered parameter ids, because the pointer from the
    // parameter tree is dereferenced as it comes.
    return *p.parameters.getParameter (id);
}

// Each call fills a fresh block, so two calls give two independent snapshots of the state at that
// moment.
juce::MemoryBlock stateOf (KestrovanAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}
} // namespace

// Hosts see parameters by index, so this pins the order as well as each range, default and label;
// it also checks that ParamIds::all follows the same order and that the host's bypass parameter is
// the one registered as bypass.
TEST (Processor, ParameterTableInHostOrder)
{
    struct Row { const char* id; const char* name; float min, max, defaultValue; const char* label; };
    const Row rows[] = {
        { "target", "Target", -42, 0, -21, "dB" },
        { "vocalSens", "Vocal Sensitivity", -70, -20, -50, "dB" },
        { "holdTime", "Hold", 0, 2000, 250, "ms" },
        { "speedMode", "Speed", 0, 3, 3, "" },
        { "attack", "Attack", 1, 500, 30, "ms" },
        { "release", "Release", 10, 3000, 250, "ms" },
        { "dynamics", "Dynamics", 0, 100, 30, "%" },
        { "rangeMin", "Range Min", -12, 0, -6, "dB" },
        { "rangeMax", "Range Max", 0, 12, 6, "dB" },
        { "idleGain", "Idle Gain", -12, 12, 0, "dB" },
        { "idleTime", "Idle Return", 10, 3000, 500, "ms" },
        { "manualOn", "Manual Rider", 0, 1, 0, "" },
        { "riderGain", "Rider Gain", -12, 12, 0, "dB" },
        { "autoMode", "Automation", 0, 2, 0, "" },
        { "musicOn", "Music Follow", 0, 1, 0, "" },
        { "musicSens", "Music Sensitivity", 0, 100, 50, "%" },
        { "musicRef", "Music Reference", -48, 0, -18, "dB" },
        { "breathOn", "Breath Protection", 0, 1, 0, "" },
        { "breathSens", "Breath Sensitivity", 0, 100, 50, "%" },
        { "breathHold", "Breath Hold", 0, 500, 80, "ms" },
        { "sibilanceOn", "Sibilance Protection", 0, 1, 0, "" },
        { "sibilanceSens", "Sibilance Sensitivity", 0, 100, 50, "%" },
        { "outputGain", "Output", -24, 12, 0, "dB" },
        { "bypass", "Bypass", 0, 1, 0, "" },
        { "guard", "Clip Guard", 0, 1, 0, "" },
    };

    // Passing false gives a processor that is not the standalone application, as in the host case.
    KestrovanAudioProcessor processor (false);
    const auto& list = processor.getParameters();
    ASSERT_EQ (list.size(), 25);

    for (int i = 0; i < 25; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (list[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), row.id);
        // The maximum length of 100 is large enough that no name here is shortened, so the full
        // name is compared.
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getLabel(), row.label);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, row.min);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, row.max);
        // getDefaultValue is normalised, so it is mapped back to real units before comparing; for
        // example, target's default of -21 dB within its range of -42 to 0.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1.0e-3f);
        EXPECT_EQ (juce::String (ParamIds::all[(size_t) i]), row.id);
    }

    EXPECT_EQ (processor.getBypassParameter(), &parameter (processor, ParamIds::bypass));
}

TEST (Processor, StepsSkewsAndValueTexts)
{
    KestrovanAudioProcessor processor (false);

    // Time controls put their centre value in the middle of their travel.
    struct Centre { const char* id; float value; };
    // Each time control is skewed so that the listed value sits at normalised 0.5; attack spans 1
    // to 500 ms, yet 40 ms is its midpoint. An interval of 0 means the travel is continuous, not
    // stepped.
    for (const auto& c : { Centre { "holdTime", 300 }, Centre { "attack", 40 }, Centre { "release", 300 },
                           Centre { "idleTime", 300 }, Centre { "breathHold", 100 } })
    {
        EXPECT_NEAR (parameter (processor, c.id).convertTo0to1 (c.value), 0.5f, 1.0e-5f) << c.id;
        EXPECT_EQ (parameter (processor, c.id).getNormalisableRange().interval, 0.0f) << c.id;
    }

    struct Step { const char* id; float interval; };
    // These controls are stepped, so a host value between steps snaps to the nearest multiple of
    // the interval.
    for (const auto& s : { Step { "target", 0.01f }, Step { "outputGain", 0.01f }, Step { "dynamics", 0.1f },
                           Step { "musicSens", 0.1f } })
        EXPECT_FLOAT_EQ (parameter (processor, s.id).getNormalisableRange().interval, s.interval) << s.id;

    struct Text { const char* id; float value; const char* text; };
    // The cases pin the decimals each parameter shows: target always shows one decimal even for a
    // whole number, outputGain rounds 3.456 to one decimal, and holdTime shows none.
    const Text texts[] = {
        { "dynamics", 37.5f, "37.5" }, // no decimals asked for, yet a fraction is kept
        { "dynamics", 30.0f, "30" },
        { "target", -21.0f, "-21.0" },
        { "outputGain", 3.456f, "3.5" },
        { "holdTime", 250.0f, "250" },
    };

    for (const auto& t : texts)
    {
        auto& p = parameter (processor, t.id);
        // getText takes a normalised value, so each real value is converted first, as a host would
        // pass it.
        EXPECT_EQ (p.getText (p.convertTo0to1 (t.value), 100), t.text) << t.id;
    }

    // Normalised 1.0 is the last of speedMode's four choices, and 0.5 is the middle of autoMode's
    // three, the same Write item that setting autoMode to 1 selects below.
    EXPECT_EQ (parameter (processor, "speedMode").getText (1.0f, 100), "Adaptive");
    EXPECT_EQ (parameter (processor, "autoMode").getText (0.5f, 100), "Write");
}

TEST (Processor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    // side is a second input bus: nullopt leaves it out entirely, while a disabled set adds one
    // with no channels; both must be accepted for matching main buses.
    struct Case { Set in, out; std::optional<Set> side; bool accepted; };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), Set::disabled(), true },
        { Set::mono(), Set::mono(), Set::disabled(), true },
        { Set::mono(), Set::stereo(), Set::disabled(), false },
        { Set::stereo(), Set::mono(), Set::disabled(), false },
        { Set::create5point1(), Set::create5point1(), Set::disabled(), false },
        { Set::stereo(), Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), Set::createLCR(), false },
        { Set::mono(), Set::mono(), std::nullopt, true },
    };

    KestrovanAudioProcessor processor (false);

    for (const auto& c : cases)
    {
        // Main input and main output go first, so the optional side bus becomes the second input
        // bus.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        if (c.side)
            layout.inputBuses.add (*c.side);

        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " / " << c.out.getDescription();
    }
}

TEST (Processor, StateBlockIsTheFrameworkXmlBlock)
{
    KestrovanAudioProcessor processor (false);
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const char*> (block.getData());

    // The block must hold more than the 8-byte header plus a terminator, that is, at least one
    // character of XML.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");

    // Bytes 4 to 7 hold the length of the XML text as a little-endian integer.
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // Header, text and one terminating zero byte; a text of 100 bytes gives a block of 109.
    EXPECT_EQ (block.getSize(), 8u + length + 1u);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (bytes + 8), (size_t) length);
    // The XML is written on one line, with no line breaks between elements.
    EXPECT_FALSE (text.containsChar ('\n'));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("KESTROVAN"));
}

TEST (Processor, CorruptStateLeavesParametersAsTheyWere)
{
    auto goodBlock = [] { KestrovanAudioProcessor p (false); return stateOf (p); }();

    // Builds a block in the framework's layout with any magic word and a declared length that need
    // not match the text, so each header check can be hit on its own.
    auto withHeader = [] (const char* magic, juce::uint32 length, const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.write (magic, 4);
        out.writeInt ((int) length);
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    };

    struct Case { const char* what; juce::MemoryBlock data; };
    // Each case breaks one thing: too few bytes for a header; a header with no text; a wrong magic
    // word; a zero length; a length whose top bit is set, so it is negative as an int; text that
    // does not parse; a good header whose length runs past the end of the data.
    const std::vector<Case> cases {
        { "too short", juce::MemoryBlock ("VC2!\x10", 5) },
        { "header only", juce::MemoryBlock (goodBlock.getData(), 8) },
        { "bad header", withHeader ("XYZ!", 20, "<KESTROVAN version=\"1\"/>") },
        { "zero length", withHeader ("VC2!", 0, "<KESTROVAN/>") },
        { "negative length", withHeader ("VC2!", 0x80000010u, "<KESTROVAN/>") },
        { "not xml", withHeader ("VC2!", 12, "not xml at all") },
        { "truncated xml", juce::MemoryBlock (goodBlock.getData(), goodBlock.getSize() / 2) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Each corrupt block is tried on a plug-in and on the standalone application, since the
        // two handle bypass differently.
        for (const bool standalone : { false, true })
        {
            auto processor = standalone ? makeStandaloneProcessor() : std::make_unique<KestrovanAudioProcessor> (false);
            // Non-default values, so that a restore which reset or partly applied the parameters
            // would show up.
            setParameter (*processor, "target", -10.0f);
            setParameter (*processor, "bypass", 1.0f);

            processor->setStateInformation (c.data.getData(), (int) c.data.getSize());

            EXPECT_NEAR (getParameter (*processor, "target"), -10.0f, 1.0e-4f);
            // The standalone application always comes back unbypassed, even from corrupt data.
            EXPECT_EQ (getParameter (*processor, "bypass"), standalone ? 0.0f : 1.0f);
        }
    }

    // No data at all changes nothing, not even the standalone's bypass.
    auto standalone = makeStandaloneProcessor();
    setParameter (*standalone, "bypass", 1.0f);
    // A null pointer and a real pointer with a size of zero are both ignored before any parsing.
    standalone->setStateInformation (nullptr, 0);
    standalone->setStateInformation (goodBlock.getData(), 0);
    EXPECT_EQ (getParameter (*standalone, "bypass"), 1.0f);
}

// The same block is restored twice: the plug-in takes bypass from it, while the standalone
// application drops bypass to 0 but still takes the other values.
TEST (Processor, StateRestoresBypassInThePluginOnly)
{
    KestrovanAudioProcessor source (false);
    setParameter (source, "bypass", 1.0f);
    setParameter (source, "target", -12.0f);
    const auto block = stateOf (source);

    KestrovanAudioProcessor plugin (false);
    plugin.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (getParameter (plugin, "bypass"), 1.0f);
    EXPECT_NEAR (getParameter (plugin, "target"), -12.0f, 1.0e-4f);

    auto standalone = makeStandaloneProcessor();
    standalone->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (getParameter (*standalone, "bypass"), 0.0f);
    EXPECT_NEAR (getParameter (*standalone, "target"), -12.0f, 1.0e-4f);
}

TEST (Processor, OnlyTheStandaloneHasPlayerAndRecorder)
{
    // Even with true as the argument, a processor not built as the standalone application gets
    // neither a file player nor a recorder.
    KestrovanAudioProcessor plugin (true);
    EXPECT_EQ (plugin.filePlayer, nullptr);
    EXPECT_EQ (plugin.recorder, nullptr);

    // The standalone wrapper type alone, with false as the argument, still gives no file player;
    // the type is reset right after, so later processors in this executable are not built as
    // standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    KestrovanAudioProcessor privateOne (false);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ (privateOne.filePlayer, nullptr);

    auto standalone = makeStandaloneProcessor();
    EXPECT_NE (standalone->filePlayer, nullptr);
    EXPECT_NE (standalone->recorder, nullptr);
}

// A host can send a value that is not a number; every parameter, choices among them, keeps the
// value it had, and a choice names its current item for it.
TEST (Processor, EveryParameterKeepsItsValueWhenAHostSendsNaN)
{
    KestrovanAudioProcessor processor (false);

    for (auto* parameter : processor.getParameters())
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
        SCOPED_TRACE (ranged.getParameterID().toStdString());
        // Round-tripping 0.7 through real units gives a value the parameter can hold exactly,
        // snapped for choices and toggles, so the exact comparison after NaN is fair.
        const float kept = ranged.convertTo0to1 (ranged.convertFrom0to1 (0.7f));
        ranged.setValueNotifyingHost (kept);
        // The value must differ from the default, or falling back to the default on NaN would go
        // unseen.
        ASSERT_NE (kept, ranged.getDefaultValue());

        ranged.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ (ranged.getValue(), kept);

        if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
            EXPECT_EQ (ranged.getText (std::numeric_limits<float>::quiet_NaN(), 100), ranged.getText (kept, 100));
    }
}

TEST (Processor, ProgramCallsNeverFallOutOfRange)
{
    KestrovanAudioProcessor processor (false);
    // Program calls with out-of-range indices must not fail: names fall back to "Init" on both
    // sides of the range.
    EXPECT_GE (processor.getNumPrograms(), 1);
    EXPECT_GE (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (-1), "Init");
    EXPECT_EQ (processor.getProgramName (processor.getNumPrograms()), "Init");

    setParameter (processor, "target", -10.0f);
    // Switching to a program out of range on either side leaves the parameters as they were.
    processor.setCurrentProgram (processor.getNumPrograms() + 5);
    processor.setCurrentProgram (-3);
    EXPECT_NEAR (getParameter (processor, "target"), -10.0f, 1.0e-4f);
}

namespace
{
// Counts gesture begins and ends for the one parameter index set in index; the default of -1
// matches none, and adding a comparison adds 1 only on a match.
struct GestureCounter : juce::AudioProcessorListener
{
    int index = -1, begins = 0, ends = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { begins += i == index; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { ends += i == index; }
};
} // namespace

TEST (Processor, AutomationWriterWritesTheAppliedGainInWriteMode)
{
    KestrovanAudioProcessor processor (false);
    // With the timer stopped no tick can race with the ones this test makes, so each write is seen
    // right after the call that caused it.
    processor.stopTimer(); // the test ticks it by hand
    processor.prepareToPlay (48000.0, 512);
    GestureCounter gestures;
    gestures.index = parameter (processor, ParamIds::riderGain).getParameterIndex();
    processor.addListener (&gestures);

    // Stores the gain as the rider would, runs one tick of the writer, and returns what riderGain
    // now holds in dB.
    auto tickWithGain = [&] (float gainDb)
    {
        processor.rider.appliedGainDb.store (gainDb);
        processor.timerCallback();
        return getParameter (processor, "riderGain");
    };

    EXPECT_EQ (tickWithGain (3.0f), 0.0f); // Off: nothing is written

    setParameter (processor, "autoMode", 1.0f); // Write
    EXPECT_NEAR (tickWithGain (3.456f), 3.46f, 1.0e-4f); // snapped to 0.01 dB steps
    EXPECT_EQ (gestures.begins, 1);
    // The first write opened a gesture, and the following writes stay within it.
    EXPECT_NEAR (tickWithGain (3.49f), 3.46f, 1.0e-4f);  // within 0.05 dB of the last write
    EXPECT_NEAR (tickWithGain (3.51f), 3.51f, 1.0e-4f);
    EXPECT_NEAR (tickWithGain (std::numeric_limits<float>::quiet_NaN()), 3.51f, 1.0e-4f);
    EXPECT_NEAR (tickWithGain (20.0f), 12.0f, 1.0e-4f); // clamped to the range
    // Skipped writes, NaN and clamping end no gesture; only a change of mode or state ends one.
    EXPECT_EQ (gestures.ends, 0);

    setParameter (processor, "manualOn", 1.0f); // riding by hand: the gesture closes
    EXPECT_NEAR (tickWithGain (-5.0f), 12.0f, 1.0e-4f);
    EXPECT_EQ (gestures.ends, 1);

    // Leaving manual riding lets the next tick in Write mode open a fresh gesture.
    setParameter (processor, "manualOn", 0.0f);
    tickWithGain (-5.0f);
    EXPECT_EQ (gestures.begins, 2);

    setParameter (processor, "autoMode", 2.0f); // Read closes it too
    tickWithGain (0.0f);
    EXPECT_EQ (gestures.ends, 2);

    // The listener is removed before the processor goes, since it is a local that dies with this
    // scope.
    processor.removeListener (&gestures);
}

// The listener is declared outside the processor's scope, so it is still alive to count the end
// that the destructor sends.
TEST (Processor, DestructionClosesAnOpenGesture)
{
    GestureCounter gestures;
    {
        KestrovanAudioProcessor processor (false);
        processor.stopTimer();
        processor.prepareToPlay (48000.0, 512);
        gestures.index = parameter (processor, ParamIds::riderGain).getParameterIndex();
        processor.addListener (&gestures);
        setParameter (processor, "autoMode", 1.0f);
        processor.timerCallback();
        ASSERT_EQ (gestures.begins, 1);
        // The listener stays registered until the processor is gone; it outlives it.
    }
    EXPECT_EQ (gestures.ends, 1);
}

// A host that deactivates the plug-in ends the pass: the gesture closes at once and no new one
// begins until the plug-in is active again. An offline run (an export) writes nothing at all.
TEST (Processor, AutomationWriterWritesOnlyWhileActiveAndInRealTime)
{
    // The processor is never prepared here before the first tick, so the writer starts inactive.
    KestrovanAudioProcessor processor (false);
    processor.stopTimer();
    GestureCounter gestures;
    gestures.index = parameter (processor, ParamIds::riderGain).getParameterIndex();
    processor.addListener (&gestures);
    setParameter (processor, "autoMode", 1.0f);

    auto tickWithGain = [&] (float gainDb)
    {
        processor.rider.appliedGainDb.store (gainDb);
        processor.timerCallback();
        return getParameter (processor, "riderGain");
    };

    EXPECT_EQ (tickWithGain (3.0f), 0.0f); // never prepared: not active
    EXPECT_EQ (gestures.begins, 0);

    // Rate and block size are set before prepareToPlay, as a host would do on activation.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_NEAR (tickWithGain (3.0f), 3.0f, 1.0e-4f);
    EXPECT_EQ (gestures.begins, 1);

    // Deactivation ends the open gesture at once, and ticks after it write nothing.
    processor.releaseResources();
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_NEAR (tickWithGain (-4.0f), 3.0f, 1.0e-4f);
    EXPECT_EQ (gestures.begins, 1);

    // Preparing again reactivates the writer, and the next tick opens a second gesture.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_NEAR (tickWithGain (-4.0f), -4.0f, 1.0e-4f);
    EXPECT_EQ (gestures.begins, 2);

    // In an offline run the gesture ends and ticks write nothing, even with a new gain.
    processor.setNonRealtime (true);
    EXPECT_NEAR (tickWithGain (5.0f), -4.0f, 1.0e-4f);
    EXPECT_EQ (gestures.ends, 2);

    // Where the framework's message thread is not the host's, the audio thread writes.
    juce::WaitableEvent ticked;
    // The tick runs off the framework's message thread; the wait only requires that it returns
    // within five seconds.
    juce::Thread::launch ([&] { processor.timerCallback(); ticked.signal(); });
    ASSERT_TRUE (ticked.wait (5000));

    // In silence the rider rests at its idle gain, 0 dB, away from the -4 dB last written.
    auto processSilence = [&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        // Twenty blocks of 512 at 48 kHz, about 213 ms of silence.
        for (int block = 0; block < 20; ++block)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }

        return getParameter (processor, "riderGain");
    };

    // Offline, processing writes nothing either, so -4 dB stays.
    EXPECT_NEAR (processSilence(), -4.0f, 1.0e-4f);
    processor.setNonRealtime (false);
    // Back in real time and with the timer stopped, processing is what moves riderGain to near the
    // rider's idle gain of 0 dB.
    EXPECT_NEAR (processSilence(), 0.0f, 0.5f);
    processor.removeListener (&gestures);
}
} // namespace kestrovan
