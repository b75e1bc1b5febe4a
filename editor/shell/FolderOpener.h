#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace kestrovan
{
// Shows a folder of the user's in the desktop's file manager, creating it first when it is
// missing. Message thread.
class FolderOpener
{
public:
    // Hands `folder` to the desktop's file manager; false when the system refuses. The default
    // is openWithDesktop. Tests replace it so that nothing opens.
    using DesktopCall = std::function<bool (const juce::File& folder)>;
    static DesktopCall& getDesktopCall();
    static DesktopCall makeDefaultDesktopCall();

    // The desktop's own way to show a folder: the shell on Windows, xdg-open (found on PATH) on
    // Linux, false when there is none or it fails.
    static bool openWithDesktop (const juce::File& folder);
    static constexpr int openerWaitMs = 2000;

    // False, with a message for the user in `error`, when the folder is unknown (an empty File),
    // cannot be created or cannot be opened.
    static bool open (const juce::File& folder, juce::String& error);
};
} // namespace kestrovan
