#include "engine/files/CheckedFileOutputStream.h"

namespace kestrovan
{
CheckedFileOutputStream::CheckedFileOutputStream (const juce::File& fileToWrite, size_t bufferBytes, std::atomic<bool>& failedFlag)
    : juce::FileOutputStream (fileToWrite, bufferBytes), failed (failedFlag)
{
}

CheckedFileOutputStream::~CheckedFileOutputStream()
{
    if (! openedOk())
        return;

    // Moving the position writes out what is still buffered (flush() would also force it to the
    // disk, which takes long for a big file); the base class then has nothing left to lose.
    const auto end = getPosition();

    if (end > 0)
    {
        setPosition (0);
        setPosition (end);
    }

    // A short write sets no error status: only the size of the file shows it.
    if (getStatus().failed() || getFile().getSize() < furthestPosition)
        failed.store (true);
}

bool CheckedFileOutputStream::write (const void* data, size_t numBytes)
{
    const bool ok = juce::FileOutputStream::write (data, numBytes);
    noteResult (ok);
    return ok;
}

bool CheckedFileOutputStream::writeRepeatedByte (juce::uint8 byte, size_t numTimesToRepeat)
{
    const bool ok = juce::FileOutputStream::writeRepeatedByte (byte, numTimesToRepeat);
    noteResult (ok);
    return ok;
}

void CheckedFileOutputStream::noteResult (bool ok)
{
    furthestPosition = std::max (furthestPosition, getPosition());

    if (! ok || getStatus().failed())
        failed.store (true);
}
} // namespace kestrovan
