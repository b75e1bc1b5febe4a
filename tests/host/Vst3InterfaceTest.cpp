// The built plug-in driven through its VST3 interfaces in the order real hosts call them, where
// the framework's own hosting would smooth over what such a host does.
#include "Vst3TestHost.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <thread>

namespace
{
using kestrovan::test::Vst3TestHost;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;

// Channels for one process call: a vocal-like tone on the main input, silence on the sidechain.
struct Channels
{
    Channels (int numMain, int numSidechain, int numOutput)
        : main ((size_t) numMain, std::vector<float> (blockSize)),
          sidechain ((size_t) numSidechain, std::vector<float> (blockSize)),
          output ((size_t) numOutput, std::vector<float> (blockSize))
    {
    }

    // The tone, `level` in linear gain, continuing from the last block.
    Vst3TestHost::Buses next (float level)
    {
        for (int s = 0; s < blockSize; ++s)
        {
            const auto v = level * (float) std::sin (phase);
            phase += 2.0 * std::numbers::pi * 220.0 / sampleRate;

            for (auto& channel : main)
                channel[(size_t) s] = v;
        }

        for (auto& channel : output)
            std::fill (channel.begin(), channel.end(), 0.0f);

        Vst3TestHost::Buses buses;

        for (auto* group : { &main, &sidechain, &output })
        {
            auto& pointers = group == &main ? buses.main : group == &sidechain ? buses.sidechain : buses.output;

            for (auto& channel : *group)
                pointers.push_back (channel.data());
        }

        return buses;
    }

    float outputPeak() const
    {
        float peak = 0.0f;

        for (const auto& channel : output)
            for (const float v : channel)
                peak = std::max (peak, std::abs (v));

        return peak;
    }

    std::vector<std::vector<float>> main, sidechain, output;
    double phase = 0.0;
};
} // namespace

// A host that asks for main buses unlike each other (stereo in and mono out, as one host does for
// a mono track whose second output is unconnected) and then passes the channels of its request
// must get audio, not silence; a host that asks for mono in and out gets mono.
TEST (Vst3Interface, AnswersEveryBusRequestWithBusesThatPlay)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    const struct
    {
        const char* host;
        std::vector<juce::AudioChannelSet> inputs, outputs;
        bool accepted;
        juce::AudioChannelSet main; // what the plug-in then reports on both main buses
        int mainChannels, outputChannels; // what the host then passes, whatever the answer
    } cases[] = {
        // This host passes the channels the plug-in announced when it was made.
        { "stereo track, second output left unconnected", { stereo, stereo }, { mono }, false, stereo, 2, 2 },
        { "mono track that asks for mono", { mono, stereo }, { mono }, true, mono, 1, 1 },
        { "stereo track", { stereo, stereo }, { stereo }, true, stereo, 2, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.host);
        Vst3TestHost host;
        ASSERT_TRUE (host.isLoaded());

        // Every host first offers its full arrangement, as the plug-in announced it.
        ASSERT_TRUE (host.setBusArrangements ({ stereo, stereo }, { stereo }));
        host.activateBus (true, 0, true);
        host.activateBus (true, 1, true);
        host.activateBus (false, 0, true);
        EXPECT_EQ (host.setBusArrangements (c.inputs, c.outputs), c.accepted);
        EXPECT_EQ (host.getBusArrangement (true, 0), c.main);
        EXPECT_EQ (host.getBusArrangement (false, 0), c.main);
        EXPECT_EQ (host.getBusArrangement (true, 1), stereo);

        host.start (sampleRate, blockSize);
        Channels channels (c.mainChannels, 2, c.outputChannels);
        float peak = 0.0f;

        for (int block = 0; block < 50; ++block)
        {
            host.process (channels.next (0.3f), blockSize);
            peak = std::max (peak, channels.outputPeak());
        }

        host.stop();
        EXPECT_GT (peak, 0.05f);
    }
}

