// Files from outside are read only when they are regular files, and never beyond the limit.
#include "engine/files/RegularFileReader.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <optional>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace kestrovan
{
TEST (RegularFileReader, ReadsOnlyRegularFilesAndNeverMoreThanTheLimit)
{
    test::TemporaryFolder temp;
    // Each file holds exactly 100 bytes or 101, so the limit of 100 falls exactly at its edge.
    const auto hundred = juce::String::repeatedString ("x", 100);
    const auto exact = temp.folder.getChildFile ("exact");
    const auto over = temp.folder.getChildFile ("over");
    const auto empty = temp.folder.getChildFile ("empty");
    ASSERT_TRUE (exact.replaceWithText (hundred));
    ASSERT_TRUE (over.replaceWithText (hundred + "y"));
    ASSERT_TRUE (empty.create());

    // An empty contents means readRegularFile must return false.
    struct Case { const char* what; juce::File file; size_t limit; std::optional<juce::String> contents; };
    std::vector<Case> cases {
        { "exactly the limit", exact, 100, hundred },
        { "one byte over the limit", over, 100, std::nullopt },
        { "empty", empty, 100, juce::String() },
        { "a folder", temp.folder, 100, std::nullopt },
        { "missing", temp.folder.getChildFile ("missing"), 100, std::nullopt },
        { "no path", juce::File(), 100, std::nullopt },
    };

#if ! JUCE_WINDOWS
    const auto link = temp.folder.getChildFile ("link");
    const auto zero = temp.folder.getChildFile ("zero");
    const auto pipe = temp.folder.getChildFile ("pipe");
    ASSERT_TRUE (exact.createSymbolicLink (link, true));
    // /dev/zero never ends, so a reader that follows the link and reads until end of file would
    // never stop.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    // Opening a FIFO that has no writer blocks a plain read, so the call must refuse it without
    // hanging.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    // The kernel reports a size of 0 for this regular file, which holds far more than 16 bytes.
    const juce::File status ("/proc/self/status");
    // Guards the premise of the last case: the reported size is 0.
    ASSERT_EQ (status.getSize(), 0);

    cases.push_back ({ "a link to a regular file", link, 100, hundred });
    cases.push_back ({ "a link to an endless device", zero, 100, std::nullopt });
    cases.push_back ({ "a named pipe without a writer", pipe, 100, std::nullopt });
    // With a limit of 16, the reader must count the bytes it actually gets instead of trusting
    // getSize.
    cases.push_back ({ "a file larger than the size it reports", status, 16, std::nullopt });
#endif

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Pre-filled with 9 bytes, so the check below shows a failed read empties data and a
        // successful one replaces it.
        juce::MemoryBlock data ("left over", 9);
        EXPECT_EQ (platform::readRegularFile (c.file, c.limit, data), c.contents.has_value());
        EXPECT_EQ (data.toString(), c.contents.value_or (juce::String()));
    }
}
} // namespace kestrovan
