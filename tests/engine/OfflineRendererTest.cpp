// The offline export with real files, a real private processor and its real thread.
#include "engine/AudioFileFormats.h"
#include "engine/KestrovanAudioProcessor.h"
#include "engine/OfflineRenderer.h"

#include "FilePlayerFixtures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <optional>

// The framework's own step of its message loop (it runs the loop the same way); the tests use it
// to receive the results the export thread posts.
namespace juce
{
// It is called with true, so it returns at once instead of blocking when the queue is empty. A
// false return is what makes waitForResult sleep for a millisecond.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace kestrovan
{
namespace
{
// The pair the renderer reports when an export ends: whether it succeeded and the message to show.
struct Result
{
    bool success = false;
    juce::String message;
};

// Runs the message loop until the result arrives; empty after 60 s.
std::optional<Result> waitForResult (const std::shared_ptr<std::optional<Result>>& slot)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;

    // The export thread posts its result to the message loop, so the callback only runs while
    // messages are being dispatched here. The loop stops when the slot fills or the 60000 ms
    // deadline passes, whichever comes first.
    while (! slot->has_value() && juce::Time::getMillisecondCounter() < deadline)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    // Returns a copy of the slot, which is empty only on a timeout.
    return *slot;
}

// A callback that files its result into a slot that outlives the renderer.
OfflineRenderer::Callback into (const std::shared_ptr<std::optional<Result>>& slot)
{
    // The lambda holds the shared_ptr by value, which keeps the slot alive for as long as the
    // renderer keeps the callback.
    return [slot] (bool success, juce::String message) { *slot = Result { success, message }; };
}

// Builds a throwaway processor, lets setUp change its parameters, and returns its serialised state
// for use as a Job's state.
juce::MemoryBlock stateOf (const std::function<void (KestrovanAudioProcessor&)>& setUp)
{
    KestrovanAudioProcessor processor (false);
    setUp (processor);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// Settings that ride hard, with the guards on and bypass saved as on.
juce::MemoryBlock ridingState()
{
    return stateOf ([] (KestrovanAudioProcessor& p)
                    {
                        test::setParameter (p, "target", -12.0f);
                        test::setParameter (p, "vocalSens", -60.0f);
                        test::setParameter (p, "breathOn", 1.0f);
                        test::setParameter (p, "sibilanceOn", 1.0f);
                        test::setParameter (p, "guard", 1.0f);
                        test::setParameter (p, "outputGain", 2.0f);
                        // Bypass is saved as on deliberately. The export test requires audible
                        // change, which shows that the renderer ignores the saved bypass.
                        test::setParameter (p, "bypass", 1.0f);
                    });
}

// A voice-like source: a tone that comes and goes over noise, on each channel at its own level.
test::Channels voice (double rate, int numFrames, int numChannels)
{
    const auto tone = test::sine (rate, 220.0, -30.0f, numFrames);
    const auto hiss = test::noise (-60.0f, numFrames);
    test::Channels channels;

    for (int c = 0; c < numChannels; ++c)
    {
        std::vector<float> channel ((size_t) numFrames);

        for (int i = 0; i < numFrames; ++i)
        {
            // A segment is rate * 0.4 frames, which is 19200 at 48 kHz. Segments 0 and 1 sound and
            // segment 2 is silent, so the pattern repeats every 1.2 s. Channels after the first
            // are scaled by 0.7, so the channels always differ.
            const bool sounding = (i / (int) (rate * 0.4)) % 3 != 2;
            channel[(size_t) i] = ((sounding ? tone[(size_t) i] : 0.0f) + hiss[(size_t) i]) * (c == 0 ? 1.0f : 0.7f);
        }

        channels.push_back (std::move (channel));
    }

    return channels;
}

struct ExportRig
{
    // Formats are registered first, because every reader and writer the renderer opens comes from
    // this manager.
    ExportRig() { registerAudioFileFormats (formatManager); }

    juce::File makeSource (const juce::String& name, double rate, int numFrames, int numChannels)
    {
        auto file = temp.folder.getChildFile (name);
        test::writeWav (file, rate, voice (rate, numFrames, numChannels));
        return file;
    }

    // Renders on this thread; cancelled before block number `cancelAt` when it is not negative.
    Result render (const OfflineRenderer::Job& job, int cancelAt = -1)
    {
        // The static render runs on the calling thread. It needs neither a renderer object nor the
        // message loop, and its result comes back directly.
        KestrovanAudioProcessor processor (false);
        int blocks = 0;
        Result result;
        // When cancelAt is negative the && short-circuits, so cancellation never happens and
        // blocks is never counted. With 0 the first poll cancels. With 3 the first three polls
        // return false and the fourth returns true.
        result.success = OfflineRenderer::render (job, processor, formatManager, progress,
                                                  [&] { return cancelAt >= 0 && blocks++ >= cancelAt; }, result.message);
        return result;
    }

    juce::Array<juce::File> listFolder() const
    {
        // The listing is recursive, includes folders and is sorted, so two listings compare equal
        // whenever the folder's contents are the same.
        auto files = temp.folder.findChildFiles (juce::File::findFilesAndDirectories, true);
        files.sort();
        return files;
    }

    test::TemporaryFolder temp;
    juce::AudioFormatManager formatManager;
    // The renderer writes export progress here.
    std::atomic<float> progress { 0.0f };
};

// A reader that fails from sample 10000 on, as a damaged file on a failing disk would.
class BrokenFormat : public juce::AudioFormat
{
public:
    // Gives the format the extension .broken, so the manager opens damaged.broken with this
    // reader.
    BrokenFormat() : juce::AudioFormat ("Broken", ".broken") {}

    juce::Array<int> getPossibleSampleRates() override { return { 48000 }; }
    juce::Array<int> getPossibleBitDepths() override { return { 32 }; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }

    // The stream's bytes are never read, so any file content works.
    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool) override { return new Reader (stream); }

    // Only reading is exercised, so writing is never offered.
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

private:
    struct Reader : juce::AudioFormatReader
    {
        // Fixed properties, whatever the stream holds: one second of stereo float audio at 48 kHz.
        explicit Reader (juce::InputStream* stream) : juce::AudioFormatReader (stream, "Broken")
        {
            sampleRate = 48000.0;
            lengthInSamples = 48000;
            numChannels = 2;
            bitsPerSample = 32;
            usesFloatingPointData = true;
        }

        // Every requested channel is filled with 0.1 even when the read fails, so only the return
        // value reports the error. With 512-sample reads, the read starting at 9728 is the first
        // to end past 10000 and fail.
        bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int numSamples) override
        {
            for (int c = 0; c < numDest; ++c)
                if (dest[c] != nullptr)
                    juce::FloatVectorOperations::fill (reinterpret_cast<float*> (dest[c]) + offset, 0.1f, numSamples);

            return start + numSamples <= 10000;
        }
    };
};
} // namespace

