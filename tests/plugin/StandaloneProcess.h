#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#include <sys/types.h>

namespace kestrovan::test
{
// One run of the built standalone application as a child process, as a user starts it, in a
// home folder given by the test: HOME and the XDG folders point into it, so nothing of the
// machine's own settings is read or written, and its .asoundrc names ALSA's null device as the
// default, so the framework's audio device opens and calls back without a sound card. The X
// display is the test's. What the application writes to its output goes to a file beside the
// home. A child still running when the run goes is killed.
class StandaloneProcess
{
public:
    StandaloneProcess (const juce::File& executable, const juce::File& home);
    ~StandaloneProcess();

    bool hasStarted() const noexcept { return pid > 0; }
    pid_t getPid() const noexcept { return pid; }

    // The exit status once the process has ended by itself within `timeoutMs`: its exit code, or
    // 128 plus the number of the signal that ended it; nullopt while it still runs.
    std::optional<int> waitForExit (int timeoutMs);

    // Everything the process wrote to its standard output and error so far.
    juce::String getOutput() const;

private:
    juce::File outputFile;
    pid_t pid = -1;
    std::optional<int> exitStatus;

    JUCE_DECLARE_NON_COPYABLE (StandaloneProcess)
};
} // namespace kestrovan::test
