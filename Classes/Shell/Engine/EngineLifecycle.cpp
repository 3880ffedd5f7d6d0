// Starting, running, pausing and stopping the engine for the shell.
#include "Classes/Shell/Engine/EngineInterface.h"

#include <memory>
#include <string>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/LevelFromCommandLine.h"
#include "Classes/Shell/App/NetworkSwitches.h"
#include "Classes/Shell/App/RunSettingsFromCommandLine.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/Device/HardwareStatistics.h"
#include "Classes/Shell/Display/ContextGlueGLES.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Classes/Shell/Engine/PlayerPrefsSave.h"
#include "Classes/Shell/GameCenter/GameCenterLayer.h"
#include "Classes/Shell/Input/MotionSensors.h"
#include "Classes/Shell/Input/TouchInput.h"
#include "Classes/Shell/Views/ScreenManagerIPhone.h"
#include "Platform/Backend/Bindings/ParseBindings.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/Graphics/DeviceSetup/GfxDeviceSetup.h"
#include "Runtime/IMGUI/DevicePainter/GUIDevicePainter.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Renderers/SkyboxDrawing.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Support/PathNames.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
// These are the two states EngineSetPaused writes. The readers differ on other values:
// EngineIsPaused is true only for 2, while EngineUpdateInput goes on only for 0.
constexpr int32_t kPauseRunning = 0;
constexpr int32_t kPausePaused = 2;

// The fatal lines, spelt as the shell has always spelt them.
constexpr const char* kEngineInitFailed = "engine intialization failed";
constexpr const char* kGfxDeviceInitFailed = "gfx device intialization failed";
constexpr const char* kGfxInitFailed = "gfx intialization failed";

// Set by the first EngineSetCommandLine. It keeps PlayerPreInitialize to a single run and tells
// EngineTeardown whether PlayerPostCleanup has a counterpart to undo.
bool g_PreInitialized = false;
// Nothing here clears this again, so teardown happens once in the life of the process.
bool g_TornDown = false;
std::unique_ptr<HardwareStatisticsRequest> g_HardwareStatistics;

// What was started is stopped again, so the process ends as cleanly as
// after a normal run; the caller then prints its line and exits.
void StopStartedEngine()
{
    PlayerCleanup(true);
    EngineTeardown();
}

// Callers return straight after this, so no later start step runs on a half-built engine.
void FailStart(const char* line)
{
    StopStartedEngine();
    ShellFatal(line);
}

// Runs after the engine's first initialisation; without player settings or a screen manager it
// leaves the orientation alone.
void ApplyOrientationSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    ScreenManager* screen = GetScreenManagerPtr();
    if (settings == nullptr || screen == nullptr)
        return;
    screen->InitAutorotationFromPlayerSettings(
        settings->allowedAutorotateToPortrait, settings->allowedAutorotateToPortraitUpsideDown,
        settings->allowedAutorotateToLandscapeRight, settings->allowedAutorotateToLandscapeLeft);
    // A result of 0 means the setting names no orientation, and then no request is made.
    if (const int orientation = OrientationForDefaultScreenOrientation(settings->defaultScreenOrientation))
        screen->RequestOrientation(orientation);
}
}  // namespace

// The setting indexes the table: 0 gives 1, 2 gives 4, and 4 gives kAutoRotation. Values outside 0
// to 4, such as -1 or 5, give 0, which ApplyOrientationSettings takes as nothing to request.
int OrientationForDefaultScreenOrientation(int setting)
{
    // Setting 2 (landscape right) is orientation 4, setting 3 is 3.
    constexpr int kOrientations[] = {1, 2, 4, 3, ScreenManager::kAutoRotation};
    constexpr int kSettingCount = sizeof(kOrientations) / sizeof(kOrientations[0]);
    return setting >= 0 && setting < kSettingCount ? kOrientations[setting] : 0;
}

// Pre-initialisation comes before the arguments are stored and is skipped on later calls, while
// SetupCommandLine runs each time.
void EngineSetCommandLine(int argc, char** argv)
{
    if (!g_PreInitialized)
    {
        PlayerPreInitialize();
        g_PreInitialized = true;
    }
    SetupCommandLine(argc, argv);
}

