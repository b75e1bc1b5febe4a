// The standalone application's editor with its source bar playing a file (waveform, playhead and
// a status message), recording, and on the live input, saved as PNG under the build folder's
// artefacts for a person to look at: the whole window, and the bar at twice the size.
#include "editor/bars/SourceBar.h"
#include "editor/look/Skins.h"
#include "engine/processor/ScopeFifo.h"

#include "support/editor/ArtefactImage.h"
#include "support/editor/EditorFixture.h"
#include "support/editor/EditorTestSupport.h"
#include "support/editor/SourceBarRig.h"
#include "support/editor/TestStandaloneWrapper.h"

#include "support/TestSignals.h"

#include <cmath>

namespace kestrovan
{
namespace
{
// What the bar shows in a screenshot: a file with its "Saved to" message, a file being recorded,
// or the live input.
enum class Scene
{
    file,
    recording,
    live
};

struct SourceBarShot
{
    const char* name;
    Scene scene;
    // The index handed to setSkin before the editor is built.
    int skin;
};

class SourceBarScreenshot : public test::EditorTest, public ::testing::WithParamInterface<SourceBarShot>
{
protected:
    // A sung phrase: a tone that swells and fades, with a louder word in the middle.
    juce::File makeVocal()
    {
        const auto file = temp.folder.getChildFile ("lead vocal take 3.wav");
        const double rate = 48000.0;
        const int frames = (int) (rate * 24.0);
        juce::AudioBuffer<float> buffer (2, frames);

        for (int i = 0; i < frames; ++i)
        {
            const double t = i / rate;
            // The swell |sin(pi t / 3)|^0.7 rises and falls every 3 s, a slower sine moves its
            // size between 0.1 and 0.6, and between 10 and 12.5 s it is 1.8 times louder.
            const double envelope = std::pow (std::abs (std::sin (juce::MathConstants<double>::pi * t / 3.0)), 0.7)
                                  * (0.35 + 0.25 * std::sin (t * 1.7)) * (t > 10.0 && t < 12.5 ? 1.8 : 1.0);
            // A 196 Hz tone; the right channel is 0.8 of the left, so the two differ in the
            // waveform.
            const auto x = (float) (envelope * std::sin (juce::MathConstants<double>::twoPi * 196.0 * t));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, 0.8f * x);
        }

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 24, {}, 0));
        EXPECT_TRUE (writer != nullptr && writer->writeFromAudioSampleBuffer (buffer, 0, frames));
        return file;
    }

    void runBlocks (KestrovanAudioProcessor& processor, int count)
    {
        // As many channels as the processor uses on either side, and 512 samples to match
        // prepareToPlay.
        juce::AudioBuffer<float> block (std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), 512);
        juce::MidiBuffer midi;

        for (int i = 0; i < count; ++i)
        {
            // Each block enters silent, so what comes out is the file being played.
            block.clear();
            processor.processBlock (block, midi);
        }
    }

    test::TemporaryFolder temp;
};

TEST_P (SourceBarScreenshot, IsSavedForReview)
{
    const auto& shot = GetParam();
    UiSettings::getShared()->setSkin (shot.skin);
    // Dialogs are kept inside the editor, so none of them opens outside the rendered window.
    SourceBar::useNativeDialogs = false;

    test::TestStandaloneWrapper wrapper;
    wrapper.device = std::make_unique<test::TestAudioDevice> ("Speakers (USB Audio)", 48000.0, 480, 2);

    auto processor = test::makeProcessor (true);
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    test::TestEditor editor (*processor);
    auto* bar = test::findChild<SourceBar> (editor.getCanvas());
    ASSERT_NE (bar, nullptr);

    if (shot.scene == Scene::live)
    {
        // A voice into the microphone: 240 ticks of levels that rise and fall.
        std::vector<float> tickSamples (1470);

        for (int tick = 0; tick < 240; ++tick)
        {
            // The level in dB is -48 + 40 |sin(0.07 tick)|, with the rise cut to a fifth for 7 of
            // every 37 ticks: tick 0 gives 10^(-48/20), about 0.004.
            const float level = (float) std::pow (10.0, (-48.0 + 40.0 * std::abs (std::sin (tick * 0.07)) * (tick % 37 < 30 ? 1.0 : 0.2)) / 20.0);
            for (size_t i = 0; i < tickSamples.size(); ++i)
                tickSamples[i] = level * (float) std::sin ((double) i * 0.09);

            processor->scopeFifo.write (tickSamples.data(), (int) tickSamples.size());
            editor.tick();
        }
    }
    else
    {
        ASSERT_TRUE (bar->openFile (makeVocal()));
        // The screenshot is only taken once the whole waveform has been read.
        ASSERT_TRUE (test::runMessagesUntil ([bar] { return bar->isWaveformComplete(); }, 20000));
        runBlocks (*processor, 10);
        // After 10 blocks recording begins and runs for 200; the file scene then stops it to show
        // the saved message.
        bar->toggleRecording();
        runBlocks (*processor, 200);

        if (shot.scene == Scene::file)
            bar->toggleRecording(); // "Saved to ..."

        // Puts the playhead at 9.3 s, just before the louder stretch.
        processor->filePlayer->setPosition (9.3);
    }

    editor.setInterfaceScale (1.0f);
    editor.tick (10);
    ASSERT_TRUE (editor.waitForBackground());
    test::saveArtefact (test::render (editor, juce::Colours::black), juce::String ("source-bar-") + shot.name);

    editor.setInterfaceScale (2.0f);
    editor.tick (10);
    ASSERT_TRUE (editor.waitForBackground());
    const auto large = test::render (editor, juce::Colours::black);
    // A region of the render at twice the scale, saved as the bar's close-up.
    test::saveArtefact (large.getClippedImage ({ 48, 1680, 2784, 88 }), juce::String ("source-bar-") + shot.name + "-bar");

    // Only the recording scene is still recording here; it is stopped before the recordings are
    // deleted.
    if (processor->recorder->isRecording())
        bar->toggleRecording();

    getRecordingsFolder().deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (SourceBar, SourceBarScreenshot,
                          ::testing::Values (SourceBarShot { "file", Scene::file, 0 }, SourceBarShot { "recording", Scene::recording, 1 },
                                             SourceBarShot { "live", Scene::live, 2 }, SourceBarShot { "live-pearl", Scene::live, 3 }),
                          [] (const auto& info) { return juce::String (info.param.name).removeCharacters ("-").toStdString(); });
} // namespace
} // namespace kestrovan
