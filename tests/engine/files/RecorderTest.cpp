// The recorder with its real writer thread, writing real files that are read back.
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/files/Recorder.h"

#include "FilePlayerFixtures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace kestrovan
{
// Holds the recorder's lock as start and stop do while they swap the writer.
struct RecorderTestAccess
{
    static juce::SpinLock& lock (Recorder& recorder) { return recorder.writerLock; }
};

namespace
{
constexpr int recordBlockSize = 480;

// A tone of peak 0.25 on the left and its half on the right.
std::vector<float> toneFor (int numSamples, float scale)
{
    auto tone = test::sine (48000.0, 1000.0, -15.05f, numSamples);

    for (auto& s : tone)
        s *= scale;

    return tone;
}

// Offers `numBlocks` blocks of the stereo tone to the recorder.
void feed (Recorder& recorder, int numBlocks)
{
    const auto tone = toneFor (recordBlockSize * numBlocks, 1.0f);
    std::vector<float> half (tone);

    for (auto& s : half)
        s *= 0.5f;

    for (int b = 0; b < numBlocks; ++b)
    {
        const float* channels[2] { tone.data() + b * recordBlockSize, half.data() + b * recordBlockSize };
        recorder.write (channels, recordBlockSize);
    }
}

void feedConstant (Recorder& recorder, float value)
{
    const std::vector<float> block ((size_t) recordBlockSize, value);
    const float* channels[2] { block.data(), block.data() };
    recorder.write (channels, recordBlockSize);
}
} // namespace

TEST (Recorder, EachFormatWritesEveryFrameItAccepted)
{
    const struct { int format; const char* extension; const char* formatName; int bits; } cases[] = {
        { Recorder::wav, ".wav", "WAV file", 24 },
        { Recorder::flac, ".flac", "FLAC file", 24 },
        { Recorder::ogg, ".ogg", "Ogg-Vorbis file", 16 },
        { 7, ".wav", "WAV file", 24 },  // an unknown format records WAV
        { -1, ".wav", "WAV file", 24 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format);
        const auto format = (Recorder::Format) c.format;
        EXPECT_EQ (Recorder::getFileExtension (format), c.extension);

        test::TemporaryFolder temp;
        Recorder recorder;
        EXPECT_EQ (recorder.getRecordedSeconds(), 0.0);
        const auto file = temp.folder.getChildFile ("take" + Recorder::getFileExtension (format));

        juce::String error;
        ASSERT_TRUE (recorder.start (file, 48000.0, format, &error)) << error;
        EXPECT_TRUE (recorder.isRecording());
        feed (recorder, 100);
        EXPECT_DOUBLE_EQ (recorder.getRecordedSeconds(), 100.0 * recordBlockSize / 48000.0);
        EXPECT_TRUE (recorder.stop (&error)) << error;
        EXPECT_FALSE (recorder.isRecording());
        EXPECT_EQ (recorder.getFile(), file);

        auto reader = test::openAudioFile (file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getFormatName(), c.formatName);
        EXPECT_EQ (reader->sampleRate, 48000.0);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ ((int) reader->bitsPerSample, c.bits);
        EXPECT_EQ (reader->lengthInSamples, 100 * recordBlockSize);

        // The lossless formats give back what was offered (to 24 bits); the lossy one its level.
        const auto recorded = test::readAudioFile (file);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto expected = toneFor (100 * recordBlockSize, channel == 0 ? 1.0f : 0.5f);
            juce::AudioBuffer<float> offered (1, (int) expected.size());
            offered.copyFrom (0, 0, expected.data(), (int) expected.size());

            if (c.bits == 16)
            {
                EXPECT_NEAR (recorded.getRMSLevel (channel, 4800, 38400) / offered.getRMSLevel (0, 4800, 38400), 1.0, 0.05);
                continue;
            }

            for (int s = 0; s < offered.getNumSamples(); ++s)
                ASSERT_NEAR (recorded.getSample (channel, s), offered.getSample (0, s), 1.0e-6) << s;
        }
    }
}

