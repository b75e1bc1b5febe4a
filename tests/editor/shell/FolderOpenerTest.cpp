#include "editor/shell/FolderOpener.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrovan
{
namespace
{
// PATH for the length of a test, then back as it was.
struct PathFor
{
    explicit PathFor (const juce::String& path) : saved (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
    {
        ::setenv ("PATH", path.toRawUTF8(), 1);
    }

    ~PathFor() { ::setenv ("PATH", saved.toRawUTF8(), 1); }

    juce::String saved;
};

// A stand-in desktop opener: a real program on PATH that writes each argument it gets on a line of
// `record` and exits with `status`.
void writeOpener (const juce::File& bin, const juce::File& record, int status)
{
    const auto script = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                         + record.getFullPathName() + "'\nexit " + juce::String (status) + "\n",
                                         false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));
}
} // namespace

TEST (FolderOpener, TheDesktopOpenerGetsThePathAsItIsAndItsAnswerCounts)
{
    struct Case
    {
        const char* what;
        bool openerOnPath;
        int exitStatus;
        bool opened;
    };

    const Case cases[] = {
        { "the opener succeeds", true, 0, true },
        { "the opener fails", true, 3, false },
        { "no opener on the path", false, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TemporaryFolder temp;
        const auto bin = temp.folder.getChildFile ("bin");
        ASSERT_TRUE (bin.createDirectory());
        const auto record = temp.folder.getChildFile ("arguments.txt");

        if (c.openerOnPath)
            writeOpener (bin, record, c.exitStatus);

        // A name the shell would read as commands (shell built-ins, as PATH holds only the opener) and a
        // quote that would end a quoted path.
        const auto folder = temp.folder.getChildFile ("Vocal \"takes\" $(echo >ran) `echo >ran`");
        ASSERT_TRUE (folder.createDirectory());

        const PathFor path (bin.getFullPathName());
        EXPECT_EQ (FolderOpener::openWithDesktop (folder), c.opened);

        EXPECT_FALSE (temp.folder.getChildFile ("ran").exists());
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("ran").exists());

        if (c.openerOnPath)
            EXPECT_EQ (record.loadFileAsString(), folder.getFullPathName() + "\n");
    }
}
} // namespace kestrovan
