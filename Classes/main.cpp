// pellmora: the program's entry. It does what the shell's entry does before
// launching (the command line handed over, the internal calls registered and
// the scripting root domain created, SIGPIPE ignored), then drives the
// shell's calls headless: "-frames <count>" frames on the bundle's data.
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "Classes/HeadlessDriver.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
// "-bundle <folder>" stands in for the executable's folder. The folder is
// made absolute here, since start-up later changes the current directory.
void UseBundleFolderFromCommandLine()
{
    if (!HasCommandLineArgument("bundle"))
        return;
    const std::string folder = GetCommandLineValue("bundle");
    char absolute[PATH_MAX];
    struct stat status;
    if (folder.empty() || realpath(folder.c_str(), absolute) == nullptr || stat(absolute, &status) != 0 ||
        !S_ISDIR(status.st_mode))
    {
        LogError(FormatString("-bundle needs an existing folder, not '%s'; the executable's folder stays the bundle",
                              folder.c_str())
                     .c_str(),
                 __LINE__);
        return;
    }
    SetAppBundlePath(absolute);
}
} // namespace

int main(int argc, char** argv)
{
    // The shell opens standard output with one line feed before anything else.
    std::fputc('\n', stdout);
    PlayerPreInitialize();
    SetupCommandLine(argc, argv);
    UseBundleFolderFromCommandLine();
    InitializeScriptingRootDomain();
    // A closed socket or pipe answers its writer with an error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = RunHeadless(GetRequestedFrameCount());
    PlayerPostCleanup();
    return status;
}