TEST (Recorder, FailedStartsGiveTheirReasonAndLeaveNoFile)
{
    test::TemporaryFolder temp;
    const auto blocker = temp.folder.getChildFile ("blocker");
    blocker.replaceWithText ("a file where a folder should be");

    const struct { juce::File file; double rate; Recorder::Format format; juce::String error; } cases[] = {
        { temp.folder.getChildFile ("a.wav"), 0.0, Recorder::wav, "The audio device is not running." },
        { temp.folder.getChildFile ("b.wav"), -44100.0, Recorder::wav, "The audio device is not running." },
        { temp.folder.getChildFile ("c.ogg"), 384000.0, Recorder::ogg, "This format cannot record at 384000 Hz." },
        { blocker.getChildFile ("d.wav"), 48000.0, Recorder::wav, "Could not write to " + blocker.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.error);
        Recorder recorder;
        juce::String error;
        EXPECT_FALSE (recorder.start (c.file, c.rate, c.format, &error));
        EXPECT_EQ (error, c.error);
        EXPECT_FALSE (recorder.isRecording());
        EXPECT_FALSE (c.file.exists());
        feed (recorder, 1);
        EXPECT_EQ (recorder.getRecordedSeconds(), 0.0);
    }

    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

// While start or stop holds the lock the audio thread loses that block, and only that block.
TEST (Recorder, AWriteWhileTheLockIsBusyDropsThatBlockOnly)
{
    test::TemporaryFolder temp;
    Recorder recorder;
    const auto file = temp.folder.getChildFile ("locked.wav");
    ASSERT_TRUE (recorder.start (file, 48000.0, Recorder::wav));

    feedConstant (recorder, 0.25f);
    {
        const juce::SpinLock::ScopedLockType held (RecorderTestAccess::lock (recorder));
        feedConstant (recorder, 0.5f);
    }
    feedConstant (recorder, -0.25f);

    EXPECT_DOUBLE_EQ (recorder.getRecordedSeconds(), 2.0 * recordBlockSize / 48000.0);
    ASSERT_TRUE (recorder.stop());

    const auto recorded = test::readAudioFile (file);
    ASSERT_EQ (recorded.getNumSamples(), 2 * recordBlockSize);
    EXPECT_NEAR (recorded.getSample (0, recordBlockSize - 1), 0.25f, 1e-6);
    EXPECT_NEAR (recorded.getSample (0, recordBlockSize), -0.25f, 1e-6);
}

// Recordings are named to the second: one started in the same second as the last must not
// replace it, nor any other file of that name.
TEST (Recorder, AnExistingFileIsNeverReplaced)
{
    test::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("KESTROVAN 2026-03-14 09-05-07.wav");
    Recorder recorder;

    ASSERT_TRUE (recorder.start (file, 48000.0, Recorder::wav));
    feed (recorder, 10);
    const auto first = recorder.getFile();

    // Starting again finishes the first recording before the second opens.
    ASSERT_TRUE (recorder.start (file, 48000.0, Recorder::wav));
    const auto second = recorder.getFile();
    feed (recorder, 20);
    ASSERT_TRUE (recorder.stop());

    EXPECT_EQ (first, file);
    EXPECT_NE (second, first);
    EXPECT_EQ (second.getParentDirectory(), temp.folder);
    EXPECT_EQ (second.getFileExtension(), ".wav");
    EXPECT_EQ (test::readAudioFile (first).getNumSamples(), 10 * recordBlockSize);
    EXPECT_EQ (test::readAudioFile (second).getNumSamples(), 20 * recordBlockSize);

    // Nor is a file that is not a recording at all.
    const auto other = temp.folder.getChildFile ("notes.flac");
    other.replaceWithText ("keep me");
    ASSERT_TRUE (recorder.start (other, 48000.0, Recorder::flac));
    feed (recorder, 1);
    ASSERT_TRUE (recorder.stop());
    EXPECT_EQ (other.loadFileAsString(), "keep me");
    EXPECT_NE (recorder.getFile(), other);
}

TEST (Recorder, AProcessorDestroyedWhileRecordingLeavesACompleteFile)
{
    test::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("live.flac");
    const int numBlocks = 100; // all fit the writer's queue even when fed faster than real time

    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        KestrovanAudioProcessor processor (true);
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        ASSERT_NE (processor.recorder, nullptr);

        processor.prepareToPlay (48000.0, 512);
        ASSERT_TRUE (processor.recorder->start (file, 48000.0, Recorder::flac));
        test::process (processor, test::sine (48000.0, 440.0, -20.0f, 512 * numBlocks), 512);
    }

    auto reader = test::openAudioFile (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 512 * numBlocks);
    EXPECT_GT (test::readAudioFile (file).getMagnitude (0, 0, 512 * numBlocks), 0.05f);
}