// The first half of the start, before a graphics device exists. The script directories and the
// screen manager are chosen before the engine initialises, and any failure stops what was started
// before the shell reports it.
void EngineStartNoGraphics(const char* bundlePath)
{
    const std::string data = PathJoin(bundlePath, "Data");
    const std::string managed = PathJoin(data, "Managed");
    SetScriptingDirectories(managed.c_str(), managed.c_str());
    UseScreenManagerIPhone();
    if (!PlayerInitEngineNoGraphics(data.c_str(), bundlePath))
    {
        FailStart(kEngineInitFailed);
        return;
    }
    // The scene list is known once the build settings are loaded.
    const std::string refusal = RefuseLevelNotInBuild();
    // An empty string means the level is accepted. A refusal is reported as a usage error, not as
    // an engine failure, but the engine is stopped first all the same.
    if (!refusal.empty())
    {
        StopStartedEngine();
        ShellUsageFatal(refusal.c_str());
        return;
    }
    ApplyOrientationSettings();
}

// The second half of the start. The device must exist before the engine's graphics are
// initialised, and statistics, motion and touch start only when both steps have succeeded.
void EngineStartGraphics()
{
    if (!CreateGraphicsDevice())
    {
        FailStart(kGfxDeviceInitFailed);
        return;
    }
    NotifyGfxInited();
    if (!PlayerInitEngineGraphics())
    {
        FailStart(kGfxInitFailed);
        return;
    }
    SendHardwareStatistics(g_HardwareStatistics);
    StartMotionSensors();
    StartTouchInput();
}

// Run settings are applied before the application loads, and a level named on the command line is
// loaded after it.
void EngineLoadFirstScene()
{
    ApplyRunSettingsFromCommandLine();
    PlayerLoadApplication();
    LoadLevelNamedOnCommandLine();
    // Restarting the timing here keeps the time spent loading out of the first frame's
    // measurement.
    if (IsGfxDevice())
        GetGfxDevice().RestartFrameTiming();
}

// Quit is tested after the player loop, so the frame that asks for it still completes. A missing
// input manager counts as no request to quit.
void EngineRunFrame()
{
    PlayerLoop();
    ApplyNetworkSwitchesOnceLoaded();
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->ShouldQuit())
        return;
    // Preferences are written while the player is still up; cleanup and teardown follow, and the
    // process exits last.
    SavePlayerPrefs();
    ShutdownInput();
    StopGameCenter();
    // Forced: OnApplicationQuit handlers run but cannot cancel.
    PlayerCleanup(true);
    EngineTeardown();
    ShellExit(0);
}

// Stops input, Game Center, the player and the graphics in the same order as a quit from
// EngineRunFrame, but returns to the caller instead of exiting.
void EngineShutdown()
{
    ShutdownInput();
    StopGameCenter();
    PlayerCleanup(true);
    EngineTeardown();
}

void EngineTeardown()
{
    if (g_TornDown)
        return;
    // Set before the work starts, so a second call, even one made during the releases below,
    // returns at once.
    g_TornDown = true;
    ReleaseHardwareStatistics(g_HardwareStatistics);
    // Whatever uses the device is released while it still exists. EngineReleaseBlitTexture, for
    // one, needs the current device to drop its entry and would skip that after DestroyGfxDevice.
    ReleaseMainDisplaySurfaces();
    ReleaseBackbufferBlitterGLES();
    EngineReleaseBlitTexture();
    ReleaseGUIDevicePainter();
    SkyboxDrawing::ReleaseSkyboxGeometry();
    DestroyGfxDevice();
    DestroyMasterGLESContext();
    CloseParseClient();
    if (g_PreInitialized)
        PlayerPostCleanup();
}

// Preferences are saved on pausing as well as on resuming. iOS may end a suspended app without
// further notice, so the save made on pausing can be the last.
void EngineSetPaused(bool paused)
{
    SetPlayerPause(paused ? kPausePaused : kPauseRunning);
    SavePlayerPrefs();
}

bool EngineIsPaused() { return GetPlayerPause() == kPausePaused; }

void EngineSetFocus(bool focus) { PlayerSendApplicationFocus(focus); }

void EngineStopFullscreenMovie() { FinishFullscreenMovie(); }

// While the player is not running, the motion and touch state stay as the last running frame left
// them.
void EngineUpdateInput()
{
    if (GetPlayerPause() != kPauseRunning)
        return;
    UpdateMotionState();
    UpdateTouchesForFrame();
}

void EngineFinishRendering()
{
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
}
