// What a VST3 host sees of the built plug-in bundle.
#include <juce_audio_processors/juce_audio_processors.h>

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>


namespace
{
// Scans the bundle path given at build time and returns a copy of the description only when
// exactly one plug-in type is found; none or several give nullptr, which every caller treats as a
// failed load. The copy is needed because `found` owns its entries and is destroyed on return.
std::unique_ptr<juce::PluginDescription> describePlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, KESTROVAN_VST3_PATH);

    if (found.size() != 1)
        return nullptr;

    return std::make_unique<juce::PluginDescription> (*found[0]);
}

// A missing description returns nullptr before any instance is tried; a non-empty error string
// records a non-fatal failure, but the instance is still returned so the caller's own null check
// stops the test.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate = 48000.0, int blockSize = 512)
{
    auto description = describePlugin();

    if (description == nullptr)
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// Names are taken at up to 100 characters in the order the host sees them, so the whole list can
// be compared at once, order included.
juce::StringArray parameterNames (juce::AudioProcessor& processor)
{
    juce::StringArray names;

    for (auto* parameter : processor.getParameters())
        names.add (parameter->getName (100));

    return names;
}

// Feeds the plug-in a vocal-like tone block after block on its own thread, as a host's audio
// callback does, until stopped.
class AudioThread
{
public:
    // The thread starts only in the constructor body, after every member, the atomics included,
    // has been initialised, so run() never sees a half-built object.
    AudioThread (juce::AudioPluginInstance& p, int blockSize) : plugin (p), buffer (2, blockSize)
    {
        thread = std::thread ([this] { run(); });
    }

    // Stopping in the destructor joins the thread even when an ASSERT leaves the test early; an
    // unjoined std::thread would end the process when destroyed.
    ~AudioThread() { stop(); }

    // Clearing the flag lets the current block finish before the loop ends; the joinable check
    // makes a second call, such as the destructor's after an explicit stop(), do nothing.
    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    int blocksProcessed() const { return blocks.load(); }
    bool allFinite() const { return finite.load(); }

private:
    void run()
    {
        juce::MidiBuffer midi;
        double phase = 0.0;

        // Each round fills both channels with a continuous 220 Hz sine at 0.3, processes it,
        // checks channel 0 for non-finite samples, counts the block and pauses.
        while (running)
        {
            for (int s = 0; s < buffer.getNumSamples(); ++s)
            {
                const auto v = 0.3f * (float) std::sin (phase);
                phase += 2.0 * std::numbers::pi * 220.0 / 48000.0;
                buffer.setSample (0, s, v);
                buffer.setSample (1, s, v);
            }

            plugin.processBlock (buffer, midi);

            for (int s = 0; s < buffer.getNumSamples(); ++s)
                if (! std::isfinite (buffer.getSample (0, s)))
                    finite = false;

            ++blocks;
            // With this pause, blocks come about every 2 ms plus processing time, faster than the
            // 5.3 ms a 256-sample block lasts at 48 kHz, so audio keeps pressing on the plug-in
            // while the editor works.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> buffer;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread thread;
};

// Matches on the same 100-character names as parameterNames; an unknown name records a failure and
// returns nullptr.
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    ADD_FAILURE() << name;
    return nullptr;
}

// JUCE's VST3 hosting refreshes its own parameter values when it loads a state, not when the
// plug-in changes them itself; a second instance given this one's state shows what it holds.
std::unique_ptr<juce::AudioPluginInstance> copyThroughState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    // The state is read before the copy is made; if loading fails, nullptr comes back and the
    // state is dropped.
    auto copy = loadPlugin();

    if (copy != nullptr)
        copy->setStateInformation (state.getData(), (int) state.getSize());

    return copy;
}

// What JUCE's VST3 hosting keeps for a plug-in: the component's own state block, in base64, inside
// an XML of its own, which the host hands back to the component as it stands.
juce::MemoryBlock hostStateAround (const juce::String& pluginStateText)
{
    // The component block is a four-byte marker, then the text's UTF-8 byte count as a 32-bit int,
    // then the text itself and a closing zero byte.
    juce::MemoryOutputStream component;
    component.write ("VC2!", 4);
    component.writeInt ((int) pluginStateText.getNumBytesAsUTF8());
    component << pluginStateText;
    component.writeByte (0);

    // The base64 of that block sits in an element of its own, and copyXmlToBinary gives the binary
    // form setStateInformation takes, so the text reaches the plug-in's own state reader by the
    // host's route.
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (component.getMemoryBlock().toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

// The user preset folder the plug-in reads, inside the scratch folders of this test run.
juce::File userPresetFolder()
{
#if JUCE_WINDOWS
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#else
    // Outside Windows the folder comes straight from XDG_CONFIG_HOME, so the test run has to set
    // that variable for the plug-in and the test to agree.
    const juce::File appData (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
#endif
    return appData.getChildFile ("HALDENMOORAUDIO").getChildFile ("KESTROVAN").getChildFile ("Presets");
}
} // namespace

TEST (PluginHost, DescribesItself)
{
    auto description = describePlugin();
    ASSERT_NE (description, nullptr) << KESTROVAN_VST3_PATH;

    EXPECT_EQ (description->name, "KESTROVAN");
    EXPECT_EQ (description->manufacturerName, "HALDENMOORAUDIO");
    EXPECT_EQ (description->version, "1.0.0");
    EXPECT_EQ (description->category, "Fx|Dynamics");
    EXPECT_FALSE (description->isInstrument);
}

TEST (PluginHost, ShowsItsBusesAndParameters)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // Zero latency and no tail mean a host needs no delay compensation or extra processing after
    // the input stops.
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());

    // Two inputs (main and sidechain) and one output; the sidechain starts disabled, so a host
    // that never routes it sees plain stereo in and out.
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (plugin->getBus (true, 1)->isEnabled());

    const juce::StringArray expected {
        "Target", "Vocal Sensitivity", "Hold", "Speed", "Attack", "Release", "Dynamics",
        "Range Min", "Range Max", "Idle Gain", "Idle Return", "Manual Rider", "Rider Gain",
        "Automation", "Music Follow", "Music Sensitivity", "Music Reference", "Breath Protection",
        "Breath Sensitivity", "Breath Hold", "Sibilance Protection", "Sibilance Sensitivity",
        "Output", "Bypass", "Clip Guard"
    };
    // With more than one program the VST3 wrapper adds its program-change parameter at the end.
    auto names = parameterNames (*plugin);
    // The last name is checked and removed first, so the rest can be compared with the expected
    // list in order.
    EXPECT_EQ (names[names.size() - 1], "Program");
    names.remove (names.size() - 1);
    EXPECT_EQ (names, expected);

    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        EXPECT_TRUE (plugin->getProgramName (i).isNotEmpty()) << i;
}

TEST (PluginHost, ListsThePresetsAsPrograms)
{
    const auto folder = userPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Host Check.kvpreset");
    // The file holds only a target of -7 dB; it is written before loading so that the instance
    // lists it among its programs.
    ASSERT_TRUE (file.replaceWithText (
        R"(<KESTROVAN version="1" preset="Host Check"><PARAM id="target" value="-7.0"/></KESTROVAN>)"));

    auto plugin = loadPlugin();
    // The file goes before any assertion can end the test, so a failed load leaves nothing behind
    // for later runs; the checks below expect the program list to have been built when the
    // instance loaded.
    file.deleteFile();
    ASSERT_NE (plugin, nullptr);

    // "Init", the 106 factory presets, then the user's.
    ASSERT_EQ (plugin->getNumPrograms(), 108);
    EXPECT_EQ (plugin->getProgramName (0), "Init");
    EXPECT_EQ (plugin->getProgramName (1), "Natural Vocal");
    EXPECT_EQ (plugin->getProgramName (106), "Sibilant Safe");
    EXPECT_EQ (plugin->getProgramName (107), "Host Check");

    // For example -21 dB gives 21/42 = 0.5, -19 dB gives 23/42 ≈ 0.548 and -7 dB gives 35/42 ≈
    // 0.833.
    const auto targetAt = [] (float db) { return (db + 42.0f) / 42.0f; }; // -42 to 0 dB, linear
    const auto attackText = [] (juce::AudioProcessor& p)
    {
        auto* attack = findParameter (p, "Attack");
        return attack != nullptr ? attack->getText (attack->getValue(), 100) : juce::String();
    };
    EXPECT_NEAR (findParameter (*plugin, "Target")->getValue(), targetAt (-21.0f), 1.0e-4f);

    plugin->setCurrentProgram (3); // "Tight Lead": target -19 dB, attack 15 ms
    // The program's values are read on the copy, since the original instance's host-side values
    // are not refreshed by a program change.
    auto tightLead = copyThroughState (*plugin);
    ASSERT_NE (tightLead, nullptr);
    EXPECT_NEAR (findParameter (*tightLead, "Target")->getValue(), targetAt (-19.0f), 1.0e-4f);
    EXPECT_EQ (attackText (*tightLead), "15");

    plugin->setCurrentProgram (107);
    auto hostCheck = copyThroughState (*plugin);
    ASSERT_NE (hostCheck, nullptr);
    EXPECT_NEAR (findParameter (*hostCheck, "Target")->getValue(), targetAt (-7.0f), 1.0e-4f);
    EXPECT_EQ (attackText (*hostCheck), "30"); // missing from the file: its default
}

TEST (PluginHost, RoundTripsItsState)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // Index 0 is "Target", the first name in the expected list.
    auto* target = plugin->getParameters()[0];
    target->setValueNotifyingHost (0.25f);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 8u);

    // Moving the value away first shows that the restore set it back, not that it was left as it
    // was.
    target->setValueNotifyingHost (0.9f);
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_NEAR (target->getValue(), 0.25f, 1.0e-4f);

    // A second, fresh instance takes the same state.
    auto other = loadPlugin();
    ASSERT_NE (other, nullptr);
    other->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_NEAR (other->getParameters()[0]->getValue(), 0.25f, 1.0e-4f);
}

