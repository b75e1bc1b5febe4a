// Exports that fail: each reports why and leaves the user's files as they were.
#include "engine/files/OfflineRenderer.h"

#include "DamagedFileFixtures.h"
#include "OfflineRendererFixtures.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
using test::ExportRig;
using test::Result;

// A reader that fails from sample 10000 on, as a damaged file on a failing disk would.
class BrokenFormat : public juce::AudioFormat
{
public:
    // Registered under the extension ".broken", which is what lets the format manager choose this
    // format for the damaged.broken source in AReadErrorFailsTheExport.
    BrokenFormat() : juce::AudioFormat ("Broken", ".broken") {}

    juce::Array<int> getPossibleSampleRates() override { return { 48000 }; }
    juce::Array<int> getPossibleBitDepths() override { return { 32 }; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }

    // The stream's contents are never looked at: the reader makes up every sample itself, and as
    // an AudioFormatReader it takes the stream over.
    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool) override { return new Reader (stream); }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        // The format can only be read; a request for a writer gets nullptr.
        return nullptr;
    }

private:
    // It claims one second of 48 kHz stereo float, so a reader of the whole length reaches the
    // failing part.
    struct Reader : juce::AudioFormatReader
    {
        explicit Reader (juce::InputStream* stream) : juce::AudioFormatReader (stream, "Broken")
        {
            sampleRate = 48000.0;
            lengthInSamples = 48000;
            numChannels = 2;
            bitsPerSample = 32;
            usesFloatingPointData = true;
        }

        // Fills every requested channel with 0.1 even when it reports failure, so an export that
        // ignored the result would come out as a complete file of non-silent audio rather than
        // failing.
        bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int numSamples) override
        {
            // A null channel pointer is a channel the caller did not ask for.
            for (int c = 0; c < numDest; ++c)
                if (dest[c] != nullptr)
                    juce::FloatVectorOperations::fill (reinterpret_cast<float*> (dest[c]) + offset, 0.1f, numSamples);

            // Fails once the block ends past sample 10000: a block of 1024 from 9000 ends at 10024
            // and fails, while one from 8976 ends exactly at 10000 and succeeds.
            return start + numSamples <= 10000;
        }
    };
};
} // namespace

// Failures before the first block create nothing and change nothing.
TEST (OfflineRenderer, FailuresBeforeRenderingLeaveTheFolderAsItWas)
{
    ExportRig rig;
    const auto source = rig.makeSource ("take.wav", 48000.0, 4800, 2);
    // Named .wav but holding text, so the file is found but no format can open it.
    const auto notAudio = rig.temp.folder.getChildFile ("notes.wav");
    notAudio.replaceWithText ("words");
    const auto missingFolder = rig.temp.folder.getChildFile ("gone");
    // Named so that it is the part file an export to mix.wav would write, which the expected
    // message of its case treats as exporting onto the source.
    const auto partNamedSource = rig.makeSource ("mix.part.wav", 48000.0, 4800, 2);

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
        // For the missing source the load fails and the block stays empty both times, so the
        // comparison still holds.
        c.source.loadFileAsData (sourceBefore);
        // The listing taken before the render shows that no part file and no destination were left
        // behind.
        const auto before = rig.listFolder();

        const auto result = rig.render ({ c.source, c.destination, {} });
        EXPECT_FALSE (result.success);
        EXPECT_EQ (result.message, c.message);
        EXPECT_EQ (rig.listFolder(), before);

        juce::MemoryBlock sourceAfter;
        c.source.loadFileAsData (sourceAfter);
        EXPECT_EQ (sourceAfter.toBase64Encoding(), sourceBefore.toBase64Encoding());
    }
}

// A source that fails to read halfway is an error, not a file with silence in it.
TEST (OfflineRenderer, AReadErrorFailsTheExport)
{
    ExportRig rig;
    // The manager takes ownership of the format; false keeps it from becoming the default format.
    rig.formatManager.registerFormat (new BrokenFormat(), false);
    const auto source = rig.temp.folder.getChildFile ("damaged.broken");
    source.replaceWithText ("the reader makes up its own samples");
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    // An existing destination lets the test show that a failed export leaves the earlier one in
    // place.
    destination.replaceWithText ("an earlier export");

    const auto result = rig.render ({ source, destination, {} });
    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.message, "Could not read damaged.broken");
    EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
    EXPECT_EQ (destination.loadFileAsString(), "an earlier export");
}

