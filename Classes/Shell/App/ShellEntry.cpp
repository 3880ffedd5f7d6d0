#include "Classes/Shell/App/ShellEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>

#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/BuildFeatures.h"
#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/HeadlessFrames.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/App/UncaughtExceptionLogger.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Input/GamePads.h"
#include "Classes/Shell/Keyboard/GUIClipboardSDL.h"
#include "Classes/Shell/Keyboard/SystemKeyboardPanel.h"
#include "Platform/Host/DeviceProfile.h"
#include "Platform/Host/HeadlessHost.h"
#include "Platform/Host/StandardPaths.h"
#include "Platform/Host/URLOpener.h"
#include "Platform/HostSDL/SDLHost.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Support/StringConversion.h"

namespace
{
constexpr int kDefaultFrameCount = 1;
constexpr int kExitFailure = 1;

// Every engine message goes to the system log as well as to standard output.
int ConsoleToSystemLog(int, const char* format, va_list arguments)
{
    vsyslog(LOG_NOTICE, format, arguments);
    return 1;
}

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
                     .c_str());
        return;
    }
    SetAppBundlePath(absolute);
}

// "-url-opener <program>" stands in for xdg-open.
void UseURLOpenerFromCommandLine()
{
    if (HasCommandLineArgument("url-opener"))
        SetURLOpenerProgram(GetCommandLineValue("url-opener").c_str());
}

std::unique_ptr<HostBackend> CreateHostBackend()
{
    if (HasCommandLineArgument("window"))
    {
        // A window runs until it is closed unless a frame count is given.
        const int frames = HasCommandLineArgument("frames") ? GetRequestedFrameCount() : 0;
        if (std::unique_ptr<HostBackend> window = CreateSDLHost(frames))
        {
            SetGLESContextCreator(&CreateSDLGLESContext);
            EnableSystemKeyboardPanel(true);
            return window;
        }
        LogError("-window: no SDL window could be opened; running headless");
    }
    std::string errors;
    std::vector<ScheduledHostEvent> schedule;
    if (HasCommandLineArgument("host-events"))
        schedule = ParseHostEventSchedule(GetCommandLineValue("host-events"), &errors);
    HeadlessTapSchedule taps;
    if (HasCommandLineArgument("touches"))
    {
        // Points are measured on the headless screen "-screen-size" set.
        int width = 0;
        int height = 0;
        GetMainViewSize(&width, &height);
        taps = ParseTapSchedule(GetCommandLineValue("touches"), static_cast<float>(width),
                                static_cast<float>(height), &errors);
    }
    if (!errors.empty())
        LogError(errors.c_str());
    return std::make_unique<HeadlessHost>(GetRequestedFrameCount(), schedule, taps);
}
}  // namespace

int GetRequestedFrameCount()
{
    if (!HasCommandLineArgument("frames"))
        return kDefaultFrameCount;
    const std::string value = GetCommandLineValue("frames");
    if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos)
    {
        LogError(FormatString("-frames needs a count of 0 or more, not '%s'; running %d frame",
                              value.c_str(), kDefaultFrameCount)
                     .c_str());
        return kDefaultFrameCount;
    }
    return StringToInt(value.c_str());
}

std::string GetDeviceSystemVersion()
{
    if (!HasCommandLineArgument("system-version"))
        return GetDeviceProfile().systemVersion;
    // The device settings answer the version the checks see.
    DeviceProfile profile = GetDeviceProfile();
    profile.systemVersion = GetCommandLineValue("system-version");
    SetDeviceProfile(profile);
    return profile.systemVersion;
}

bool IsStandardOutputUsable()
{
    const int flags = fcntl(1, F_GETFL);
    return flags != -1 && ((flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR);
}

int MoxelMain(int argc, char** argv)
{
    MoxelInstallUncaughtExceptionHandler();
    std::fputc('\n', stdout);
    if (!IsStandardOutputUsable())
        EngineSetConsoleHook(&ConsoleToSystemLog);
    LoadGameControllerSupport();
    EngineSetCommandLine(argc, argv);
    UseBundleFolderFromCommandLine();
    UseURLOpenerFromCommandLine();
    ReadHeadlessFrameRequest();
    ComputeOSVersionFlags(GetDeviceSystemVersion().c_str());
    InitializeScriptingRootDomain();
    syslog(LOG_NOTICE, "-> registered mono modules %p\n", static_cast<const void*>(&kExitFailure));
    RegisterBuildFeatures();
    // A closed socket or pipe answers its writer with an error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<HostBackend> backend = CreateHostBackend();
    const GUIClipboardSDLScope clipboard(backend->HasWindow());
    MoxelAppController controller;
    controller.init();
    RunHostLoop(*backend, controller);
    return HeadlessFramesWritten() ? 0 : kExitFailure;
}
