// Start-up, in the order the engine's parts depend on each other.
#include "Runtime/Player/PlayerStartup.h"

#include <string>

#include "Platform/Host/PlayerPlatformHooks.h"
#include "Runtime/Audio/AudioPlayerQueries.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPlayerValues.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Numerics/HalfConversion.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/ActiveColorSpace.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/GlobalManagerLoading.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/LoadedSceneRecord.h"
#include "Runtime/Player/Loading/BuiltinResources.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/Loading/ShaderLookup.h"
#include "Runtime/Player/PersistentManagerIndexSource.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Player/PlayerLoopFrameStats.h"
#include "Runtime/Player/PlayerLoopState.h"
#include "Runtime/Player/PlayerReflectionProbeServices.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/Shadrix/BuiltinTimeValues.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Support/PathNames.h"
#include "Runtime/Support/StringConversion.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Threading/JobScheduling.h"

// Brings the engine up in two stages and then loads the first scene. The stage without graphics
// creates the persistent manager that the graphics stage reads through, so their order is fixed;
// PlayerLoadApplication comes after both. Either stage stops at its first failed step, prints the
// reason and returns false. Two file-wide flags record whether the runtime and the engine graphics
// are running, which makes repeated starts and unmatched shutdowns do nothing. Other parts of the
// engine reach player state through function pointers installed along the way.
const char* const kEngineVersionText = "5.1.1f1 (2046fc06d4d8)";
// Joined to the data folder only for the existence check; the loading calls pass the bare name,
// after the data folder has become the current directory.
const char* const kMainDataFileName = "mainData";
const char* const kFirstSharedAssetsFileName = "sharedassets0.assets";

namespace
{
bool g_PlayerPreInitialized = false;
// Set only when InitializeEngineGraphics gets past all its steps, so after an early failure
// ShutdownEngineGraphics has nothing to do.
bool g_EngineGraphicsInitialized = false;

// The audio manager sits below the player and asks it through these.
void InstallAudioPlayerQueries()
{
    // The lambdas capture nothing and look their manager up on every call, so they can be
    // installed before any manager exists. Until then the answers are false, or 0 for the frame
    // time.
    AudioPlayerQueries queries;
    queries.isPlayerPaused = +[] {
        return GetPlayerPause() != 0;
    };
    queries.overrideIPodMusic = +[] {
        PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr && settings->overrideIPodMusic;
    };
    queries.prepareIOSForRecording = +[] {
        PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr && settings->prepareIOSForRecording;
    };
    queries.frameDeltaTime = +[] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetActiveTime().deltaTime : 0.0f;
    };
    SetAudioPlayerQueries(queries);
}

// The clock and colour space the shaders' built-in values follow.
ShaderPlayerValues ReadShaderPlayerValues()
{
    // Without a time manager the three clock fields keep the defaults of ShaderPlayerValues; the
    // colour space is filled in either way.
    ShaderPlayerValues values;
    if (const TimeManager* time = GetTimeManagerPtr())
    {
        values.time = static_cast<float>(time->GetTimeSinceSceneLoad());
        values.deltaTime = time->GetActiveTime().deltaTime;
        values.smoothDeltaTime = time->GetActiveTime().smoothDeltaTime;
    }
    values.activeColorSpace = GetActiveColorSpace();
    return values;
}
}  // namespace

void PlayerPreInitialize()
{
    if (g_PlayerPreInitialized)
        return;
    // Set before the start itself, so a nested call returns at once.
    g_PlayerPreInitialized = true;
    StartRuntime();
}

void PlayerPostCleanup()
{
    if (!g_PlayerPreInitialized)
        return;
    // Clearing the flag lets a later PlayerPreInitialize start the runtime again.
    g_PlayerPreInitialized = false;
    StopRuntime();
}

void RegisterBuiltinResourcePaths(const char* appFolder)
{
    PersistentManager* manager = GetPersistentManager();
    // Needs the persistent manager to exist already. This resource file is found under the
    // application folder, whatever the current directory is.
    manager->SetPathRemap("library/moxel default resources",
                          PathJoin(appFolder, "Data/moxel default resources").c_str());
    const char* extraResources = "Resources/moxel_builtin_extra";
    // The key is the lower-case form of the name and the target keeps its capital:
    // "resources/moxel_builtin_extra" leads to "Resources/moxel_builtin_extra", which matters
    // where file names are case-sensitive. The target is relative, unlike the one above.
    manager->SetPathRemap(ToLowerCopy(extraResources).c_str(), extraResources);
}

