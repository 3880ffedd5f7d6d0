#include "Classes/Shell/App/ShellEntry.h"

#include <fcntl.h>
#include <syslog.h>

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/BuildFeatures.h"
#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/HeadlessFrames.h"
#include "Classes/Shell/App/ShellAudio.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/App/ShellSwitches.h"
#include "Classes/Shell/App/TouchesFile.h"
#include "Classes/Shell/App/UncaughtExceptionLogger.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Input/GamePads.h"
#include "Classes/Shell/Keyboard/GUIClipboardSDL.h"
#include "Classes/Shell/Keyboard/SystemKeyboardPanel.h"
#include "Platform/Host/DeviceProfile.h"
#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HeadlessHost.h"
#include "Platform/Host/StandardPaths.h"
#include "Platform/Host/TerminationSignals.h"
#include "Platform/Host/URLOpener.h"
#include "Platform/HostSDL/SDLHost.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Support/CommandLine.h"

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
// made absolute here, since start-up later changes the current directory;
// the switch check made sure it exists.
void UseBundleFolderFromCommandLine()
{
    std::string absolute;
    if (HasCommandLineArgument("bundle") && ResolveExistingFolder(GetCommandLineValue("bundle"), absolute))
        SetAppBundlePath(absolute.c_str());
}

// "-url-opener <program>" stands in for xdg-open.
void UseURLOpenerFromCommandLine()
{
    if (HasCommandLineArgument("url-opener"))
        SetURLOpenerProgram(GetCommandLineValue("url-opener").c_str());
}

// The taps of "-touches" and of "-touches-file", in frame order; those of
// the same frame in the order given. Points are measured on the headless
// screen "-screen-size" set.
HeadlessTapSchedule ReadRunTaps()
{
    int width = 0;
    int height = 0;
    GetMainViewSize(&width, &height);
    HeadlessTapSchedule taps;
    if (HasCommandLineArgument("touches"))
        taps = ParseTapSchedule(GetCommandLineValue("touches"), static_cast<float>(width), static_cast<float>(height),
                                nullptr);
    taps.screenWidth = static_cast<float>(width);
    taps.screenHeight = static_cast<float>(height);
    std::vector<ScheduledTap> fromFile;
    std::string problem;
    if (HasCommandLineArgument("touches-file") &&
        ReadTouchesFile(GetCommandLineValue("touches-file"), taps.screenWidth, taps.screenHeight, fromFile, problem))
        taps.taps.insert(taps.taps.end(), fromFile.begin(), fromFile.end());
    std::stable_sort(taps.taps.begin(), taps.taps.end(),
                     [](const ScheduledTap& a, const ScheduledTap& b) { return a.afterFrame < b.afterFrame; });
    return taps;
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
        ShellWarning("-window: no SDL window could be opened; running headless");
    }
    // The switch check refused schedules with entries that do not parse.
    std::vector<ScheduledHostEvent> schedule;
    if (HasCommandLineArgument("host-events"))
        schedule = ParseHostEventSchedule(GetCommandLineValue("host-events"), nullptr);
    return std::make_unique<HeadlessHost>(GetRequestedFrameCount(), schedule, ReadRunTaps());
}

// "-record-touches <file>": a file that cannot be written refuses the run.
void StartTouchRecordingFromCommandLine()
{
    if (!HasCommandLineArgument("record-touches"))
        return;
    const std::string path = GetCommandLineValue("record-touches");
    if (!StartTouchRecording(path))
        ShellUsageFatal(("-record-touches: '" + path + "' cannot be opened for writing").c_str());
}
}  // namespace

int GetRequestedFrameCount()
{
    int frames = kDefaultFrameCount;
    if (HasCommandLineArgument("frames"))
        ParseScheduledFrame(GetCommandLineValue("frames"), frames);
    return frames;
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
    const ShellSwitchCheck switches = CheckShellSwitches(argc, argv);
    if (switches.verdict == ShellSwitchVerdict::kHelp)
    {
        std::fputs(DescribeShellSwitches().c_str(), stdout);
        return 0;
    }
    if (switches.verdict == ShellSwitchVerdict::kRefused)
        ShellUsageFatal(switches.refusal.c_str());
    // A pipe or a file reads the log line by line as it is written, not in
    // blocks at the end of the run.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::fputc('\n', stdout);
    if (!IsStandardOutputUsable())
        EngineSetConsoleHook(&ConsoleToSystemLog);
    // Before the controller and window libraries start: they keep handlers
    // already set, and their own would only queue an event a headless run
    // never reads.
    InstallTerminationSignalHandlers();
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
    StartTouchRecordingFromCommandLine();
    std::unique_ptr<HostBackend> backend = CreateHostBackend();
    ConfigureShellAudio(backend->HasWindow());
    // Headless frames and the audio mix follow the manual clock the frame
    // timer moves; the game's clock follows it too, so a run's times, sounds
    // and captured frames agree however long a frame takes to compute.
    if (!backend->HasWindow())
        TimeManager::SetPlatformClock(&GetManualClockSeconds);
    const GUIClipboardSDLScope clipboard(backend->HasWindow());
    MoxelAppController controller;
    controller.init();
    RunHostLoop(*backend, controller);
    const bool audioWritten = FinishShellAudio();
    const bool touchesWritten = FinishTouchRecording();
    if (!touchesWritten)
        std::fprintf(stderr, "-record-touches: could not write '%s'\n", GetCommandLineValue("record-touches").c_str());
    return HeadlessFramesWritten() && audioWritten && touchesWritten ? 0 : kExitFailure;
}
