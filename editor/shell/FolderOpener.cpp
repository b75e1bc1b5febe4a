#include "editor/shell/FolderOpener.h"

#include "editor/text/Translations.h"

namespace kestrovan
{
FolderOpener::DesktopCall FolderOpener::makeDefaultDesktopCall()
{
    return [] (const juce::File& folder) { return folder.startAsProcess(); };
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