// In Write mode the rider's gain reaches the host while its transport rolls, inside one gesture,
// and no call of the plug-in reaches the host from a thread the host does not know. This host has
// not opened the editor: on Linux the plug-in's framework then runs a message thread of its own;
// on Windows its message thread is the host's, which the test runs as a host's would run.
TEST (Vst3Interface, WritesTheRideOnlyFromTheHostsThreads)
{
    Vst3TestHost host;
    ASSERT_TRUE (host.isLoaded());
    const auto riderGain = host.parameterId ("Rider Gain");
    const auto automation = host.parameterId ("Automation");

    host.useStereoMainBuses();
    host.start (sampleRate, blockSize);
    Channels channels (2, 2, 2);
    std::set<double> written;

    // Two seconds of a vocal that is quiet, then loud, in real time: the framework's own timers
    // run meanwhile. Automation = Write (0.5 of Off, Write, Read) from the first block on.
    for (int block = 0; block < 200; ++block)
    {
        const auto changes = block == 0 ? std::vector<std::pair<unsigned int, double>> { { automation, 0.5 } }
                                        : std::vector<std::pair<unsigned int, double>> {};
        const auto sentBack = host.process (channels.next (block < 100 ? 0.05f : 0.5f), blockSize, changes);

        if (const auto found = sentBack.find (riderGain); found != sentBack.end())
            written.insert (found->second);

        kestrovan::test::pumpMessages (10);
    }

    host.process (channels.next (0.01f), blockSize, { { automation, 0.0 } });
    kestrovan::test::pumpMessages (100);
    host.process (channels.next (0.01f), blockSize);
    host.stop();

#if JUCE_LINUX
    // Without the host's user-interface thread the value also comes back after each block, the way
    // every VST3 host reads a plug-in's own changes.
    EXPECT_GE (written.size(), 3u) << "the ride came back as parameter changes";
#endif

    const auto calls = host.takeHostCalls();
    std::vector<Vst3TestHost::HostCall::Kind> gestures;
    int edits = 0;

    for (const auto& call : calls)
    {
        EXPECT_TRUE (call.onHostThread) << "call " << (int) call.kind << " from a thread the host does not know";

        if (call.parameterId != riderGain || call.kind == Vst3TestHost::HostCall::restartComponent)
            continue;

        if (call.kind == Vst3TestHost::HostCall::performEdit)
            ++edits;
        else
            gestures.push_back (call.kind);
    }

    EXPECT_GE (edits, 3);
    EXPECT_EQ (gestures, (std::vector<Vst3TestHost::HostCall::Kind> { Vst3TestHost::HostCall::beginEdit,
                                                                       Vst3TestHost::HostCall::endEdit }));
}

// One host, loading a project, sets the program it remembers and then restores the plug-in's
// state, which holds edits made after that program. What the plug-in sends back afterwards must
// be the restored values, not the program's.
TEST (Vst3Interface, AStateRestoredAfterAProgramIsWhatTheHostReads)
{
    Vst3TestHost host;
    ASSERT_TRUE (host.isLoaded());
    host.useStereoMainBuses();
    host.start (sampleRate, blockSize);
    Channels channels (2, 2, 2);

    // The program sets these away from their defaults; the user then edits them.
    const std::vector<std::pair<juce::String, double>> edits {
        { "Target", 0.3 }, { "Attack", 0.7 }, { "Dynamics", 0.6 }, { "Range Max", 0.8 }, { "Sibilance Protection", 0.0 }
    };
    const auto program = host.programValue ("Tight Lead");
    ASSERT_GE (program, 0.0);

    host.setParamNormalized (host.programParameterId(), program);
    std::vector<std::pair<unsigned int, double>> changes;

    for (const auto& [title, value] : edits)
        changes.emplace_back (host.parameterId (title), value);

    host.process (channels.next (0.1f), blockSize, changes);
    host.process (channels.next (0.1f), blockSize);
    const auto saved = host.getState();

    // The project is loaded into a fresh instance: program first, then the state.
    host.stop();
    Vst3TestHost reopened;
    ASSERT_TRUE (reopened.isLoaded());
    reopened.useStereoMainBuses();
    reopened.setParamNormalized (reopened.programParameterId(), program);
    ASSERT_TRUE (reopened.setState (saved));
    reopened.start (sampleRate, blockSize);
    const auto sentBack = reopened.process (channels.next (0.1f), blockSize);
    reopened.stop();

    for (const auto& [title, value] : edits)
    {
        SCOPED_TRACE (title);
        const auto found = sentBack.find (reopened.parameterId (title));

        if (found != sentBack.end())
            EXPECT_NEAR (found->second, value, 1.0e-4);

        EXPECT_NEAR (reopened.getParamNormalized (reopened.parameterId (title)), value, 1.0e-4);
    }

    // Nothing else it sends back differs from what the state restored.
    for (const auto& [id, value] : sentBack)
        EXPECT_NEAR (value, reopened.getParamNormalized (id), 1.0e-4) << id;
}

