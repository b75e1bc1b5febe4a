#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace kestrovan
{
// A file output stream that notices every way of losing data: a write or flush that fails or
// comes up short (a full disk), and a last buffered piece that cannot be written when the stream
// is closed. Audio writers ignore some of these failures and own their stream, so the result is
// reported to a flag that outlives the stream.
class CheckedFileOutputStream : public juce::FileOutputStream
{
public:
    // `failed` is set (never cleared) as soon as data is lost; it must outlive the stream.
    CheckedFileOutputStream (const juce::File& fileToWrite, size_t bufferBytes, std::atomic<bool>& failed);
    ~CheckedFileOutputStream() override;

    bool write (const void* data, size_t numBytes) override;
    bool writeRepeatedByte (juce::uint8 byte, size_t numTimesToRepeat) override;

private:
    void noteResult (bool ok);

    std::atomic<bool>& failed;
    juce::int64 furthestPosition = 0; // bytes; the file must end no earlier than this

    JUCE_DECLARE_NON_COPYABLE (CheckedFileOutputStream)
};
} // namespace kestrovan
