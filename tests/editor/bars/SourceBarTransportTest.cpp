// The source bar's transport, driven with the mouse: play, pause, stop, loop, seeking on the
// waveform, the open dialog where there is nothing to play, and switching the source while the
// audio thread plays the file.
#include "support/MessageLoop.h"
#include "support/editor/SourceBarRig.h"

namespace kestrovan
{
namespace
{
using Source = KestrovanAudioProcessor::InputSource;


class SourceBarTransport : public test::SourceBarRig
{
protected:
    FilePlayer& player() { return *processor->filePlayer; }
};

TEST_F (SourceBarTransport, PlaysPausesStopsAndLoopsTheFile)
{
    prepare();
    ASSERT_TRUE (bar->openFile (makeToneFile ("take.wav", 4.0)));
    bar->tick();
    EXPECT_TRUE (SourceBarTestAccess::showsPause (*bar));

    test::AudioThread audio (*processor);
    const auto passes = [this] (double seconds)
    { return test::runMessagesUntil ([this, seconds] { return player().getPosition() > seconds; }, 20000); };
    ASSERT_TRUE (passes (0.1));

    click (test::barButton::play);
    EXPECT_FALSE (player().isPlaying());
    bar->tick();
    EXPECT_FALSE (SourceBarTestAccess::showsPause (*bar));
    const double pausedAt = player().getPosition();
    test::pumpMessages (50);
    EXPECT_EQ (player().getPosition(), pausedAt);

    click (test::barButton::play);
    EXPECT_TRUE (player().isPlaying());
    EXPECT_TRUE (passes (pausedAt + 0.1));

    click (test::barButton::stop);
    EXPECT_FALSE (player().isPlaying());
    EXPECT_EQ (player().getPosition(), 0.0);
    EXPECT_EQ (processor->inputSource.load(), Source::audioFile);

    for (const bool looping : { false, true })
    {
        click (test::barButton::loop);
        EXPECT_EQ (player().isLooping(), looping);
        EXPECT_EQ (iconButton (test::barButton::loop).isActive(), looping);
    }
}

TEST_F (SourceBarTransport, AClickOrADragOnTheWaveformSeeks)
{
    prepare();
    ASSERT_TRUE (bar->openFile (makeToneFile ("take.wav", 10.0)));
    click (test::barButton::loop); // a looping file's end is its start
    const double length = player().getLengthInSeconds();
    ASSERT_NEAR (length, 10.0, 0.001);
    const auto area = SourceBarTestAccess::content (*bar);
    const double pixel = length / (area.getWidth() - 92);

    clickAt (waveformPoint (0.25));
    EXPECT_NEAR (player().getPosition(), 0.25 * length, pixel);

    mouse->drag (waveformPoint (0.1).toFloat(), waveformPoint (0.75).toFloat());
    EXPECT_NEAR (player().getPosition(), 0.75 * length, pixel);

    // Dragged down out of the area on the way to 0.9: seeking stops where the pointer left, near
    // a quarter of the way (the area ends 15 px below the start, the path goes 62 px down).
    const auto end = waveformPoint (0.9).toFloat().withY ((float) area.getBottom() + 40.0f);
    mouse->drag (waveformPoint (0.3).toFloat(), end);
    EXPECT_GT (player().getPosition(), 0.35 * length);
    EXPECT_LT (player().getPosition(), 0.5 * length);

    // The name and time column right of the waveform seeks to the end.
    clickAt ({ area.getRight() - 20, area.getCentreY() });
    EXPECT_NEAR (player().getPosition(), length, 0.001);
}

TEST_F (SourceBarTransport, WithNothingToPlayTheOpenDialogComesUpAndTheSourceStays)
{
    const struct
    {
        const char* what;
        Source source;
        bool onWaveform; // else the play button
        bool opensDialog;
    } cases[] = {
        { "play in live mode", Source::liveInput, false, true },
        { "play in file mode", Source::audioFile, false, true },
        { "the empty file view", Source::audioFile, true, true },
        { "the live strip", Source::liveInput, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bar->setInputSource (c.source);

        if (c.onWaveform)
            clickAt (waveformPoint (0.5));
        else
            click (test::barButton::play);

        EXPECT_EQ (test::findFileDialog() != nullptr, c.opensDialog);
        EXPECT_EQ (processor->inputSource.load(), c.source);

        if (c.opensDialog)
            test::cancelFileDialog();

        EXPECT_FALSE (player().hasFile());
    }
}

TEST_F (SourceBarTransport, StopInLiveModeRewindsTheFileAndKeepsTheLiveInput)
{
    prepare();
    ASSERT_TRUE (bar->openFile (makeToneFile ("take.wav", 4.0)));
    test::AudioThread audio (*processor);
    ASSERT_TRUE (test::runMessagesUntil ([this] { return player().getPosition() > 0.1; }, 20000));
    click (test::barButton::live);

    click (test::barButton::stop);
    EXPECT_EQ (player().getPosition(), 0.0);
    EXPECT_EQ (processor->inputSource.load(), Source::liveInput);
    EXPECT_TRUE (button (test::barButton::live).getToggleState());
}

// Switching to the live input while the file plays pauses the file first, while the audio thread
// still renders it: the file fades out in its next block. Switched the other way round, nothing
// renders the file any more, the message thread waits up to a second for a fade that never comes
// and the file is cut off mid-wave.
TEST_F (SourceBarTransport, SwitchingToTheLiveInputFadesThePlayingFileOut)
{
    test::setParameter (*processor, "bypass", 1.0f); // the output is the input
    prepare();

    // Shorter than the read-ahead, so once read it never runs dry.
    ASSERT_TRUE (bar->openFile (makeConstantFile ("level.wav", 0.5, 0.5f)));
    const float live = -0.25f;

    test::AudioThread audio (*processor, live);
    ASSERT_TRUE (test::runMessagesUntil ([&audio] { return std::abs (audio.newest() - 0.5f) < 1.0e-3f; }, 20000));

    click (test::barButton::live);
    ASSERT_TRUE (test::runMessagesUntil ([&] { return std::abs (audio.newest() - live) < 1.0e-3f; }, 20000));
    const auto output = audio.takeOutput();

    const auto firstLive = std::find_if (output.begin(), output.end(), [live] (float x) { return std::abs (x - live) < 1.0e-3f; });
    ASSERT_NE (firstLive, output.begin());
    EXPECT_NEAR (*(firstLive - 1), 0.0f, 1.0e-3f) << "the file was cut off instead of fading out";
    EXPECT_FALSE (player().isPlaying());
}
} // namespace
} // namespace kestrovan