// A host that sends a value that is not a number leaves the parameter at its last value, and a
// program or state loaded afterwards sets it as it does any other: the parameter, the saved state
// and what goes back to the host all hold the loaded value.
TEST (Vst3Interface, ANaNFromTheHostNeitherSticksNorBlocksLaterLoads)
{
    const struct
    {
        const char* title;
        const char* id;
        const char* program;       // a factory program that sets it away from its default
        double programValue, programPlain; // normalised, and as the state writes it
        double stateValue, statePlain;     // of a state saved beforehand
    } cases[] = {
        { "Target", "target", "Tight Lead", 23.0 / 42.0, -19.0, 0.25, -31.5 },  // dB of -42 .. 0
        { "Music Follow", "musicOn", "Narration Over Music", 1.0, 1.0, 1.0, 1.0 },
        { "Speed", "speedMode", "Transparent Rider", 2.0 / 3.0, 2.0, 1.0 / 3.0, 1.0 }, // "Slow", "Medium"
    };

    for (const auto& c : cases)
    {
        for (const bool byProgram : { true, false })
        {
            SCOPED_TRACE (juce::String (c.title) + (byProgram ? ", then a program" : ", then a state"));
            Vst3TestHost host;
            ASSERT_TRUE (host.isLoaded());
            const auto id = host.parameterId (c.title);
            host.useStereoMainBuses();
            host.start (sampleRate, blockSize);
            Channels channels (2, 2, 2);

            host.process (channels.next (0.1f), blockSize, { { id, c.stateValue } });
            const auto state = host.getState();
            host.process (channels.next (0.1f), blockSize, { { id, 0.0 } });

            // The not-a-number arrives through the controller, as from a host's generic editor.
            host.setParamNormalized (id, std::numeric_limits<double>::quiet_NaN());
            host.process (channels.next (0.1f), blockSize);
            EXPECT_FALSE (kestrovan::test::parameterTextInState (host.getState(), c.id).containsIgnoreCase ("nan"));

            double expected = c.stateValue, expectedPlain = c.statePlain;

            if (byProgram)
            {
                const auto program = host.programValue (c.program);
                ASSERT_GE (program, 0.0);
                host.setParamNormalized (host.programParameterId(), program);
                expected = c.programValue;
                expectedPlain = c.programPlain;
            }
            else
            {
                ASSERT_TRUE (host.setState (state));
            }

            // What comes back goes on to the controller, as hosts pass it on; a change made on the
            // host's user-interface thread (Windows) reached the controller directly.
            for (const auto& [changed, value] : host.process (channels.next (0.1f), blockSize))
                host.setParamNormalized (changed, value);

            host.stop();
            EXPECT_NEAR (host.getParamNormalized (id), expected, 1.0e-4);

            const auto saved = kestrovan::test::parameterTextInState (host.getState(), c.id);
            EXPECT_FALSE (saved.containsIgnoreCase ("nan")) << saved;
            EXPECT_NEAR (saved.getDoubleValue(), expectedPlain, 1.0e-3) << saved;
        }
    }
}

// A project reopened in a host: the host sets the saved state and processes. The preset comes back
// clean or modified exactly as it was saved, also after the plug-in has told the host every
// restored value again.
TEST (Vst3Interface, ARestoredPresetIsCleanOrModifiedAsSaved)
{
    for (const bool savedModified : { false, true })
    {
        SCOPED_TRACE (savedModified ? "saved modified" : "saved clean");
        Vst3TestHost host;
        ASSERT_TRUE (host.isLoaded());
        host.useStereoMainBuses();
        host.start (sampleRate, blockSize);
        Channels channels (2, 2, 2);
        host.setParamNormalized (host.programParameterId(), host.programValue ("Pop Lead"));
        host.process (channels.next (0.1f), blockSize, { { host.parameterId ("Target"), 0.4 } });

        const auto original = host.getState();
        auto saved = juce::AudioProcessor::getXmlFromBinary (original.getData(), (int) original.getSize());
        ASSERT_NE (saved, nullptr);
        saved->setAttribute ("dirty", savedModified ? 1 : 0);
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (*saved, state);
        host.stop();

        Vst3TestHost reopened;
        ASSERT_TRUE (reopened.isLoaded());
        reopened.useStereoMainBuses();
        ASSERT_TRUE (reopened.setState (state));
        reopened.start (sampleRate, blockSize);

        for (int block = 0; block < 20; ++block)
        {
            for (const auto& [changed, value] : reopened.process (channels.next (0.1f), blockSize))
                reopened.setParamNormalized (changed, value);

            kestrovan::test::pumpMessages (10);
        }

        reopened.stop();
        const auto reopenedState = reopened.getState();
        const auto restored = juce::AudioProcessor::getXmlFromBinary (reopenedState.getData(), (int) reopenedState.getSize());
        ASSERT_NE (restored, nullptr);
        EXPECT_EQ (restored->getStringAttribute ("preset"), "Pop Lead");
        EXPECT_EQ (restored->getIntAttribute ("dirty"), savedModified ? 1 : 0);
        EXPECT_NEAR (reopened.getParamNormalized (reopened.parameterId ("Target")), 0.4, 1.0e-4);
    }
}

