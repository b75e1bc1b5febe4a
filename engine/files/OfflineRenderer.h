#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace kestrovan
{
class KestrovanAudioProcessor;

// Exports an audio file through a private processor that carries a copy of the live state, into
// a 24-bit stereo WAV file at the source's rate. Runs on the thread "KESTROVAN export"; the
// result reaches the message thread through a posted call.
class OfflineRenderer : public juce::Thread
{
public:
    struct Job
    {
        juce::File source;
        juce::File destination;  // replaced only once the whole export has succeeded
        juce::MemoryBlock state; // as getStateInformation makes it; empty keeps the defaults
    };

    // Called on the message thread with the result and a message for the user.
    using Callback = std::function<void (bool success, juce::String message)>;

    OfflineRenderer();
    ~OfflineRenderer() override; // cancels a running export, waiting up to 10 s

    // Message thread. Starts an export; false, with the callback dropped, while one runs or when
    // the thread cannot start. Cancel with signalThreadShouldExit().
    bool start (const Job& newJob, Callback callback);

    float getProgress() const noexcept { return progress.load(); } // 0 to 1

    // Renders one job on the calling thread; cancelled when shouldCancel() answers true before a
    // block. Returns success and fills `message` with the text for the user.
    static bool render (const Job& job, KestrovanAudioProcessor& processor, juce::AudioFormatManager& formatManager,
                        std::atomic<float>& progress, const std::function<bool()>& shouldCancel, juce::String& message);

    static juce::File getPartFile (const juce::File& destination);

private:
    friend struct OfflineRendererTestAccess;

    void run() override;

    Job job;
    Callback onFinished;
    std::atomic<float> progress { 0.0f };
    juce::AudioFormatManager formatManager;
    std::unique_ptr<KestrovanAudioProcessor> processor;

    JUCE_DECLARE_NON_COPYABLE (OfflineRenderer)
};
} // namespace kestrovan