// Goes through start, so the export runs on the renderer's thread and the result arrives through
// the message loop.
TEST (OfflineRenderer, AMonoFileBecomesAStereo24BitFileOfTheSameLengthAndRate)
{
    ExportRig rig;
    // 88277 frames is not a multiple of 512, so the final block is partial and must still be
    // written out in full.
    const int frames = 2 * 44100 + 77;
    const auto source = rig.makeSource ("take.wav", 44100.0, frames, 1);
    const auto destination = rig.temp.folder.getChildFile ("take (KESTROVAN).wav");

    OfflineRenderer renderer;
    auto slot = std::make_shared<std::optional<Result>>();
    ASSERT_TRUE (renderer.start ({ source, destination, ridingState() }, into (slot)));

    const auto result = waitForResult (slot);
    ASSERT_TRUE (result.has_value());
    EXPECT_TRUE (result->success);
    EXPECT_EQ (result->message, "Exported take (KESTROVAN).wav");
    EXPECT_EQ (renderer.getProgress(), 1.0f);

    auto reader = test::openAudioFile (destination);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "WAV file");
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->lengthInSamples, frames);

    const auto exported = test::readAudioFile (destination);
    // The export must not be silent, which a renderer that writes zeros would be.
    EXPECT_GT (exported.getMagnitude (0, 0, frames), 0.01f);

    // ASSERT stops at the first sample that differs instead of reporting thousands.
    for (int s = 0; s < frames; ++s)
        ASSERT_EQ (exported.getSample (0, s), exported.getSample (1, s)) << s;

    EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
}