namespace
{
using Kind = Vst3TestHost::HostCall::Kind;

// The gestures and edits of one parameter, in the order the host received them.
std::vector<Vst3TestHost::HostCall> callsFor (const std::vector<Vst3TestHost::HostCall>& calls, unsigned int id)
{
    std::vector<Vst3TestHost::HostCall> found;

    for (const auto& call : calls)
        if (call.parameterId == id && call.kind != Kind::restartComponent)
            found.push_back (call);

    return found;
}

// `blocks` blocks of a vocal that is quiet and loud by turns, Automation = Write from the first on;
// the test's own message loop runs for `pumpMilliseconds` after each.
void rollInWriteMode (Vst3TestHost& host, Channels& channels, int blocks, int pumpMilliseconds)
{
    for (int block = 0; block < blocks; ++block)
    {
        host.process (channels.next (block % 20 < 10 ? 0.05f : 0.5f), blockSize,
                      block == 0 ? std::vector<std::pair<unsigned int, double>> { { host.parameterId ("Automation"), 0.5 } }
                                 : std::vector<std::pair<unsigned int, double>> {});
        kestrovan::test::pumpMessages (pumpMilliseconds);
    }
}

// Every begin is followed by its end before the next begin, and every edit falls inside a gesture.
void expectOneGestureAtATime (const std::vector<Vst3TestHost::HostCall>& calls)
{
    bool open = false;

    for (size_t i = 0; i < calls.size(); ++i)
    {
        const auto& call = calls[i];
        const auto where = "call " + std::to_string (i) + (call.onAudioThread ? " (audio thread)" : " (user-interface thread)");

        if (call.kind == Kind::beginEdit)
            EXPECT_FALSE (open) << where << ": a gesture begins while another is open";
        else
            EXPECT_TRUE (open) << where << ": " << (call.kind == Kind::endEdit ? "an end" : "an edit") << " outside a gesture";

        if (call.kind == Kind::beginEdit || call.kind == Kind::endEdit)
            open = call.kind == Kind::beginEdit;
    }

    EXPECT_FALSE (open) << "a gesture is left open";
}
} // namespace

// A host that withdraws its handler after deactivating the plug-in never hears from the plug-in
// again through it, also while the plug-in goes away with Write still on; the gesture of the
// pass was closed before.
TEST (Vst3Interface, NeverCallsTheHandlerAfterTheHostWithdrewIt)
{
    Vst3TestHost host;
    ASSERT_TRUE (host.isLoaded());
    const auto riderGain = host.parameterId ("Rider Gain");
    host.useStereoMainBuses();
    host.start (sampleRate, blockSize);
    Channels channels (2, 2, 2);

    rollInWriteMode (host, channels, 100, 10);

    host.close();
    const auto calls = host.takeHostCalls();

    for (const auto& call : calls)
        EXPECT_FALSE (call.afterWithdrawal) << "call " << (int) call.kind << " after the host withdrew its handler";

    const auto ride = callsFor (calls, riderGain);
    ASSERT_FALSE (ride.empty());
    EXPECT_EQ (ride.front().kind, Kind::beginEdit);
    expectOneGestureAtATime (ride);
}

// An export or a freewheeling run is no pass to record: nothing reaches the host's handler.
TEST (Vst3Interface, WritesNothingToTheHandlerWhileProcessingOffline)
{
    Vst3TestHost host;
    ASSERT_TRUE (host.isLoaded());
    const auto riderGain = host.parameterId ("Rider Gain");
    host.useStereoMainBuses();
    host.start (sampleRate, blockSize, true);
    Channels channels (2, 2, 2);

    rollInWriteMode (host, channels, 200, 2);

    host.stop();
    EXPECT_TRUE (callsFor (host.takeHostCalls(), riderGain).empty());
}