// A damaged or hostile project must not take the host down: the plug-in refuses such a state and
// keeps the one it had.
TEST (PluginHost, RefusesHostileStatesAndKeepsItsOwn)
{
    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    auto* target = plugin->getParameters()[0];
    target->setValueNotifyingHost (0.25f);
    // The instance is prepared so that processBlock below runs on a prepared engine after each
    // refused state.
    plugin->prepareToPlay (48000.0, 256);

    const struct { const char* what; juce::String text; } cases[] = {
        { "nesting 50000 deep", "<KESTROVAN version=\"1\">" + juce::String::repeatedString ("<a>", 50000)
                                    + juce::String::repeatedString ("</a>", 50000) + "</KESTROVAN>" },
        { "a self-referencing entity", "<!DOCTYPE KESTROVAN [<!ENTITY a \"xx&a;\">]><KESTROVAN preset=\"&a;\"/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each text is wrapped exactly as a saved project would hold it, so the refusal is tested
        // through the host's own path.
        const auto state = hostStateAround (c.text);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_NEAR (target->getValue(), 0.25f, 1.0e-4f);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        buffer.clear();
        // A single 0.5 impulse on a cleared buffer; a finite output there shows the engine still
        // processes after the refused load.
        buffer.setSample (0, 10, 0.5f);
        plugin->processBlock (buffer, midi);
        EXPECT_TRUE (std::isfinite (buffer.getSample (0, 10)));
    }

    plugin->releaseResources();
}

TEST (PluginHost, ProcessesAudioWithASidechainAtCommonRates)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const int blockSize = 256;
        auto plugin = loadPlugin (rate, blockSize);
        ASSERT_NE (plugin, nullptr);

        auto layout = plugin->getBusesLayout();
        // Enabling the sidechain as stereo gives four input channels: main in 0 and 1, sidechain
        // in 2 and 3.
        layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
        ASSERT_TRUE (plugin->setBusesLayout (layout));
        ASSERT_TRUE (plugin->getBus (true, 1)->isEnabled());

        plugin->prepareToPlay (rate, blockSize);

        const int numChannels = plugin->getTotalNumInputChannels();
        ASSERT_EQ (numChannels, 4);
        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;
        float peak = 0.0f;

        // About one second per rate: 44100 / 256 truncates to 172 blocks, 48000 gives 187 and
        // 96000 gives 375.
        for (int block = 0; block < (int) (rate / blockSize); ++block)
        {
            for (int s = 0; s < blockSize; ++s)
            {
                const float vocal = 0.3f * (float) std::sin (phase);
                // At 0.37 of the vocal's phase the sidechain carries about 81 Hz at 0.5, louder
                // than the vocal.
                const float music = 0.5f * (float) std::sin (phase * 0.37);
                phase += 2.0 * std::numbers::pi * 220.0 / rate;
                buffer.setSample (0, s, vocal);
                buffer.setSample (1, s, vocal);
                buffer.setSample (2, s, music);
                buffer.setSample (3, s, music);
            }

            plugin->processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
                for (int s = 0; s < blockSize; ++s)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (channel, s)));

            // After processBlock channels 0 and 1 hold the output, so this tracks the processed
            // vocal's peak.
            peak = std::max (peak, buffer.getMagnitude (0, 0, blockSize));
        }

        plugin->releaseResources();
        // A peak above 0.05 from a 0.3 input shows the vocal was not muted at any rate.
        EXPECT_GT (peak, 0.05f);
    }
}