// A damaged FLAC source: a mono file whose header announces two channels (which drove the
// framework's reader out of its buffers) and one that turns bad part way through the export.
TEST (OfflineRenderer, ADamagedFlacSourceFailsTheExportWithItsReason)
{
    const struct
    {
        const char* name;
        int channels;
        // Edits the FLAC image in memory before it is saved over the source.
        std::function<void (test::FlacImage&)> damage;
        juce::String reason;
    } cases[] = {
        { "announced stereo.flac", 1, [] (test::FlacImage& f) { f.setChannels (2); }, "a frame does not match the stream header" },
        { "turns bad.flac", 2, [] (test::FlacImage& f) { f.flipByte (f.frameMiddle (f.numFrames() - 3)); }, "its data is damaged" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ExportRig rig;
        const auto source = rig.temp.folder.getChildFile (c.name);
        auto image = test::makeFlacImage (source, 48000.0, test::voice (48000.0, 48000, c.channels), 24);
        c.damage (image);
        ASSERT_TRUE (image.save (source));
        // The destination holds text, not audio, so any write into it would show in the comparison
        // at the end.
        const auto destination = rig.temp.folder.getChildFile ("out.wav");
        destination.replaceWithText ("an earlier export");
        const auto before = rig.listFolder();

        const auto result = rig.render ({ source, destination, {} });
        EXPECT_FALSE (result.success);
        // The format reader's own reason follows the file name after a colon.
        EXPECT_EQ (result.message, "Could not read " + juce::String (c.name) + ": " + c.reason);
        EXPECT_EQ (rig.listFolder(), before);
        EXPECT_EQ (destination.loadFileAsString(), "an earlier export");
    }
}

// The finished part file replaces the destination in one step; when that cannot happen the
// destination stays, and so does the complete part file for the user to rescue.
TEST (OfflineRenderer, ADestinationThatCannotBeReplacedStaysAsItWas)
{
    ExportRig rig;
    const auto source = rig.makeSource ("take.wav", 48000.0, 4800, 2);
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    // A folder where the file should go, with a file inside, so the part file cannot take its
    // place.
    destination.createDirectory();
    destination.getChildFile ("inside.txt").replaceWithText ("kept");

    const auto result = rig.render ({ source, destination, {} });
    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.message, "Could not replace " + destination.getFullPathName());
    EXPECT_EQ (destination.getChildFile ("inside.txt").loadFileAsString(), "kept");

    // The part file is left complete, all 4800 samples of the source, not cut short.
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
    // One mebibyte of 0x55 bytes stands in for the part file an earlier crash left behind.
    juce::MemoryBlock junk (1 << 20);
    junk.fillWith (0x55);
    part.replaceWithData (junk.getData(), junk.getSize());

    const auto result = rig.render ({ source, destination, {} });
    ASSERT_TRUE (result.success) << result.message;
    EXPECT_FALSE (part.exists());
    // 24000 frames at 6 bytes a frame plus 1024 for headers is 145024 bytes, far below the 1048576
    // bytes an append to the leftover would keep.
    EXPECT_LT (destination.getSize(), 24000 * 6 + 1024);
    EXPECT_EQ (test::openAudioFile (destination)->lengthInSamples, 24000);
}

#if ! JUCE_WINDOWS
// A disk that fills up during the export fails it, and the old destination survives.
TEST (OfflineRenderer, AFullDiskFailsTheExportAndKeepsTheOldDestination)
{
    ExportRig rig;
    // Five seconds of stereo at 48 kHz, 240000 frames, is well over the 256 KiB limit below, so
    // writing must fail part way through.
    const auto source = rig.makeSource ("long.wav", 48000.0, 5 * 48000, 2);
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    destination.replaceWithText ("an earlier export");

    Result result;
    {
        // The limit holds only inside this scope, so the checks after it read and compare files
        // without it.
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
