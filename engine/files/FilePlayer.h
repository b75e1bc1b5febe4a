#pragma once

#include "engine/files/LoopingReaderSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace kestrovan
{
class WatchedReader;

// The standalone application's audio-file source. The message thread opens and controls the file;
// "KESTROVAN file reader" decodes it ahead of play; the audio thread takes it through render(),
// resampled from the file's rate to the device's.
class FilePlayer
{
public:
    FilePlayer();
    ~FilePlayer();

    // Message thread. On failure returns false, stores the reason in `error` when given and
    // leaves the loaded file, if any, as it was.
    bool loadFile (const juce::File& fileToLoad, juce::String* error = nullptr);

    // Message thread. Why the loaded file stopped: it turned out damaged while it was read ahead.
    // The player then stops by itself (on the message thread, soon after the failed read), gives
    // silence and does not play that file again until it is loaded anew. Empty while it reads.
    juce::String getReadError() const;
    bool hasReadError() const noexcept; // whether getReadError() has a text, without making it

    void play();  // rewinds first when a file that does not loop has reached its end; not after a read error
    void pause(); // keeps the position
    void stop();  // back to the start
    void setPosition (double seconds); // clamped to 0 .. the length
    void setLooping (bool shouldLoop); // switched off in a later pass, plays on to the end of it

    double getLengthInSeconds() const; // at the device's rate; 0 before the first preparation
    double getPosition() const;        // seconds
    bool hasFile() const noexcept { return readerSource != nullptr; }
    bool isPlaying() const noexcept { return running.load() && transport.isPlaying(); }
    bool isLooping() const noexcept { return looping; }
    const juce::File& getFile() const noexcept { return file; }
    juce::AudioFormatManager& getFormatManager() noexcept { return formatManager; }

    // Whichever thread the processor's own prepareToPlay and releaseResources run on.
    void prepareToPlay (int samplesPerBlock, double sampleRate);
    void releaseResources();

    // Audio thread: fills channels 0 .. numChannels-1 with the next numSamples samples of the
    // file (silence when nothing plays or before preparation). A mono file fills both sides.
    // The first block after a pause or stop fades out what was heard last instead of breaking
    // off, so no click is heard and nothing more is taken from the file.
    void render (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    // Audio thread: the next render() fades out the last block heard. The caller renders it even
    // after it has switched to another input, so the file never breaks off.
    bool isFadingOut() const noexcept { return tailSamples > 0 && ! running.load(); }

private:
    void halt();
    void stopAfterReadFailure();
    void keepTail (const juce::AudioBuffer<float>& block, int numSamples) noexcept;
    void fadeOutTail (juce::AudioBuffer<float>& block, int numSamples) noexcept;

    // Brings a failed read from the reader thread to the message thread.
    struct ReadFailureMessenger : juce::AsyncUpdater
    {
        explicit ReadFailureMessenger (FilePlayer& p) : player (p) {}
        void handleAsyncUpdate() override { player.stopAfterReadFailure(); }
        FilePlayer& player;
    };

    juce::AudioFormatManager formatManager;
    juce::TimeSliceThread readAheadThread { "KESTROVAN file reader" };
    juce::AudioTransportSource transport;
    std::unique_ptr<LoopingReaderSource> readerSource;
    WatchedReader* watchedReader = nullptr; // the reader of readerSource, which owns it
    juce::File file;
    std::atomic<int> numChannels { 0 }; // of the loaded file, as its reader reports it
    bool looping = true;
    std::atomic<bool> prepared { false };

    // The play state is the player's own: the transport is never stopped, only no longer pulled.
    // Its own stop() waits for the audio thread to notice, which takes a second when no device
    // renders the file. `pulling` is true while the audio thread is inside the transport, so a
    // command that moves the file waits at most for the block in progress, never for the next.
    std::atomic<bool> running { false };
    std::atomic<bool> pulling { false };

    // Audio thread only: the end of the last block heard, for the fade-out after a pause.
    static constexpr int tailLength = 256;
    float tail[2][tailLength] {};
    int tailSamples = 0;
    ReadFailureMessenger readFailureMessenger { *this };

    static constexpr int readAheadSamples = 32768;

    JUCE_DECLARE_NON_COPYABLE (FilePlayer)
};
} // namespace kestrovan
