// The offline export with real files, a real private processor and its real thread.
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/files/OfflineRenderer.h"

#include "OfflineRendererFixtures.h"
#include "support/TestSignals.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>

namespace kestrovan
{
// The renderer's private processor, as the last export left it.
struct OfflineRendererTestAccess
{
    // Hands back the raw pointer without taking it over, so it is only usable while the renderer
    // lives; the test checks it against null before touching the processor.
    static KestrovanAudioProcessor* processor (OfflineRenderer& renderer) { return renderer.processor.get(); }
};

namespace
{
using test::ExportRig;
using test::Result;

// Runs the message loop until the result arrives; empty after 60 s.
std::optional<Result> waitForResult (const std::shared_ptr<std::optional<Result>>& slot)
{
    // The finished export reaches the slot only through the message loop, so this thread must pump
    // messages; it polls the slot until it holds a value or 60000 ms pass.
    test::runMessagesUntil ([&] { return slot->has_value(); }, 60000);
    // Returns a copy of the slot, so an empty optional means the wait timed out, which is distinct
    // from a failed export.
    return *slot;
}

// A callback that files its result into a slot that outlives the renderer.
OfflineRenderer::Callback into (const std::shared_ptr<std::optional<Result>>& slot)
{
    // The lambda owns a copy of the shared pointer, so the slot stays alive however long the
    // renderer keeps the callback; a later call overwrites an earlier result.
    return [slot] (bool success, juce::String message) { *slot = Result { success, message }; };
}

// Lets setUp change a throwaway processor, then returns that processor's saved state as bytes, so
// a job can carry settings without the test keeping a processor.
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
                        // Bypass is saved on so the tests can show that an export processes
                        // regardless; the second test checks that the output really differs from
                        // the input.
                        test::setParameter (p, "bypass", 1.0f);
                    });
}
} // namespace

TEST (OfflineRenderer, AMonoFileBecomesAStereo24BitFileOfTheSameLengthAndRate)
{
    ExportRig rig;
    // 2 * 44100 + 77 = 88277 frames, not a multiple of 512, so the last block is partial and the
    // length check covers it.
    const int frames = 2 * 44100 + 77;
    const auto source = rig.makeSource ("take.wav", 44100.0, frames, 1);
    const auto destination = rig.temp.folder.getChildFile ("take (KESTROVAN).wav");

    OfflineRenderer renderer;
    auto slot = std::make_shared<std::optional<Result>>();
    // start returns at once; the export runs on the renderer's thread and reports only through the
    // callback.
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
    // Audible output shows the saved bypass did not silence or skip the export.
    EXPECT_GT (exported.getMagnitude (0, 0, frames), 0.01f);

    // The mono source must land identically on both sides; ASSERT stops at the first differing
    // sample and prints its index.
    for (int s = 0; s < frames; ++s)
        ASSERT_EQ (exported.getSample (0, s), exported.getSample (1, s)) << s;

    // No side file from getPartFile may remain once an export has succeeded.
    EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
}

// The export is exactly what a fresh processor with the same state makes of the file in blocks
// of 512 samples, whatever bypass the state saved, and the same every time.
TEST (OfflineRenderer, TheExportIsAFreshProcessorRunOverTheFileAndRepeatsExactly)
{
    ExportRig rig;
    // 3 * 48000 + 300 = 144300 frames; 281 full blocks of 512 leave a last block of 428.
    const int frames = 3 * 48000 + 300;
    const auto source = rig.makeSource ("vocal.wav", 48000.0, frames, 2);
    const auto state = ridingState();
    const auto first = rig.temp.folder.getChildFile ("first.wav");
    const auto second = rig.temp.folder.getChildFile ("second.wav");

    OfflineRenderer renderer;

    // One renderer does both exports, so equal files below also show that nothing from the first
    // run carries into the second.
    for (const auto& destination : { first, second })
    {
        auto slot = std::make_shared<std::optional<Result>>();
        ASSERT_TRUE (renderer.start ({ source, destination, state }, into (slot)));
        const auto result = waitForResult (slot);
        ASSERT_TRUE (result.has_value() && result->success) << (result ? result->message : "no result");
    }

    // It keeps no undo history: the export thread sets its parameters while the parameter tree's
    // timer writes to the tree on the message thread, and an undo manager has no lock.
    test::pumpMessages (100);
    auto* privateProcessor = OfflineRendererTestAccess::processor (renderer);
    ASSERT_NE (privateProcessor, nullptr);
    EXPECT_EQ (privateProcessor->parameters.undoManager, nullptr);
    EXPECT_FALSE (privateProcessor->undoManager.canUndo());
    EXPECT_EQ (privateProcessor->undoManager.getNumActionsInCurrentTransaction(), 0);

    juce::MemoryBlock firstData, secondData;
    first.loadFileAsData (firstData);
    second.loadFileAsData (secondData);
    EXPECT_EQ (firstData, secondData);

    const auto input = test::readAudioFile (source);
    KestrovanAudioProcessor direct (false);
    direct.setStateInformation (state.getData(), (int) state.getSize());
    // The saved state has bypass on; clearing it makes this reference process, as the export does.
    test::setParameter (direct, "bypass", 0.0f);
    direct.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> expected (input);
    juce::MidiBuffer midi;

    for (int pos = 0; pos < frames; pos += 512)
    {
        // This buffer points into expected at offset pos without copying, so processing writes the
        // reference in place; the last block is min (512, 144300 - 143872) = 428 frames.
        juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), 2, pos, std::min (512, frames - pos));
        direct.processBlock (block, midi);
    }

    const auto exported = test::readAudioFile (first);
    ASSERT_EQ (exported.getNumSamples(), frames);
    float largestChange = 0.0f;

    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < frames; ++s)
        {
            // A 24-bit sample is within half a step (about 6e-8) of the float it came from, well
            // inside 1e-6.
            ASSERT_NEAR (exported.getSample (c, s), expected.getSample (c, s), 1.0e-6f) << c << " " << s;
            largestChange = std::max (largestChange, std::abs (exported.getSample (c, s) - input.getSample (c, s)));
        }

    // Matching the reference alone could also hold for an unprocessed copy, so the output must
    // also move some sample by more than 0.01.
    EXPECT_GT (largestChange, 0.01f) << "processed although the state was bypassed";
}

