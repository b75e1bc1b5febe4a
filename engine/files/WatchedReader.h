#pragma once

#include "engine/files/ForwardingReader.h"

#include <atomic>
#include <functional>
#include <memory>

namespace kestrovan
{
// Passes every read on to the reader it owns and notices the first one that fails: the framework's
// reader source ignores what a read returns, so without this a file that turns bad in the middle
// would play on as silence. Only a read inside the file's length can fail: past the end is
// silence. From the first failure on, every read gives silence and false.
class WatchedReader : public ForwardingReader
{
public:
    // `onFailure` is called once, on the reading thread, right after the first failed read.
    WatchedReader (std::unique_ptr<juce::AudioFormatReader> source, std::function<void()> onFailure);

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    bool hasFailed() const noexcept { return failed.load(); }
    juce::String getFailure() const; // any thread: the source's reason, empty when it gave none

private:
    std::unique_ptr<juce::AudioFormatReader> source;
    std::function<void()> onFailure;
    std::atomic<bool> failed { false };
    juce::String failure;
    juce::CriticalSection failureLock;

    JUCE_DECLARE_NON_COPYABLE (WatchedReader)
};
} // namespace kestrovan
