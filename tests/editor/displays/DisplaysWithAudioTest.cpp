// The whole editor of the plug-in and of the standalone application while a sung signal runs
// through the processor, block by block between the editor's ticks, as a host or the live input
// delivers it. The meters, the rider display and the gain history must move; the pictures are
// saved under the build folder's artefacts for a person to look at.
#include "support/editor/ArtefactImage.h"
#include "support/editor/EditorFixture.h"
#include "support/editor/EditorTestSupport.h"

#include <cmath>
#include <numbers>

namespace kestrovan
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int samplesPerTick = 1584; // 33 ms
constexpr double seconds = 7.4; // ends inside the last phrase

// Sung phrases: a voice-like tone (a fundamental with falling harmonics and a little vibrato),
// four syllables a second, 1.6 s phrases with 0.4 s breaths, each phrase at another level, so
// the rider adds gain to some and takes it from others.
std::vector<float> phrases()
{
    const float phraseDb[] = { -16.0f, -34.0f, -12.0f, -32.0f };
    std::vector<float> samples ((size_t) (sampleRate * seconds));
    double phase = 0.0;

    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double t = (double) i / sampleRate;
        const int phrase = (int) (t / 2.0);
        const double inPhrase = t - 2.0 * phrase;

        if (inPhrase >= 1.6)
            continue;

        const double syllable = 0.55 + 0.45 * std::sin (2.0 * std::numbers::pi * 4.0 * inPhrase);
        const double amplitude = std::sqrt (2.0) * std::pow (10.0, phraseDb[phrase % 4] / 20.0) * syllable;
        phase += 2.0 * std::numbers::pi * 220.0 * (1.0 + 0.01 * std::sin (2.0 * std::numbers::pi * 5.0 * t)) / sampleRate;
        samples[i] = (float) (amplitude * (0.8 * std::sin (phase) + 0.3 * std::sin (2.0 * phase) + 0.15 * std::sin (3.0 * phase)));
    }

    return samples;
}

// Pixels of the area that differ between the two pictures.
int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! test::nearColour (a.getPixelAt (x, y), b.getPixelAt (x, y), 4))
                ++count;

    return count;
}

class DisplaysWithAudio : public test::EditorTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (DisplaysWithAudio, MetersFaderAndHistoryMove)
{
    const bool standalone = GetParam();
    auto processor = test::makeProcessor (standalone);
    processor->prepareToPlay (sampleRate, samplesPerTick);
    const auto signal = phrases();

    test::TestEditor editor (*processor);
    editor.setInterfaceScale (1.0f);
    editor.tick (10);
    ASSERT_TRUE (editor.waitForBackground());
    const auto silent = test::render (editor, juce::Colours::black);

    juce::AudioBuffer<float> block (2, samplesPerTick);
    juce::MidiBuffer midi;

    for (int start = 0; start + samplesPerTick <= (int) signal.size(); start += samplesPerTick)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, signal.data() + start, samplesPerTick);

        processor->processBlock (block, midi);
        editor.tick();
    }

    const auto playing = test::render (editor, juce::Colours::black);
    test::saveArtefact (playing, standalone ? "editor-StandalonePlaying" : "editor-PluginPlaying");

    // Canvas units are pixels at this size; the bottom row starts at 692 in the standalone
    // application and at 750 in the plug-in.
    const int d = standalone ? 692 : 750;
    const struct
    {
        const char* what;
        juce::Rectangle<int> area;
    } widgets[] = { { "input meter", { 1306, d + 10, 36, 114 } },
                    { "output meter", { 1344, d + 10, 58, 114 } },
                    { "fader", { 640 + 189, 124, 150, standalone ? 356 : 414 } },
                    { "gain text", { 640, 124, 402, 38 } },
                    { "gain history", { 38, d + 34, 1100, 88 } },
                    { "readout", { 282, 130, 312, 76 } } };

    for (const auto& widget : widgets)
        EXPECT_GT (changedPixels (silent, playing, widget.area), widget.area.getWidth() * widget.area.getHeight() / 50)
            << widget.what;

    EXPECT_GT (std::abs (processor->rider.appliedGainDb.load()), 1.0f) << "the rider rode the last phrase";
}

INSTANTIATE_TEST_SUITE_P (Editor, DisplaysWithAudio, ::testing::Values (false, true),
                          [] (const auto& info) { return std::string (info.param ? "Standalone" : "Plugin"); });
} // namespace
} // namespace kestrovan