// The export is exactly what a fresh processor with the same state makes of the file in blocks
// of 512 samples, whatever bypass the state saved, and the same every time.
TEST (OfflineRenderer, TheExportIsAFreshProcessorRunOverTheFileAndRepeatsExactly)
{
    ExportRig rig;
    // 144300 frames is 281 blocks of 512 plus 428, so the last block is partial.
    const int frames = 3 * 48000 + 300;
    const auto source = rig.makeSource ("vocal.wav", 48000.0, frames, 2);
    const auto state = ridingState();
    const auto first = rig.temp.folder.getChildFile ("first.wav");
    const auto second = rig.temp.folder.getChildFile ("second.wav");

    OfflineRenderer renderer;

    // The same renderer serves both exports, so once an export has finished, start must accept the
    // next one.
    for (const auto& destination : { first, second })
    {
        auto slot = std::make_shared<std::optional<Result>>();
        ASSERT_TRUE (renderer.start ({ source, destination, state }, into (slot)));
        const auto result = waitForResult (slot);
        ASSERT_TRUE (result.has_value() && result->success) << (result ? result->message : "no result");
    }

    juce::MemoryBlock firstData, secondData;
    first.loadFileAsData (firstData);
    second.loadFileAsData (secondData);
    // Byte-for-byte equal files mean nothing in the output varies from run to run.
    EXPECT_EQ (firstData, secondData);

    const auto input = test::readAudioFile (source);
    KestrovanAudioProcessor direct (false);
    direct.setStateInformation (state.getData(), (int) state.getSize());
    // The same state is loaded, but bypass is forced off, as the renderer must do.
    test::setParameter (direct, "bypass", 0.0f);
    direct.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> expected (input);
    juce::MidiBuffer midi;

    for (int pos = 0; pos < frames; pos += 512)
    {
        // This buffer points into expected at offset pos without copying, so the processing lands
        // in place. The last block is 428 frames.
        juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), 2, pos, std::min (512, frames - pos));
        direct.processBlock (block, midi);
    }

    const auto exported = test::readAudioFile (first);
    ASSERT_EQ (exported.getNumSamples(), frames);
    float largestChange = 0.0f;

    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < frames; ++s)
        {
            // The export is 24-bit, and one step is 2^-23, about 1.2e-7. A 1e-6 tolerance covers
            // the rounding and little else.
            ASSERT_NEAR (exported.getSample (c, s), expected.getSample (c, s), 1.0e-6f) << c << " " << s;
            largestChange = std::max (largestChange, std::abs (exported.getSample (c, s) - input.getSample (c, s)));
        }

    EXPECT_GT (largestChange, 0.01f) << "processed although the state was bypassed";
}

TEST (OfflineRenderer, CancellingRemovesThePartFileAndKeepsTheOldDestination)
{
    ExportRig rig;
    // A 10 s source means that either cancel point falls long before the end.
    const auto source = rig.makeSource ("long.wav", 48000.0, 10 * 48000, 2);
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    // This text must survive the export, which shows that the destination is never touched.
    destination.replaceWithText ("an earlier export");

    // 0 cancels before any block is rendered, and 3 cancels after some audio is in the part file.
    // Progress stays below 0.01 in both cases, since 1536 of 480000 frames is about 0.003.
    for (int cancelAt : { 0, 3 })
    {
        // An empty state means the processor keeps its default settings.
        const auto result = rig.render ({ source, destination, {} }, cancelAt);
        EXPECT_FALSE (result.success);
        EXPECT_EQ (result.message, "Export cancelled");
        EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
        EXPECT_EQ (destination.loadFileAsString(), "an earlier export");
        EXPECT_LT (rig.progress.load(), 0.01f);
    }
}

