#include "engine/files/OfflineRenderer.h"

#include "engine/files/AudioFileFormats.h"
#include "engine/files/CheckedFileOutputStream.h"
#include "engine/processor/KestrovanAudioProcessor.h"
#include "engine/processor/ParameterIds.h"

namespace kestrovan
{
namespace
{
constexpr int blockSize = 512;              // samples per processing block
constexpr int outputChannels = 2;
constexpr int outputBits = 24;
constexpr size_t streamBufferBytes = 32768;
constexpr int stopTimeoutMs = 10000;
} // namespace

OfflineRenderer::OfflineRenderer() : juce::Thread ("KESTROVAN export") {}

OfflineRenderer::~OfflineRenderer()
{
    // A running export sees the request before its next block and reports "Export cancelled".
    stopThread (stopTimeoutMs);
}

bool OfflineRenderer::start (const Job& newJob, Callback callback)
{
    if (isThreadRunning())
        return false;

    if (formatManager.getNumKnownFormats() == 0)
        registerAudioFileFormats (formatManager);

    job.source = newJob.source;
    job.destination = newJob.destination;

    // The framework's copy of an empty block hands memcpy a null pointer.
    if (newJob.state.isEmpty())
        job.state.reset();
    else
        job.state = newJob.state;

    onFinished = std::move (callback);
    progress = 0.0f;

    // The private processor has no file player or recorder and processes exactly as the plug-in.
    // It keeps no undo history, which the message thread could otherwise touch at the same time.
    processor.reset();
    processor = std::make_unique<KestrovanAudioProcessor> (false, KestrovanAudioProcessor::UndoHistory::none);

    return startThread (juce::Thread::Priority::low);
}

void OfflineRenderer::run()
{
    juce::String message;
    const bool success = render (job, *processor, formatManager, progress, [this] { return threadShouldExit(); }, message);

    // The posted call must not touch the renderer: it may run after the renderer is gone.
    juce::MessageManager::callAsync ([callback = onFinished, success, message]
                                     {
                                         if (callback)
                                             callback (success, message);
                                     });
}

juce::File OfflineRenderer::getPartFile (const juce::File& destination)
{
    return destination.getSiblingFile (destination.getFileNameWithoutExtension() + ".part.wav");
}

bool OfflineRenderer::render (const Job& job, KestrovanAudioProcessor& processor, juce::AudioFormatManager& formatManager,
                              std::atomic<float>& progress, const std::function<bool()>& shouldCancel, juce::String& message)
{
    const auto partFile = getPartFile (job.destination);

    // Writing the export would first destroy what it reads.
    if (job.destination == job.source || partFile == job.source)
    {
        message = "Cannot export onto the source file " + job.source.getFullPathName();
        return false;
    }

    juce::String reason;
    const auto reader = openAudioFile (formatManager, job.source, reason);

    if (reader == nullptr || ! (reader->sampleRate > 0.0) || reader->lengthInSamples < 0)
    {
        message = describeReadFailure (job.source, reason);
        return false;
    }

    const double sampleRate = reader->sampleRate;
    const juce::int64 sourceLength = reader->lengthInSamples;
    const bool stereoSource = reader->numChannels > 1;
    const auto folderText = "Could not write to " + job.destination.getParentDirectory().getFullPathName();

    // A file stream appends to what it finds, so a leftover part file must really be gone.
    partFile.deleteFile();

    if (partFile.exists())
    {
        message = folderText;
        return false;
    }

    std::atomic<bool> writeFailed { false };
    auto stream = std::make_unique<CheckedFileOutputStream> (partFile, streamBufferBytes, writeFailed);

    if (! stream->openedOk())
    {
        message = folderText;
        return false;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, outputChannels, outputBits, {}, 0));

    if (writer == nullptr)
    {
        stream.reset();
        partFile.deleteFile();
        message = "Could not create the WAV writer";
        return false;
    }

    stream.release(); // the writer owns it now

    auto fail = [&] (const juce::String& text)
    {
        writer.reset();
        partFile.deleteFile();
        message = text;
        return false;
    };

    if (job.state.getSize() > 0)
        processor.setStateInformation (job.state.getData(), (int) job.state.getSize());

    // The export is always processed, whatever the state says about bypass.
    processor.parameters.getParameter (ParamIds::bypass)->setValueNotifyingHost (0.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    // The first `latency` processed samples are dropped, so the file is as long as the source.
    const juce::int64 latency = std::max (0, processor.getLatencySamples());
    const juce::int64 total = sourceLength + latency;
    juce::int64 samplesToDrop = latency;

    juce::AudioBuffer<float> buffer (outputChannels, blockSize);
    juce::MidiBuffer midi;
    bool cancelled = false;

    for (juce::int64 pos = 0; pos < total; pos += blockSize)
    {
        if (shouldCancel())
        {
            cancelled = true;
            break;
        }

        const int n = (int) std::min<juce::int64> (total - pos, blockSize);
        buffer.clear();

        if (pos < sourceLength)
        {
            const int r = (int) std::min<juce::int64> (sourceLength - pos, n);

            // A file that turns out damaged part way fails the export: nothing half-read is kept.
            if (! reader->read (&buffer, 0, r, pos, true, stereoSource))
                return fail (describeReadFailure (job.source, getReadFailure (*reader)));

            if (! stereoSource)
                buffer.copyFrom (1, 0, buffer, 0, 0, r);
        }

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), outputChannels, n);
        processor.processBlock (block, midi);

        const int dropped = (int) std::min<juce::int64> (samplesToDrop, n);
        samplesToDrop -= dropped;

        if (n - dropped > 0 && ! writer->writeFromAudioSampleBuffer (block, dropped, n - dropped))
            return fail ("Writing failed (disk full?)");

        if (writeFailed.load())
            return fail ("Writing failed (disk full?)");

        progress = (float) ((double) (pos + n) / (double) std::max<juce::int64> (total, 1));
    }

    // Finishing the writer writes the WAV header and the last buffered data.
    writer.reset();

    if (cancelled)
        return fail ("Export cancelled");

    if (writeFailed.load())
        return fail ("Writing failed (disk full?)");

    // An atomic replace: until it succeeds the old destination stays as it was. A folder is never
    // replaced: some file systems would empty it first.
    if (job.destination.isDirectory() || ! partFile.replaceFileIn (job.destination))
    {
        message = "Could not replace " + job.destination.getFullPathName();
        return false;
    }

    message = "Exported " + job.destination.getFileName();
    return true;
}
} // namespace kestrovan
