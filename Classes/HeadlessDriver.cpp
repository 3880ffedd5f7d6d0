/*
 * Runs the player from start to clean-up without a window and turns the outcome into an exit
 * status. RunHeadless starts the engine, picks a graphics API, starts the device and the engine's
 * graphics, loads the application and level, then runs frames until the count is reached or a quit
 * is requested. A stage that fails ends in FailStartup, which tears down in the same order as a
 * normal run: the player first, graphics after it.
 */
#include "Classes/HeadlessDriver.h"

#include "Classes/HeadlessFrames.h"

#include <cstdio>
#include <string>

#include "Classes/LevelFromCommandLine.h"
#include "Platform/Host/StandardPaths.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Setup/GfxDeviceSetup.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Support/PathNames.h"
#include "Runtime/Support/StringConversion.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
constexpr int kDefaultFrameCount = 1;
constexpr int kExitFailure = 1;

// The shell's fatal lines, spelt as the shell has always spelt them.
constexpr const char* kEngineInitFailed = "engine intialization failed";
constexpr const char* kGfxInitFailed = "gfx intialization failed";
constexpr const char* kGfxDeviceInitFailed = "gfx device intialization failed";

// The first OpenGL ES API whose context can be created, newest first; none
// when the driver gives no context at all.
void SelectRenderingAPI()
{
    for (int api : {kRenderingAPIOpenGLES3, kRenderingAPIOpenGLES2})
    {
        // Creating the context is itself the test for support; the one that succeeds stays the
        // master context until DestroyGraphics.
        if (CreateMasterGLESContext(api))
        {
            SetSelectedRenderingAPI(api);
            return;
        }
    }
    SetSelectedRenderingAPI(kRenderingAPINone);
}

// Also reached when no device or context was made, since FailStartup calls it after a failure at
// any stage.
void DestroyGraphics()
{
    DestroyGfxDevice();
    DestroyMasterGLESContext();
}

int FailStartup(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
    // The engine was left half started; what was started is stopped again so
    // the process ends as cleanly as after a normal run.
    PlayerCleanup(true);
    DestroyGraphics();
    return kExitFailure;
}

bool QuitRequested()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->ShouldQuit();
}
}  // namespace

int GetRequestedFrameCount()
{
    if (!HasCommandLineArgument("frames"))
        return kDefaultFrameCount;
    const std::string value = GetCommandLineValue("frames");
    // Only digits pass, so "-5" and "1.5" fall back to one frame, while "0" is accepted and runs
    // none.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
    {
        LogError(FormatString("-frames needs a count of 0 or more, not '%s'; running %d frame",
                              value.c_str(), kDefaultFrameCount)
                     .c_str());
        return kDefaultFrameCount;
    }
    return StringToInt(value.c_str());
}

int RunHeadless(int frameCount)
{
    const std::string bundle = GetAppBundlePath();
    const std::string data = PathJoin(bundle, "Data");
    const std::string managed = PathJoin(data, "Managed");
    SetScriptingDirectories(managed.c_str(), managed.c_str());
    if (!PlayerInitEngineNoGraphics(data.c_str(), bundle.c_str()))
        return FailStartup(kEngineInitFailed);

    SelectRenderingAPI();
    if (!InitializeGfxDevice())
        return FailStartup(kGfxDeviceInitFailed);
    if (!PlayerInitEngineGraphics())
        return FailStartup(kGfxInitFailed);
    PlayerLoadApplication();
    PlayerSendApplicationFocus(true);
    LoadLevelNamedOnCommandLine();

    const HeadlessFrameRequest frames = ReadHeadlessFrameRequest();
    bool captured = true;
    // A quit raised inside a frame is seen before the next one, so the current frame still gets
    // its EndHeadlessFrame.
    for (int frame = 0; frame < frameCount && !QuitRequested(); ++frame)
    {
        BeginHeadlessFrame(frames);
        PlayerLoop();
        // The call stands on the left of && so that it still runs for later frames after one has
        // failed.
        captured = EndHeadlessFrame(frames, frame) && captured;
    }

    PlayerCleanup(true);
    DestroyGraphics();
    // A failed capture gives status 1 too, even though the run itself went through.
    return captured ? 0 : kExitFailure;
}