#if JUCE_LINUX || JUCE_BSD
// A Linux host runs the plug-in's event loop only while the plug-in's editor is open: before, the
// audio thread writes the ride; while it is open, the user-interface thread; after, the audio
// thread again. Across both hand-overs the host sees one gesture at a time, and the ride goes on
// in every stretch: as edits where the host handed over its handler before connecting, as the
// parameter's changes where it set its handler only afterwards.
TEST (Vst3Interface, HandsTheRideOverWithOneGestureAtATimeWhenTheEditorOpensAndCloses)
{
    for (const auto order : { Vst3TestHost::HandlerOrder::beforeConnecting, Vst3TestHost::HandlerOrder::afterConnecting })
    {
        const bool handlerBeforeConnecting = order == Vst3TestHost::HandlerOrder::beforeConnecting;
        SCOPED_TRACE (handlerBeforeConnecting ? "handler set before connecting" : "handler set after connecting");
        Vst3TestHost host (order);
        ASSERT_TRUE (host.isLoaded());
        const auto riderGain = host.parameterId ("Rider Gain");
        host.useStereoMainBuses();
        host.start (sampleRate, blockSize);
        Channels channels (2, 2, 2);
        int block = 0;

        // One stretch of a vocal whose level swells by +-9 dB every 1.6 s, which the rider follows
        // within its widest range; returns the ride's values sent back.
        auto roll = [&] (int blocks, bool editorOpen, double automation)
        {
            std::set<double> sentBack;

            for (int i = 0; i < blocks; ++i, ++block)
            {
                std::vector<std::pair<unsigned int, double>> changes;

                if (i == 0)
                    changes = { { host.parameterId ("Automation"), automation },
                                { host.parameterId ("Range Min"), 0.0 },
                                { host.parameterId ("Range Max"), 1.0 } };

                const auto levelDb = -21.0 + 9.0 * std::sin (2.0 * std::numbers::pi * block * blockSize / sampleRate / 1.6);
                const auto out = host.process (channels.next ((float) juce::Decibels::decibelsToGain (levelDb)), blockSize, changes);

                if (const auto found = out.find (riderGain); found != out.end())
                    sentBack.insert (found->second);

                if (editorOpen)
                    host.runHostLoop (10);
                else
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }

            return sentBack;
        };

        auto editsIn = [&] (const std::vector<Vst3TestHost::HostCall>& calls, bool audioThread)
        {
            return std::count_if (calls.begin(), calls.end(), [&] (const auto& call)
                                  { return call.kind == Kind::performEdit && call.onAudioThread == audioThread; });
        };

        const auto before = roll (100, false, 0.5);
        const auto beforeCalls = callsFor (host.takeHostCalls(), riderGain);
        ASSERT_TRUE (host.openEditor());
        roll (100, true, 0.5);
        const auto openCalls = callsFor (host.takeHostCalls(), riderGain);
        host.closeEditor();
        const auto after = roll (100, false, 0.5);
        roll (10, false, 0.0);
        host.stop();
        const auto afterCalls = callsFor (host.takeHostCalls(), riderGain);

        std::vector<Vst3TestHost::HostCall> all (beforeCalls);
        all.insert (all.end(), openCalls.begin(), openCalls.end());
        all.insert (all.end(), afterCalls.begin(), afterCalls.end());
        expectOneGestureAtATime (all);
        EXPECT_GE (editsIn (openCalls, false), 3) << "the ride from the user-interface thread while the editor is open";

        if (handlerBeforeConnecting)
        {
            EXPECT_GE (editsIn (beforeCalls, true), 3) << "the ride from the audio thread before the editor opened";
            EXPECT_GE (editsIn (afterCalls, true), 3) << "the ride from the audio thread after the editor closed";
        }
        else
        {
            EXPECT_EQ (editsIn (beforeCalls, true) + editsIn (afterCalls, true), 0);
            EXPECT_GE (before.size(), 3u) << "the ride as the parameter's changes before the editor opened";
            EXPECT_GE (after.size(), 3u) << "the ride as the parameter's changes after the editor closed";
        }
    }
}
#endif
