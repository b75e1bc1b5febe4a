#include "engine/files/RegularFileReader.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace kestrovan::platform
{
namespace
{
constexpr size_t chunkBytes = 65536;

// Reads chunk by chunk until the end or until more than maxBytes came; `readSome` gives the
// number of bytes read into its buffer, 0 at the end, or a negative number on an error.
template <typename ReadSome>
bool readAtMost (size_t maxBytes, juce::MemoryBlock& data, ReadSome readSome)
{
    size_t total = 0;

    for (;;)
    {
        const size_t wanted = std::min (chunkBytes, maxBytes + 1 - total);
        data.setSize (total + wanted);
        const auto got = readSome (static_cast<char*> (data.getData()) + total, wanted);

        if (got < 0)
            return false;

        total += (size_t) got;

        if (got == 0 || total > maxBytes)
            break;
    }

    data.setSize (total);
    return total <= maxBytes;
}

#if JUCE_WINDOWS
bool readFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data)
{
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    // A device name ("NUL", "COM1") opens a device, not a file on the disk.
    BY_HANDLE_FILE_INFORMATION info {};
    bool ok = GetFileType (handle) == FILE_TYPE_DISK && GetFileInformationByHandle (handle, &info)
              && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;

    if (ok)
        ok = readAtMost (maxBytes, data, [handle] (char* buffer, size_t wanted) -> long long
                         {
                             DWORD got = 0;
                             return ReadFile (handle, buffer, (DWORD) wanted, &got, nullptr) ? (long long) got : -1;
                         });

    CloseHandle (handle);
    return ok;
}
#else
bool readFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat info {};

    // Looked at before opening: opening a named pipe waits for a writer, and opening a device may
    // already do something.
    if (::stat (path, &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    const int fd = ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (fd < 0)
        return false;

    // The entry may have been replaced in between: what was opened is what counts.
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode);

    if (ok)
        ok = readAtMost (maxBytes, data, [fd] (char* buffer, size_t wanted) -> long long
                         {
                             for (;;)
                             {
                                 const auto got = ::read (fd, buffer, wanted);

                                 if (got >= 0 || errno != EINTR)
                                     return (long long) got;
                             }
                         });

    ::close (fd);
    return ok;
}
#endif
} // namespace

bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data)
{
    data.reset();

    if (file.getFullPathName().isNotEmpty() && readFile (file, maxBytes, data))
        return true;

    data.reset();
    return false;
}
} // namespace kestrovan::platform
