/*
 * Records the stereo output to WAV, FLAC or Ogg Vorbis. start builds a checked file stream, puts a
 * format writer on it and wraps that in a ThreadedWriter that queues blocks for writerThread, then
 * publishes it in activeWriter. write, on the audio thread, only try-locks writerLock, so it drops
 * a block rather than wait. stop clears activeWriter under the same lock before destroying the
 * writer. The stream sets writeFailed, which stop turns into its result.
 */
#include "engine/files/Recorder.h"

#include "engine/files/CheckedFileOutputStream.h"

namespace kestrovan
{
namespace
{
struct WriterSettings
{
    std::unique_ptr<juce::AudioFormat> format;
    int bitsPerSample;
    int qualityOptionIndex;
};

WriterSettings getWriterSettings (Recorder::Format format)
{
    switch (format)
    {
        case Recorder::flac: return { std::make_unique<juce::FlacAudioFormat>(), 24, 0 };      // "0 (Fastest)"
        case Recorder::ogg:  return { std::make_unique<juce::OggVorbisAudioFormat>(), 16, 8 }; // "256 kbps"
        case Recorder::wav:
        default:             return { std::make_unique<juce::WavAudioFormat>(), 24, 0 };
    }
}

constexpr unsigned int recordedChannels = 2;
} // namespace

Recorder::Recorder()
{
    writerThread.startThread();
}

Recorder::~Recorder()
{
    if (juce::String error; ! stop (&error))
        juce::Logger::writeToLog (error);

    writerThread.stopThread (2000);
}

bool Recorder::start (const juce::File& requestedFile, double rate, Format format, juce::String* error)
{
    // A failed stop means the previous recording lost data, and that failure is returned before
    // anything new is opened.
    if (! stop (error))
        return false;

    // Written as a negation so that a NaN rate is refused as well.
    if (! (rate > 0.0))
    {
        if (error != nullptr)
            *error = "The audio device is not running.";

        return false;
    }

    requestedFile.getParentDirectory().createDirectory();

    // Two recordings started within the same second get the same name: the second goes beside
    // the first instead of replacing it.
    const auto target = requestedFile.exists() ? requestedFile.getNonexistentSibling (true) : requestedFile;

    // Cleared before the stream is made, because the new stream reports its losses into this flag.
    writeFailed = false;
    auto stream = std::make_unique<CheckedFileOutputStream> (target, (size_t) streamBufferBytes, writeFailed);

    if (! stream->openedOk())
    {
        if (error != nullptr)
            *error = "Could not write to " + target.getParentDirectory().getFullPathName();

        return false;
    }

    auto settings = getWriterSettings (format);
    std::unique_ptr<juce::AudioFormatWriter> formatWriter (settings.format->createWriterFor (
        stream.get(), rate, recordedChannels, settings.bitsPerSample, {}, settings.qualityOptionIndex));

    if (formatWriter == nullptr)
    {
        // The stream is still ours: close it and remove the empty file it made.
        stream.reset();
        target.deleteFile();

        if (error != nullptr)
            *error = "This format cannot record at " + juce::String (rate) + " Hz.";

        return false;
    }

    stream.release(); // the format writer owns it now
    writer = std::make_unique<juce::AudioFormatWriter::ThreadedWriter> (formatWriter.release(), writerThread, fifoSamples);

    file = target;
    sampleRate = rate;
    samplesWritten = 0;

    // Published last, once file, rate and count are set, so every block write accepts is counted
    // for this recording.
    const juce::SpinLock::ScopedLockType lock (writerLock);
    activeWriter = writer.get();
    return true;
}

bool Recorder::stop (juce::String* error)
{
    {
        // write holds this lock for as long as it uses the pointer, so once this block ends no
        // write can still reach the writer that is reset below.
        const juce::SpinLock::ScopedLockType lock (writerLock);
        activeWriter = nullptr;
    }

    if (writer == nullptr)
        return true;

    // Writes out what is still queued and finishes the file; the stream reports what it lost.
    writer.reset();

    if (! writeFailed.load())
        return true;

    if (error != nullptr)
        *error = "Writing failed (disk full?): " + file.getFullPathName();

    return false;
}

void Recorder::write (const float* const* channels, int numSamples) noexcept
{
    const juce::SpinLock::ScopedTryLockType lock (writerLock);

    if (! lock.isLocked())
        return;

    // A block the queue has no room for is dropped and not counted, so the recorded length follows
    // what was actually queued.
    if (auto* threaded = activeWriter.load())
        if (threaded->write (channels, numSamples))
            samplesWritten.fetch_add (numSamples, std::memory_order_relaxed);
}

double Recorder::getRecordedSeconds() const noexcept
{
    // Per-channel samples divided by the rate: 96000 samples at 48000 Hz give 2.0 s. The result is
    // 0 before the first recording.
    return sampleRate > 0.0 ? (double) samplesWritten.load() / sampleRate : 0.0;
}

juce::String Recorder::getFileExtension (Format format)
{
    switch (format)
    {
        case flac: return ".flac";
        case ogg:  return ".ogg";
        case wav:
        default:   return ".wav";
    }
}
} // namespace kestrovan
