#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

namespace kestrovan
{
// The standalone application's recorder of the processed output. The message thread starts and
// stops recordings; the audio thread offers blocks through write(), which never waits; the
// thread "KESTROVAN recorder" drains them to the file.
class Recorder
{
public:
    // The values stored in the interface setting "recordFormat"; anything else records WAV.
    enum Format
    {
        wav = 0,
        flac = 1,
        ogg = 2
    };

    Recorder();
    ~Recorder(); // finishes a running recording; a loss found then, with nobody left to ask, is logged

    // Message thread. Finishes a running recording, then starts a new stereo one at sampleRate
    // (Hz). An existing file is never replaced: when `file` exists the recording goes to a free
    // name beside it ("name (2).wav"), which getFile() then gives. On failure returns false, stores
    // the reason in `error` when given and leaves no file behind. When the recording it finishes
    // lost data, nothing new starts: that loss is the failure, so it is never hidden behind the
    // next recording.
    bool start (const juce::File& file, double sampleRate, Format format, juce::String* error = nullptr);

    // Message thread. Ends the running recording and finishes its file. Returns false, with the
    // reason in `error` when given, when the file could not be written completely (a full disk);
    // true otherwise, also when nothing was recording.
    bool stop (juce::String* error = nullptr);

    // Any thread: the current recording has already lost data (a full disk), so the caller can
    // stop it and say so at once rather than when the user stops it. Stays set after the stop,
    // until a new recording starts.
    bool hasLostData() const noexcept { return writeFailed.load(); }

    // Audio thread: offers one block of two channels. Dropped (and not counted) while start or
    // stop swap the writer, when nothing records, or when the queue has no room for it.
    void write (const float* const* channels, int numSamples) noexcept;

    bool isRecording() const noexcept { return activeWriter.load() != nullptr; }
    const juce::File& getFile() const noexcept { return file; } // of the current or last recording
    double getRecordedSeconds() const noexcept;

    static juce::String getFileExtension (Format format);

private:
    friend struct RecorderTestAccess;

    juce::TimeSliceThread writerThread { "KESTROVAN recorder" };
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> writer;
    std::atomic<juce::AudioFormatWriter::ThreadedWriter*> activeWriter { nullptr }; // set only under writerLock
    juce::SpinLock writerLock;
    std::atomic<juce::int64> samplesWritten { 0 };
    double sampleRate = 0.0;
    juce::File file;
    std::atomic<bool> writeFailed { false }; // set by the current recording's file stream

    static constexpr int streamBufferBytes = 32768;
    static constexpr int fifoSamples = 65536;

    JUCE_DECLARE_NON_COPYABLE (Recorder)
};
} // namespace kestrovan