TEST (OfflineRenderer, CancellingRemovesThePartFileAndKeepsTheOldDestination)
{
    ExportRig rig;
    // Ten seconds of stereo, so the export cannot finish before the cancel callback fires.
    const auto source = rig.makeSource ("long.wav", 48000.0, 10 * 48000, 2);
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    destination.replaceWithText ("an earlier export");

    // The cancel check is cancelAt >= 0 && blocks++ >= cancelAt: with 0 it is true on the first
    // call, with 3 the calls see 0, 1, 2 and stop on the fourth.
    for (int cancelAt : { 0, 3 })
    {
        const auto result = rig.render ({ source, destination, {} }, cancelAt);
        EXPECT_FALSE (result.success);
        EXPECT_EQ (result.message, "Export cancelled");
        EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
        EXPECT_EQ (destination.loadFileAsString(), "an earlier export");
        // Three 512-frame blocks of 480000 frames is about 0.003, so progress stays below 0.01 and
        // is not pushed to 1 on cancel.
        EXPECT_LT (rig.progress.load(), 0.01f);
    }
}

TEST (OfflineRenderer, AnExportRunsAloneAndStopsWithItsRenderer)
{
    ExportRig rig;
    const auto source = rig.temp.folder.getChildFile ("long.wav");
    // An hour of silence, so the export is surely still running when the renderer is destroyed.
    ASSERT_TRUE (test::writeLongSilentWav (source, 48000.0, 3600));
    const auto destination = rig.temp.folder.getChildFile ("out.wav");
    auto firstSlot = std::make_shared<std::optional<Result>>();
    auto refusedSlot = std::make_shared<std::optional<Result>>();

    auto renderer = std::make_unique<OfflineRenderer>();
    ASSERT_TRUE (renderer->start ({ source, destination, {} }, into (firstSlot)));
    // A second start while one export runs is refused, and its callback must never be called.
    EXPECT_FALSE (renderer->start ({ source, rig.temp.folder.getChildFile ("other.wav"), {} }, into (refusedSlot)));

    renderer.reset(); // cancels the running export and waits for it

    // The cancelled export still reports, through the message loop, after its renderer is gone.
    const auto result = waitForResult (firstSlot);
    ASSERT_TRUE (result.has_value());
    EXPECT_FALSE (result->success);
    EXPECT_EQ (result->message, "Export cancelled");
    EXPECT_FALSE (refusedSlot->has_value());
    // Cancelled before finishing, it creates neither the destination nor a side file.
    EXPECT_FALSE (destination.exists());
    EXPECT_FALSE (OfflineRenderer::getPartFile (destination).exists());
}

TEST (OfflineRenderer, AnEmptySourceGivesAnEmptyWavFile)
{
    ExportRig rig;
    const auto source = rig.temp.folder.getChildFile ("empty.wav");
    // One channel with no samples at all.
    test::writeWav (source, 48000.0, test::Channels (1));
    const auto destination = rig.temp.folder.getChildFile ("empty (KESTROVAN).wav");

    // Renders on this thread, so the result is ready as soon as render returns.
    const auto result = rig.render ({ source, destination, {} });
    EXPECT_TRUE (result.success);
    EXPECT_EQ (result.message, "Exported empty (KESTROVAN).wav");

    auto reader = test::openAudioFile (destination);
    ASSERT_NE (reader, nullptr);
    // Even with zero frames, the file is written as stereo 24-bit like any other export.
    EXPECT_EQ (reader->lengthInSamples, 0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
}

} // namespace kestrovan