TEST (OfflineRenderer, AnExportRunsAloneAndStopsWithItsRenderer)
{
    ExportRig rig;
    // At 30 s, the export is still running when the renderer is destroyed.
    const auto source = rig.makeSource ("long.wav", 48000.0, 30 * 48000, 2);
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    auto firstSlot = std::make_shared<std::optional<Result>>();
    auto refusedSlot = std::make_shared<std::optional<Result>>();

    auto renderer = std::make_unique<OfflineRenderer>();
    ASSERT_TRUE (renderer->start ({ source, destination, {} }, into (firstSlot)));
    // A second start is refused while one export runs, and its callback is never called.
    EXPECT_FALSE (renderer->start ({ source, rig.temp.folder.getChildFile ("other.wav"), {} }, into (refusedSlot)));

    renderer.reset(); // cancels the running export and waits for it

    // The cancel result still arrives through the message loop after the renderer is gone, which
    // is why the slot, not the renderer, holds it.
    const auto result = waitForResult (firstSlot);
    ASSERT_TRUE (result.has_value());
    EXPECT_FALSE (result->success);
    EXPECT_EQ (result->message, "Export cancelled");
    EXPECT_FALSE (refusedSlot->has_value());
    EXPECT_FALSE (destination.exists());
    EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
}

// Failures before the first block create nothing and change nothing.
TEST (OfflineRenderer, FailuresBeforeRenderingLeaveTheFolderAsItWas)
{
    ExportRig rig;
    const auto source = rig.makeSource ("take.wav", 48000.0, 4800, 2);
    const auto notAudio = rig.temp.folder.getChildFile ("notes.wav");
    notAudio.replaceWithText ("words");
    const auto missingFolder = rig.temp.folder.getChildFile ("gone");
    // As the expected message shows, this source carries the part-file name that belongs to
    // mix.wav. Writing the part file would therefore overwrite the source, and the export is
    // refused.
    const auto partNamedSource = rig.makeSource ("mix.part.wav", 48000.0, 4800, 2);

    // Read failures name only the file, while write and overwrite failures give the full path.
    const struct { juce::File source; juce::File destination; juce::String message; } cases[] = {
        { rig.temp.folder.getChildFile ("missing.wav"), rig.temp.folder.getChildFile ("a.wav"), "Could not read missing.wav" },
        { notAudio, rig.temp.folder.getChildFile ("b.wav"), "Could not read notes.wav" },
        { source, missingFolder.getChildFile ("c.wav"), "Could not write to " + missingFolder.getFullPathName() },
        { source, source, "Cannot export onto the source file " + source.getFullPathName() },
        { partNamedSource, rig.temp.folder.getChildFile ("mix.wav"), "Cannot export onto the source file " + partNamedSource.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        juce::MemoryBlock sourceBefore;
        c.source.loadFileAsData (sourceBefore);
        // Comparing listings taken before and after catches any file or folder created, a part
        // file included.
        const auto before = rig.listFolder();

        const auto result = rig.render ({ c.source, c.destination, {} });
        EXPECT_FALSE (result.success);
        EXPECT_EQ (result.message, c.message);
        EXPECT_EQ (rig.listFolder(), before);

        juce::MemoryBlock sourceAfter;
        c.source.loadFileAsData (sourceAfter);
        EXPECT_EQ (sourceAfter, sourceBefore);
    }
}

// A source that fails to read halfway is an error, not a file with silence in it.
TEST (OfflineRenderer, AReadErrorFailsTheExport)
{
    ExportRig rig;
    // The manager takes ownership of the format, and false keeps it from becoming the default
    // format.
    rig.formatManager.registerFormat (new BrokenFormat(), false);
    const auto source = rig.temp.folder.getChildFile ("damaged.broken");
    source.replaceWithText ("the reader makes up its own samples");
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    destination.replaceWithText ("an earlier export");

    const auto result = rig.render ({ source, destination, {} });
    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.message, "Could not read damaged.broken");
    // A read error removes the part file and leaves the earlier destination untouched.
    EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
    EXPECT_EQ (destination.loadFileAsString(), "an earlier export");
}