bool PlayerInitEngineNoGraphics(const char* dataFolder, const char* appFolder)
{
    // Tested before anything is created, so a missing data file leaves no engine state behind.
    if (!IsFileCreated(PathJoin(dataFolder, kMainDataFileName).c_str()))
    {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    CreatePersistentManager();
    SetCurrentDirectoryPath(dataFolder);
    RegisterBuiltinResourcePaths(appFolder);
    if (!InitializeEngine())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    PersistentManagerIndexSource source(*GetPersistentManager());
    // An empty text means success; otherwise it holds the reason, and the callbacks below do not
    // run.
    const std::string error = PreloadGlobalManagers(source, kMainDataFileName);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    GetGlobalCallbacks().afterGlobalManagersPreloaded.Invoke();
    PlatformPlayerFocusLost();
    return true;
}

bool InitializeEngine()
{
    RecordMainThreadID();
    // Stays installed until ShutdownEngine replaces it with null.
    SetActiveColorSpaceQuery(&GetActiveColorSpace);
    InstallPlayerCameraServices();
    InstallPlayerReflectionProbeServices();
    InstallAudioPlayerQueries();
    // The sound manager stands beside the callback table's area and cannot
    // register itself; once per process, however often the engine starts.
    GetGlobalCallbacks().exitPlayMode.Unregister(&SoundManager::OnExitPlayModeStatic);
    GetGlobalCallbacks().exitPlayMode.Register(&SoundManager::OnExitPlayModeStatic);
    InitHalfTables();
    InitBatchDelete();
    RegisterAllClasses();
    StartObjectModelClasses();
    // The result is only noted here; it is tested below together with the screen and GUI managers.
    const bool readManagerCreated = CreateAsyncReadManager();
    CreateRenderBufferManager();
    StartObjectModelModules();
    CreateScreenManager();
    CreateGUIManager();
    // Everything after start-up takes these managers for granted.
    if (!readManagerCreated || GetScreenManagerPtr() == nullptr || GetGUIManagerPtr() == nullptr)
        return false;
    InstallGUIPassCallbacks();
    // Runs last, when the class registration and the managers checked above are in place.
    Object::RunInitializeCallbacks();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // Asked only after InitializeEngineGraphics succeeded, since the check needs a working device
    // and its renderer. An empty text means the GPU is accepted.
    const std::string gpuError = GetDeviceCaps().CheckRequirements(GetGfxDevice().GetRenderer());
    if (!gpuError.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", gpuError.c_str());
        return false;
    }
    PersistentManagerIndexSource source(*GetPersistentManager());
    // Reads the same data file as the first stage, which preloaded only the settings managers;
    // this call covers the global managers as a whole.
    const std::string error = PlayerLoadGlobalManagers(source, kMainDataFileName);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    if (GraphicsSettings* settings = GetGraphicsSettings())
    {
        settings->PrepareAlwaysIncludedShaders();
        settings->WarmUpPreloadedShaders();
    }
    UpdateBuiltinTimeValues(-1.0f);
    return true;
}

bool InitializeEngineGraphics()
{
    // A repeated call reports success without looking at the device again.
    if (g_EngineGraphicsInitialized)
        return true;
    // The shell creates the device first; without a working one nothing can be drawn.
    if (!IsGfxDevice() || !RepairDeviceIfInvalid())
        return false;
    PrintConsole("Initialize engine version: %s\n", kEngineVersionText);
    CreateJobQueue();
    InitializeShaderGlobals();
    // A plain function pointer, so the values are read when asked for and not captured now;
    // ShutdownEngineGraphics takes it back.
    SetShaderPlayerValuesSource(&ReadShaderPlayerValues);
    StartObjectModelGraphics();
    InitializeBuiltinResources();
    InstallShaderLookups();
    LoadDefaultShaders();
    InitializeBuiltinTextures();
    SetGfxPresentFrameStats(&GetPlayerLoopFrameStats());
    SetGUIDefaultFont(nullptr);
    // Set before the callbacks run, so one that asks for this stage again gets true instead of a
    // second start.
    g_EngineGraphicsInitialized = true;
    GetGlobalCallbacks().afterGraphicsInitialized.Invoke();
    return true;
}

void ShutdownEngineGraphics()
{
    if (!g_EngineGraphicsInitialized)
        return;
    // Detached first, so the shader values no longer call back into the player while the shader
    // state is taken down.
    SetShaderPlayerValuesSource(nullptr);
    Shader::Shutdown();
    CleanupShaderGlobals();
    GetBuiltinResources().DestroyLoadedResources();
    // The built-in textures go with the other objects; a new start makes them again.
    ResetBuiltinTextureState();
    g_EngineGraphicsInitialized = false;
}

void PlayerLoadApplication()
{
    // Left empty: no object is passed along as waiting for the rebinding.
    InstanceIDList nothingWaiting;
    RebindManagerContext(nothingWaiting);
    // The scene comes before the initialise-on-load methods, which can therefore find its objects.
    PlayerLoadFirstScene();
    if (RuntimeInitializeOnLoadManager* initializeOnLoad = GetRuntimeInitializeOnLoadManager())
        initializeOnLoad->ExecuteInitializeOnLoad();
}

void PlayerLoadFirstScene()
{
    GetLoadedSceneRecord().Reset(0);
    // The clock is reset before the load begins, so the scene does not start with time spent on
    // start-up.
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);
    LoadSceneOperation* operation = CreateLoadSceneOperation(kMainDataFileName, kFirstSharedAssetsFileName, 0,
                                                             LoadSceneOperation::kLoadMainData, true);
    // Blocks until the load is finished, which is what lets PlayerLoadApplication go straight on
    // to the script methods. The operation is given up only afterwards and must not be used past
    // that point.
    GetPreloadManager().WaitForAllOperationsToComplete();
    operation->Release();
}
