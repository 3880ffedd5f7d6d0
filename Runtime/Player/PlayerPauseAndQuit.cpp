// Pause, focus and quit as the shell reports them.
#include "Platform/Host/PlayerPlatformHooks.h"
#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/NetworkManagers.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Support/VersionNumber.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
constexpr int32_t kPlayerRunning = 0;
constexpr int32_t kPlayerPaused = 2;
// Data built by this version or an older one never gets focus messages.
constexpr const char* kLastVersionWithoutFocusMessages = "2.6.1f3";

// Written by SetPlayerPause, and directly by PlayerCleanup, which bypasses the notifications that
// SetPlayerPause sends.
int32_t g_PlayerPause = kPlayerRunning;

// Worked out once, at the first focus change that finds build settings, and then kept for the life
// of the process.
enum class FocusGate
{
    kUndecided,
    kSend,
    kNeverSend,
};
FocusGate g_FocusGate = FocusGate::kUndecided;
}  // namespace

int32_t GetPlayerPause() { return g_PlayerPause; }

// Folds every non-zero state into paused, so a request of 1 is stored as 2. Audio, the VR device
// and the clock are told first and the flag changes last, so code they call still reads the old
// state from GetPlayerPause.
void SetPlayerPause(int32_t state)
{
    // Any other state would pause audio and the clock while the flag the
    // shell and the audio module read still says running.
    const int32_t newState = state == kPlayerRunning ? kPlayerRunning : kPlayerPaused;
    // A repeated state ends here, so the listeners hear of real changes only. Without build
    // settings the request is dropped, not kept for later.
    if (newState == g_PlayerPause || GetBuildSettingsPtr() == nullptr)
        return;
    const bool paused = newState == kPlayerPaused;
    if (IAudio* audio = GetIAudio())
        audio->SetApplicationPause(paused);
    if (IVRDevice* vr = GetIVRDevice())
        vr->SetPaused(paused);
    // Called when pausing and when resuming alike; the clock is not told which of the two it is.
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetPauseTransition();
    if (paused)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            screen->SetCursorInsideWindow(false);
            screen->SetCursorLock(false);
        }
    }
    g_PlayerPause = newState;
    if (!paused)
        PlatformPlayerResumed();
}

void PlayerSendApplicationFocus(bool focus)
{
    // The platform hook comes before the version gate, so it runs on focus loss even when scripts
    // get no message.
    if (!focus)
        PlatformPlayerFocusLost();
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    if (buildSettings == nullptr)
        return;
    if (g_FocusGate == FocusGate::kUndecided)
    {
        const bool newer = static_cast<int64_t>(buildSettings->m_IntVersion) >
                           static_cast<int64_t>(ParseVersionToNumber(kLastVersionWithoutFocusMessages));
        g_FocusGate = newer ? FocusGate::kSend : FocusGate::kNeverSend;
    }
    if (g_FocusGate == FocusGate::kNeverSend)
        return;
    MessageData data;
    data.type = kMessageBoolParameter;
    data.value = focus ? 1 : 0;
    SendMessageToAllActiveGameObjects(kOnApplicationFocus, data);
}

// Returns true when the quit may go ahead. A refusal returns before video, network, cursor or
// preloading are touched, so the player can carry on running.
bool NotifyPlayerQuit(bool forceQuit)
{
    if (GetPlayerSettingsPtr() == nullptr)
        return true;
    InputManager* input = GetInputManagerPtr();
    // The flag is raised before the message goes out and read back after it, which lets a quit
    // handler cancel by clearing it. A forced quit ignores the answer.
    if (input != nullptr)
        input->SetShouldQuit(true);
    MessageData noArgument;
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, noArgument);
    const bool stillQuitting = input != nullptr && input->ShouldQuit();
    if (!forceQuit && !stillQuitting)
        return false;
    if (IAudio* audio = GetIAudio())
        audio->StopVideoTextures();
    ResetNetworkManagers();
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideWindow(false);
        screen->SetCursorLock(false);
    }
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->Stop();
    return true;
}

bool PlayerCleanup(bool forceQuit)
{
    // Set before the quit message, so handlers that ask GetPlayerPause see the paused state.
    g_PlayerPause = kPlayerPaused;
    if (!NotifyPlayerQuit(forceQuit))
    {
        g_PlayerPause = kPlayerRunning;
        return false;
    }
    // Listeners run while the engine, scripting and the persistent manager still exist; these are
    // taken down below, in that order.
    GetGlobalCallbacks().beforePlayerShutdown.Invoke();
    DeletePreloadManager();
    // The preferences reach the disk before the engine goes; a failed write
    // is logged by the store and does not stop the quit.
    PlayerPrefs::Save();
    ShutdownEngine();
    CleanupScripting();
    CleanupPersistentManager();
    return true;
}