// The finished part file replaces the destination in one step; when that cannot happen the
// destination stays, and so does the complete part file for the user to rescue.
TEST (OfflineRenderer, ADestinationThatCannotBeReplacedStaysAsItWas)
{
    ExportRig rig;
    const auto source = rig.makeSource ("take.wav", 48000.0, 4800, 2);
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    // A folder with a file in it stands at the destination, so the finished part file cannot take
    // its place.
    destination.createDirectory();
    destination.getChildFile ("inside.txt").replaceWithText ("kept");

    const auto result = rig.render ({ source, destination, {} });
    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.message, "Could not replace " + destination.getFullPathName());
    EXPECT_EQ (destination.getChildFile ("inside.txt").loadFileAsString(), "kept");

    // The part file is kept complete, with all 4800 samples, for the user to rescue.
    auto part = test::openAudioFile (OfflineRenderer::getPartFile (destination));
    ASSERT_NE (part, nullptr);
    EXPECT_EQ (part->lengthInSamples, 4800);
}

// A part file left by an earlier crash is replaced, never appended to.
TEST (OfflineRenderer, ALeftoverPartFileIsNotAppendedTo)
{
    ExportRig rig;
    const auto source = rig.makeSource ("take.wav", 48000.0, 24000, 2);
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    const auto part = OfflineRenderer::getPartFile (destination);
    // 1 MiB of junk is far larger than the new file, so any appending would show up in the size.
    juce::MemoryBlock junk (1 << 20);
    junk.fillWith (0x55);
    part.replaceWithData (junk.getData(), junk.getSize());

    const auto result = rig.render ({ source, destination, {} });
    ASSERT_TRUE (result.success) << result.message;
    EXPECT_FALSE (part.exists());
    // 24000 frames times 2 channels times 3 bytes is 144000 bytes of audio. The 1024 extra bytes
    // leave room for the header, but nowhere near the 1 MiB of junk.
    EXPECT_LT (destination.getSize(), 24000 * 6 + 1024);
    EXPECT_EQ (test::openAudioFile (destination)->lengthInSamples, 24000);
}

TEST (OfflineRenderer, AnEmptySourceGivesAnEmptyWavFile)
{
    ExportRig rig;
    const auto source = rig.temp.folder.getChildFile ("empty.wav");
    // A single channel holding no samples.
    test::writeWav (source, 48000.0, test::Channels (1));
    const auto destination = rig.temp.folder.getChildFile ("empty (KESTROVAN).wav");

    const auto result = rig.render ({ source, destination, {} });
    EXPECT_TRUE (result.success);
    EXPECT_EQ (result.message, "Exported empty (KESTROVAN).wav");

    auto reader = test::openAudioFile (destination);
    ASSERT_NE (reader, nullptr);
    // Even with no samples, the file keeps the export's stereo 24-bit layout.
    EXPECT_EQ (reader->lengthInSamples, 0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
}

#if ! JUCE_WINDOWS
// A disk that fills up during the export fails it, and the old destination survives.
TEST (OfflineRenderer, AFullDiskFailsTheExportAndKeepsTheOldDestination)
{
    ExportRig rig;
    const auto source = rig.makeSource ("long.wav", 48000.0, 5 * 48000, 2);
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    destination.replaceWithText ("an earlier export");

    Result result;
    {
        // The limit holds only inside this block. The 24-bit stereo output of 5 s needs 5 * 48000
        // * 2 * 3 = 1440000 bytes, far over 256 KiB, so writing fails partway.
        test::FileSizeLimit full (256 * 1024);
        result = rig.render ({ source, destination, {} });
    }

    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.message, "Writing failed (disk full?)");
    EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
    EXPECT_EQ (destination.loadFileAsString(), "an earlier export");
}
#endif
} // namespace kestrovan
