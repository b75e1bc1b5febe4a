#include "editor/shell/FolderOpener.h"

#include "editor/text/Translations.h"

#if JUCE_LINUX || JUCE_BSD
 #include <unistd.h>
#endif

namespace kestrovan
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
juce::File findOnPath (const juce::String& program)
{
    for (const auto& dir : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (const auto candidate = juce::File::createFileWithoutCheckingPath (dir).getChildFile (program);
            dir.startsWithChar ('/') && candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;

    return {};
}
} // namespace

// The framework opens a folder here through "sh -c" with the path in double quotes, where "$(...)"
// and a quote in a folder name would run as commands, and it reports success whatever happens.
// xdg-open is given the path as one argument instead, and its exit status is the answer; one that
// is still running after a while has started a file manager.
bool FolderOpener::openWithDesktop (const juce::File& folder)
{
    const auto opener = findOnPath ("xdg-open");

    if (opener == juce::File())
        return false;

    juce::ChildProcess process;

    if (! process.start (juce::StringArray { opener.getFullPathName(), folder.getFullPathName() }, 0))
        return false;

    return ! process.waitForProcessToFinish (openerWaitMs) || process.getExitCode() == 0;
}
#else
bool FolderOpener::openWithDesktop (const juce::File& folder)
{
    return folder.startAsProcess();
}
#endif

FolderOpener::DesktopCall FolderOpener::makeDefaultDesktopCall()
{
    return [] (const juce::File& folder) { return openWithDesktop (folder); };
}

FolderOpener::DesktopCall& FolderOpener::getDesktopCall()
{
    static DesktopCall call = makeDefaultDesktopCall();
    return call;
}

bool FolderOpener::open (const juce::File& folder, juce::String& error)
{
    if (folder == juce::File())
    {
        error = tr ("The folder cannot be found.");
        return false;
    }

    const std::initializer_list<std::pair<const char*, juce::String>> path { { "folder", folder.getFullPathName() } };

    // createDirectory succeeds on a folder that exists and fails where a file is in the way.
    if (! folder.createDirectory().wasOk() || ! folder.isDirectory())
    {
        error = tr ("The folder could not be created: {folder}", path);
        return false;
    }

    if (! getDesktopCall() (folder))
    {
        error = tr ("The folder could not be opened: {folder}", path);
        return false;
    }

    return true;
}
} // namespace kestrovan