TEST (PluginHost, OpensResizesAndClosesItsEditorWhileAudioRuns)
{
    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    plugin->prepareToPlay (48000.0, 256);

    // The audio thread starts before the first editor opens and runs through both rounds, so
    // opening, resizing and closing all happen while blocks are processed.
    AudioThread audio (*plugin, 256);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        // The test owns the editor and deletes it itself through reset() at the end of each round.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // The plug-in's editor opens at 90 % of its 1440 x 900 canvas.
        EXPECT_EQ (editor->getWidth(), 1296);
        EXPECT_EQ (editor->getHeight(), 810);

        kestrovan::test::pumpMessages (150);
        editor->setSize (1440, 900);
        // The wider size is checked only after the message loop has had time to handle it.
        kestrovan::test::pumpMessages (500); // past the deferred rendering of the background
        EXPECT_EQ (editor->getWidth(), 1440);

        editor.reset();
        // Pending messages run after the editor is deleted, before the next round opens a new one.
        kestrovan::test::pumpMessages (50);
    }

    // The count is taken while audio still runs; more than 10 blocks shows the audio thread was
    // not blocked by the editor work.
    const int blocksWithEditor = audio.blocksProcessed();
    kestrovan::test::pumpMessages (30);
    audio.stop();

    EXPECT_GT (blocksWithEditor, 10);
    EXPECT_TRUE (audio.allFinite());
    plugin->releaseResources();
}
