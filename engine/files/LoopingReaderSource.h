#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

namespace kestrovan
{
// The file player's source of decoded samples, read through the transport's read-ahead buffer.
// Its looping may be switched while the file plays: the read-ahead thread, the audio thread and
// the message thread all ask whether it loops, so the flag is atomic (the framework's own reader
// source keeps it as a plain bool). Everything else is the read-ahead thread's alone once the
// source is handed over. A file of no samples never loops: wrapping would divide by its length.
class LoopingReaderSource final : public juce::PositionableAudioSource
{
public:
    LoopingReaderSource (std::unique_ptr<juce::AudioFormatReader> readerToUse, bool shouldLoop);

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    void setNextReadPosition (juce::int64 newPosition) override { nextPlayPosition = newPosition; }
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override { return length; }
    bool isLooping() const override { return looping.load (std::memory_order_relaxed); }
    void setLooping (bool shouldLoop) override { looping.store (shouldLoop && length > 0, std::memory_order_relaxed); }

private:
    juce::int64 wrap (juce::int64 position) const noexcept { return ((position % length) + length) % length; }

    std::unique_ptr<juce::AudioFormatReader> reader;
    const juce::int64 length;
    std::atomic<bool> looping;
    juce::int64 nextPlayPosition = 0;

    JUCE_DECLARE_NON_COPYABLE (LoopingReaderSource)
};
} // namespace kestrovan
