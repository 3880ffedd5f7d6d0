// pellmora: the program's entry. It hands the command line to the engine,
// takes the bundle folder from it when one is named, and starts the runtime
// as far as it exists, then stops it in reverse order.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "Platform/Host/StandardPaths.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Player/RuntimeStartup.h"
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
    SetupCommandLine(argc, argv);
    UseBundleFolderFromCommandLine();
    StartRuntime();
    StopRuntime();
    return 0;
}
