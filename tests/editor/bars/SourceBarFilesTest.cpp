// Which files the source bar opens, how it writes times, and opening a file: a broken one leaves
// everything as it was, a good one is played and its waveform drawn, one that turns unreadable
// while it plays is stopped with the reason.
#include "editor/look/Skins.h"

#include "support/MessageLoop.h"
#include "support/editor/EditorTestSupport.h"
#include "support/editor/SourceBarRig.h"

#include "engine/files/DamagedFileFixtures.h"

namespace kestrovan
{
namespace
{
using Source = KestrovanAudioProcessor::InputSource;

class SourceBarFiles : public test::SourceBarRig
{
};

TEST_F (SourceBarFiles, OpensWholeExtensionsThePlayerReadsInAnyCase)
{
    const struct
    {
        const char* path;
        bool opens;
    } cases[] = {
        { "take.wav", true },   { "TAKE.WAV", true },  { "song.Mp3", true },    { "voice.flac", true },
        { "a.ogg", true },      { "a.opus", true },    { "a.aif", true },       { "a.aiff", true },
        { "a.bwf", true },      { "a.w", false },      { "a.og", false },       { "a.fla", false },
        { "a.wa", false },      { "a.txt", false },    { "no extension", false }, { "a.wav.txt", false },
        { "album.v2/track", false }, // the dot of a folder is no extension
        { "a.wma", false },     // this build has no Windows Media reader
    };

    for (const auto& c : cases)
        EXPECT_EQ (bar->canOpen (temp.folder.getChildFile (c.path)), c.opens) << c.path;
}

TEST (SourceBarTimes, AreWholeMinutesAndTwoDigitSeconds)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {
        { 0.0, "0:00" },   { 187.9, "3:07" },  { 4540.0, "75:40" }, { 59.999, "0:59" },
        { 60.0, "1:00" },  { -5.0, "0:00" },   { std::nan (""), "0:00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatTime (c.seconds), c.text) << c.seconds;
}

TEST_F (SourceBarFiles, ABrokenFileShowsThePlayersReasonAndLeavesFileAndSourceAsTheyWere)
{
    prepare();
    const auto good = makeToneFile ("good.wav", 1.0);
    ASSERT_TRUE (bar->openFile (good));
    click (test::barButton::live);

    const auto text = temp.folder.getChildFile ("notes.wav");
    text.replaceWithText ("not audio");
    const auto folder = temp.folder.getChildFile ("folder.wav");
    folder.createDirectory();

    for (const auto& broken : { temp.folder.getChildFile ("missing.wav"), folder, text })
    {
        SCOPED_TRACE (broken.getFileName());
        FilePlayer other;
        juce::String reason;
        ASSERT_FALSE (other.loadFile (broken, &reason));

        EXPECT_FALSE (bar->openFile (broken));
        EXPECT_EQ (test::alertText(), "Cannot open file. " + reason);
        test::dismissAlert();

        EXPECT_EQ (processor->filePlayer->getFile(), good);
        EXPECT_EQ (processor->inputSource.load(), Source::liveInput);
        EXPECT_FALSE (processor->filePlayer->isPlaying());
    }
}

// The damage lies a second into a ten-second file: the player plays up to it and stops itself; the
// bar tells why once, and again only when the play button asks for a file that no longer plays.
// The file is long so that a read-ahead thread starved on a loaded machine (the transport plays
// silence meanwhile) still meets the damage long before the end.
TEST_F (SourceBarFiles, AFileThatTurnsUnreadableWhilePlayingIsShownStoppedWithTheReason)
{
    constexpr double rate = 44100.0;
    prepare (rate);
    auto image = test::makeFlacImage (temp.folder.getChildFile ("good.flac"), rate, test::tones (rate, 2, (int) (10 * rate)), 16);
    image.flipByte (image.frameMiddle (image.numFrames() / 10));
    const auto damaged = temp.folder.getChildFile ("turns bad.flac");
    ASSERT_TRUE (image.save (damaged));
    const juce::String expected = "Playback stopped. Could not read turns bad.flac: its data is damaged";

    // Opened anew, the same file plays again up to the damage, and is told again.
    for (int opening = 1; opening <= 2; ++opening)
    {
        SCOPED_TRACE (opening);
        ASSERT_TRUE (bar->openFile (damaged));
        bar->tick();
        ASSERT_TRUE (SourceBarTestAccess::showsPause (*bar));

        {
            test::AudioThread audio (*processor);
            EXPECT_TRUE (test::runMessagesUntil ([this]
                                                 {
                                                     bar->tick();
                                                     return test::alertText().isNotEmpty();
                                                 },
                                                 10000));
        }

        EXPECT_EQ (test::alertText(), expected);
        EXPECT_FALSE (processor->filePlayer->isPlaying());
        EXPECT_FALSE (SourceBarTestAccess::showsPause (*bar));
        EXPECT_LT (processor->filePlayer->getPosition(), 6.0) << "stopped by the damage, not by the end of the file";
        test::dismissAlert();

        for (int i = 0; i < 10; ++i)
            bar->tick();

        EXPECT_EQ (test::alertText(), "") << "told once";

        click (test::barButton::play);
        EXPECT_EQ (test::alertText(), expected);
        test::dismissAlert();
        EXPECT_FALSE (processor->filePlayer->isPlaying());
        EXPECT_EQ (processor->filePlayer->getFile(), damaged);
    }
}

TEST_F (SourceBarFiles, AFileOpenedInTheDialogIsPlayedAndItsWaveformDrawn)
{
    prepare();
    const auto file = makeToneFile ("vocal take.wav", 2.0);

    click (test::barButton::open);
    test::answerFileDialog (file);

    EXPECT_EQ (processor->filePlayer->getFile(), file);
    EXPECT_EQ (processor->inputSource.load(), Source::audioFile);
    EXPECT_TRUE (processor->filePlayer->isPlaying());
    EXPECT_TRUE (button (test::barButton::file).getToggleState());
    EXPECT_FALSE (button (test::barButton::live).getToggleState());

    // The waveform is read on the thumbnail's own thread.
    ASSERT_TRUE (test::runMessagesUntil ([this] { return bar->isWaveformComplete(); }, 20000));
    bar->tick();

    // Half played: the tone is drawn in the accent colour left of the playhead, dimmed right of it.
    processor->filePlayer->setPosition (1.0);
    const auto image = test::render (*bar, juce::Colours::black);
    const auto area = SourceBarTestAccess::content (*bar);
    const auto wave = area.withWidth (area.getWidth() - 92).reduced (0, 2);
    const auto accent = palette::colour (palette::accent);
    const auto countAccent = [&] (juce::Rectangle<int> part)
    { return test::countPixels (image.getClippedImage (part), [accent] (juce::Colour c) { return test::nearColour (c, accent, 8); }); };

    EXPECT_GT (countAccent (wave.withWidth (wave.getWidth() / 2 - 4)), wave.getWidth() * wave.getHeight() / 8);
    EXPECT_EQ (countAccent (wave.withTrimmedLeft (wave.getWidth() / 2 + 4)), 0);
}
} // namespace
} // namespace kestrovan
