/*
 * Starts the standalone application as a child process and collects its exit status when asked.
 * The constructor prepares the home folder, builds an environment that points into it, sends
 * standard output and error to one file and spawns the child; pid stays -1 when the spawn fails.
 * waitForExit polls without blocking and keeps the status it gets, so neither a later call nor the
 * destructor waits on a child that has already been reaped. The destructor kills and reaps a child
 * whose status was never taken, then deletes the output file.
 */
#include "StandaloneProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

extern char** environ;

namespace kestrovan::test
{
namespace
{
// The test's environment with these variables replaced (or added).
std::vector<std::string> environmentWith (const std::vector<std::pair<std::string, std::string>>& replaced)
{
    std::vector<std::string> result;

    // An entry is dropped when it starts with a replaced name followed by '='. Because '=' is part
    // of the comparison, replacing HOME keeps HOMEPATH, since "HOMEP" is not "HOME=".
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        bool keep = true;

        for (const auto& [name, value] : replaced)
            keep = keep && text.compare (0, name.size() + 1, name + "=") != 0;

        if (keep)
            result.push_back (text);
    }

    // The replacements are appended, so a variable that was absent before is added as well.
    for (const auto& [name, value] : replaced)
        result.push_back (name + "=" + value);

    return result;
}

// Creates `home` with the .asoundrc the run needs, if it has none.
void prepareHome (const juce::File& home)
{
    home.createDirectory();
    const auto asoundrc = home.getChildFile (".asoundrc");

    if (! asoundrc.existsAsFile())
        asoundrc.replaceWithText ("pcm.!default { type null }\n");
}
} // namespace

// The output file sits beside the home folder, not inside it. Its name carries the current time in
// milliseconds, so runs that reuse one home folder write to separate files.
StandaloneProcess::StandaloneProcess (const juce::File& executable, const juce::File& home)
    : outputFile (home.getSiblingFile (home.getFileName() + "-output-" + juce::String (juce::Time::currentTimeMillis()) + ".txt"))
{
    prepareHome (home);
    const auto homePath = home.getFullPathName().toStdString();
    const auto environment = environmentWith ({ { "HOME", homePath },
                                                { "XDG_CONFIG_HOME", homePath + "/.config" },
                                                { "XDG_DATA_HOME", homePath + "/.local/share" },
                                                { "XDG_STATE_HOME", homePath + "/.local/state" },
                                                { "XDG_CACHE_HOME", homePath + "/.cache" } });
    // posix_spawn takes a null-terminated array of pointers. These point into `environment`, which
    // must stay alive until the spawn call returns.
    std::vector<char*> environmentPointers;

    for (const auto& entry : environment)
        environmentPointers.push_back (const_cast<char*> (entry.c_str()));

    environmentPointers.push_back (nullptr);

    const auto path = executable.getFullPathName().toStdString();
    const auto output = outputFile.getFullPathName().toStdString();
    char* arguments[] = { const_cast<char*> (path.c_str()), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The child performs these actions in order: standard input comes from /dev/null, standard
    // output goes to the truncated output file, and standard error is then duplicated from
    // standard output, so both streams share one file.
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

    // On failure pid becomes -1, which hasStarted and the destructor read as meaning there is no
    // child.
    if (posix_spawn (&pid, path.c_str(), &actions, nullptr, arguments, environmentPointers.data()) != 0)
        pid = -1;

    posix_spawn_file_actions_destroy (&actions);
}

StandaloneProcess::~StandaloneProcess()
{
    // A child that waitForExit has already reaped is left alone; otherwise waitpid reaps the
    // killed child so that none is left behind.
    if (pid > 0 && ! exitStatus.has_value())
    {
        kill (pid, SIGKILL);
        int status = 0;
        waitpid (pid, &status, 0);
    }

    outputFile.deleteFile();
}

std::optional<int> StandaloneProcess::waitForExit (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (pid > 0 && ! exitStatus.has_value())
    {
        int status = 0;

        // With WNOHANG the call returns at once. If the child ended by a signal, for example
        // SIGKILL (9), the status is 128 + 9 = 137. With a timeout of 0 the loop checks once and
        // returns.
        if (waitpid (pid, &status, WNOHANG) == pid)
            exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        else if (juce::Time::getMillisecondCounter() >= deadline)
            break;
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    return exitStatus;
}

juce::String StandaloneProcess::getOutput() const { return outputFile.loadFileAsString(); }
} // namespace kestrovan::test