#if ! JUCE_WINDOWS
// A disk that fills up during a recording is a failure, not a saved recording.
TEST (Recorder, AFullDiskIsReportedWhenTheRecordingStops)
{
    test::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("full.wav");
    Recorder recorder;
    juce::String error;

    {
        test::FileSizeLimit full (64 * 1024);
        ASSERT_TRUE (recorder.start (file, 48000.0, Recorder::wav));

        for (int i = 0; i < 20; ++i)
        {
            feed (recorder, 10);
            juce::Thread::sleep (2);
        }

        EXPECT_FALSE (recorder.stop (&error));
    }

    EXPECT_EQ (error, "Writing failed (disk full?): " + file.getFullPathName());
    EXPECT_FALSE (recorder.isRecording());

    // Without the limit the next recording succeeds again.
    ASSERT_TRUE (recorder.start (file, 48000.0, Recorder::wav));
    feed (recorder, 10);
    EXPECT_TRUE (recorder.stop());
}

// A recording that loses data is never reported as fine: the loss shows while it runs, and
// whatever ends it reports it, also a new start or the recorder's end, when no one asked to stop.
TEST (Recorder, ALostRecordingIsReportedHoweverItEnds)
{
    struct LogCatcher : juce::Logger
    {
        LogCatcher() { juce::Logger::setCurrentLogger (this); }
        ~LogCatcher() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    };

    for (const bool endedByStart : { true, false })
    {
        SCOPED_TRACE (endedByStart ? "a new start" : "the recorder's end");
        test::TemporaryFolder temp;
        const auto file = temp.folder.getChildFile ("full.wav");
        const auto next = temp.folder.getChildFile ("next.wav");
        auto recorder = std::make_unique<Recorder>();
        LogCatcher log;
        juce::String error;

        {
            test::FileSizeLimit full (64 * 1024);
            ASSERT_TRUE (recorder->start (file, 48000.0, Recorder::wav));
            EXPECT_FALSE (recorder->hasLostData());

            for (int i = 0; i < 20; ++i)
            {
                feed (*recorder, 10);
                juce::Thread::sleep (2);
            }

            // The writer thread finds the full disk as it drains what was fed.
            for (int waited = 0; waited < 5000 && ! recorder->hasLostData(); ++waited)
                juce::Thread::sleep (1);

            EXPECT_TRUE (recorder->hasLostData());
            EXPECT_TRUE (recorder->isRecording());

            if (endedByStart)
            {
                EXPECT_FALSE (recorder->start (next, 48000.0, Recorder::wav, &error));
                EXPECT_FALSE (recorder->isRecording());
                EXPECT_FALSE (next.exists());
            }
            else
            {
                recorder.reset();
                error = log.messages.joinIntoString ("\n");
            }
        }

        EXPECT_EQ (error, "Writing failed (disk full?): " + file.getFullPathName());

        // The loss was told once: the next recording starts.
        if (recorder != nullptr)
        {
            ASSERT_TRUE (recorder->start (next, 48000.0, Recorder::wav));
            EXPECT_FALSE (recorder->hasLostData());
            feed (*recorder, 10);
            EXPECT_TRUE (recorder->stop());
        }
    }
}
#endif
} // namespace kestrovan
