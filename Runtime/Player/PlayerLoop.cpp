// The frame, step by step. Optional modules take part through their hooks;
// an absent module, manager or managed method is skipped silently.
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/Loading/PreloadManager.h"

#include <cmath>

#include "Platform/Host/MonotonicClock.h"
#include "Platform/Host/ShellQueues.h"
#include "Platform/URLLoading/WWWConnection.h"
#include "Runtime/AssetBundles/DownloadCoroutineWaits.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/IParticleSystem.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingLoopMethods.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/NetworkManagers.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/PlayerLoopFrameStats.h"
#include "Runtime/Player/PlayerLoopState.h"
#include "Runtime/Player/PluginMessageDelivery.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Textures/ProceduralTextureSystem.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
// Both the upper limit for a computed rate and the rate used when there is no target.
constexpr float kMaximumFrameRate = 1000.0f;
constexpr float kFallbackRefreshRate = 60.0f;
// Time scales this close to zero count as stopped, so that rounding does not hide a pause.
constexpr float kFrozenTimeScale = 0.000001f;
// Pooled render textures unused for longer are freed.
constexpr int kTemporaryTextureFrames = 15;
// Nothing in this program sets a target frame rate.
constexpr int32_t kNoTargetFrameRate = -1;

// Adds the ticks a scope took to one statistics field.
class ScopedFrameTimer
{
public:
    // Holds a reference, so the field must outlive the scope.
    explicit ScopedFrameTimer(uint64_t& field) : m_Field(field), m_Start(GetMonotonicTicks()) {}
    // Adds instead of assigning, because several scopes share a field in one frame: the normal,
    // late and last behaviour managers all count towards scriptUpdate.
    ~ScopedFrameTimer() { m_Field += GetMonotonicTicks() - m_Start; }
    ScopedFrameTimer(const ScopedFrameTimer&) = delete;
    ScopedFrameTimer& operator=(const ScopedFrameTimer&) = delete;

private:
    uint64_t& m_Field;
    MonotonicTicks m_Start;
};

// 0 while no quality settings are loaded.
int32_t GetQualityVSyncCount()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrentVSyncCount() : 0;
}

void RunDelayedCalls(uint32_t modeMask)
{
    ScopedFrameTimer timer(GetPlayerLoopFrameStats().delayedCalls);
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->Update(modeMask);
}

void TickBehaviours(BaseBehaviourManager* manager, uint64_t& statsField)
{
    ScopedFrameTimer timer(statsField);
    if (manager != nullptr)
        manager->Tick();
}

// Runs as many fixed steps as the time manager grants, possibly none. If StepFixedTime returns
// true three times and then false, the before-loop hook runs once, everything else three times,
// and fixedUpdateCount becomes 3.
void RunFixedSteps(TimeManager* time, const PlayerLoopCallbacks& hooks, PlayerLoopFrameStats& stats)
{
    int32_t steps = 0;
    while (time != nullptr && time->StepFixedTime())
    {
        // Only ahead of the first step. 3D physics resets its interpolated transforms here, before
        // any script or simulation of the step reads them; a frame without steps leaves them
        // alone.
        if (steps == 0)
            CallPlayerLoopHook(hooks.PhysicsBeforeFixedLoop);
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        // Scripts and animation come before the simulation, so forces and motion they set in this
        // step are taken up by the same step.
        TickBehaviours(GetFixedBehaviourManager(), stats.fixedBehaviourUpdate);
        {
            ScopedFrameTimer timer(stats.animationUpdate);
            CallPlayerLoopHook(hooks.AnimatorFixedUpdate);
            CallPlayerLoopHook(hooks.LegacyAnimationUpdate);
        }
        {
            ScopedFrameTimer timer(stats.fixedPhysicsUpdate);
            CallPlayerLoopHook(hooks.PhysicsFixedStep);
            CallPlayerLoopHook(hooks.Physics2DFixedStep);
        }
        CallPlayerLoopHook(hooks.AnimatorFixedUpdateLate);
        RunDelayedCalls(kRunInFixedStep);
        ++steps;
    }
    stats.fixedUpdateCount = steps;
}

// Calls the managed mouse dispatcher, and only in builds whose settings say that some script uses
// mouse events. The GUI's claim on the mouse is passed along; without a GUI manager it counts as
// unclaimed.
void SendMouseEvents()
{
    BuildSettings* build = GetBuildSettingsPtr();
    ScriptingMethodPtr method = GetScriptingLoopMethods().doSendMouseEvents;
    if (build == nullptr || !build->usesOnMouseEvents || method == nullptr)
        return;
    GUIManager* gui = GetGUIManagerPtr();
    const int32_t mouseUsed = gui != nullptr && gui->GetMouseUsed() ? 1 : 0;
    const int32_t skipRenderTextureCameras = 1;
    ScriptingArguments arguments;
    arguments.AddInt(mouseUsed);
    arguments.AddInt(skipRenderTextureCameras);
    ScriptingInvokeMethod(method, nullptr, arguments, nullptr);
}

void UpdateNetworkAndScriptNetworking()
{
    UpdateNetworkManagers();
    if (ScriptingMethodPtr method = GetScriptingLoopMethods().networkStaticUpdate)
        ScriptingInvokeMethod(method, nullptr, ScriptingArguments(), nullptr);
}
}  // namespace

int32_t GetTargetFrameRate() { return kNoTargetFrameRate; }

// With vertical sync, the screen's refresh rate divided by the count: 60 Hz at a count of 2 gives
// 30. Without it the target of -1 is out of range and becomes 1000, which in effect means
// unlimited.
float CalculateTargetFrameRate(int32_t vSyncCount)
{
    float rate;
    if (vSyncCount >= 1)
    {
        const ScreenManager* screen = GetScreenManagerPtr();
        float refresh = screen != nullptr ? static_cast<float>(screen->GetCurrentRefreshRate()) : 0.0f;
        // Covers both a missing screen manager and a screen that reports no refresh rate.
        if (refresh <= 0)
            refresh = kFallbackRefreshRate;
        rate = refresh / static_cast<float>(vSyncCount);
    }
    else
    {
        rate = static_cast<float>(GetTargetFrameRate());
    }
    if (rate <= 0 || rate > kMaximumFrameRate)
        rate = kMaximumFrameRate;
    return rate;
}

void PlayerUpdateTime()
{
    const int32_t vSyncCount = GetQualityVSyncCount();
    const float rate = CalculateTargetFrameRate(vSyncCount);
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    // The stored rate is cut to a whole number while Update gets the exact one: 75 Hz at a count
    // of 2 stores 37 and passes 37.5. 0 means no vertical sync.
    time->vSyncFrameRate = vSyncCount < 1 ? 0 : static_cast<int32_t>(rate);
    time->Update(rate);
}

void UpdateCursorInsideScreen()
{
    ScreenManager* screen = GetScreenManagerPtr();
    InputManager* input = GetInputManagerPtr();
    if (screen == nullptr || input == nullptr)
        return;
    const Vector2f& mouse = input->GetMousePosition();
    // The borders count as inside, so on a screen 800 wide both x = 0 and x = 800 pass.
    const bool inside = mouse.x >= 0 && mouse.x <= static_cast<float>(screen->GetWidth()) && mouse.y >= 0 &&
                        mouse.y <= static_cast<float>(screen->GetHeight());
    screen->SetCursorInsideWindow(inside);
}

// Runs one frame on the main thread: time and loading, input, fixed steps, scripts, animation,
// late scripts, renderer updates, then drawing and clean-up. The order carries data from each
// stage to the next, so moving a call changes what later stages see.
void PlayerLoop()
{
    MOXEL_ASSERT_MAIN_THREAD();
    PlayerUpdateTime();
    PlayerLoopState& state = GetPlayerLoopState();
    // The flag belongs to the outer call, so a nested call returns without clearing it.
    if (state.inPlayerLoop)
    {
        LogError("PlayerLoop called recursively!");
        return;
    }
    state.inPlayerLoop = true;
    const PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    PlayerLoopFrameStats& stats = GetPlayerLoopFrameStats();
    GfxDevice& device = GetGfxDevice();
    CallPlayerLoopHook(hooks.VRBeforeFrame);
    if (!RepairDeviceIfInvalid())
    {
        LogMessage("Skipped frame because GfxDevice is in invalid state (device lost)", 0, "", 0, kLogModeLog);
        // Every way out past the guard has to clear the flag, or the next frame would be refused
        // as recursive.
        state.inPlayerLoop = false;
        return;
    }
    CallPlayerLoopHook(hooks.CloudServicesUpdate);
    UpdateCursorInsideScreen();
    GetPreloadManager().UpdatePreloading();
    // Finished procedural outputs reach their textures while the device can take them.
    if (ProceduralTextureSystem* procedural = GetProceduralTextureSystem();
        procedural != nullptr && device.IsValidState())
    {
        if (const TimeManager* clock = GetTimeManagerPtr())
            procedural->SetGameTime(static_cast<float>(clock->GetActiveTime().time));
        procedural->UpdateMainThread(false);
    }
    // Read once and used three times, so one frame is handled by one answer. At 0, a frame still
    // waiting is presented and the statistics are reset now; at 1, they are reset at the end of
    // the frame.
    const int32_t readyState = device.IsReadyToBeginFrame();
    if (readyState == 0)
    {
        if (state.frameRenderedNotPresented)
            PlayerPresentFrame();
        device.ResetFrameStats();
    }
    GetRendererScene().EndFrameVisibility();
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->GarbageCollect(kTemporaryTextureFrames);
    CallPlayerLoopHook(hooks.FontCacheCleanup);
    CallPlayerLoopHook(hooks.CanvasUpdateLayout);
    TimeManager* time = GetTimeManagerPtr();
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
        input->ProcessInput(time != nullptr ? time->GetDynamicTime().deltaTime : 0.0f);
    RunDelayedCalls(kRunAtFrameStart);
    // The absolute value lets a tiny negative scale count as frozen too: 0.0000005 is frozen,
    // 0.00001 is not.
    if (time != nullptr && std::fabs(time->GetTimeScale()) <= kFrozenTimeScale)
        CallPlayerLoopHook(hooks.PhysicsTimeFrozen);
    DeliverApplicationEvents();

    RunFixedSteps(time, hooks, stats);
    // Outside the step loop on purpose: interpolation between steps is needed most in frames that
    // ran no step.
    CallPlayerLoopHook(hooks.PhysicsAfterFixedLoop);
    CallPlayerLoopHook(hooks.Physics2DAfterFixedLoop);

    if (GUIManager* gui = GetGUIManagerPtr())
        gui->SendQueuedEvents();
    SendMouseEvents();
    CallPlayerLoopHook(hooks.NavMeshUpdate);
    CallPlayerLoopHook(hooks.TreeWindUpdate);
    TickBehaviours(GetBehaviourManager(), stats.scriptUpdate);
    RunDelayedCalls(kRunInFrame);
    // Downloads move on without blocking the frame, just before their waits are checked.
    WWWConnectionsPerform();
    UpdateDownloadCoroutineWaits();
    CallPlayerLoopHook(hooks.NavMeshLateUpdate);
    {
        ScopedFrameTimer timer(stats.animationUpdate);
        CallPlayerLoopHook(hooks.AnimatorUpdate);
        // The same hook also runs in each fixed step, so it may be called several times in a
        // frame.
        CallPlayerLoopHook(hooks.LegacyAnimationUpdate);
        CallPlayerLoopHook(hooks.AnimatorUpdateLate);
    }
    UpdateNetworkAndScriptNetworking();
    CallPlayerLoopHook(hooks.ParticleSystemUpdate);
    // Late behaviours run after animation and can therefore adjust the poses it has just written.
    TickBehaviours(GetLateBehaviourManager(), stats.scriptUpdate);
    RunDelayedCalls(kRunInFrame);
    IAudio* audio = GetIAudio();
    if (audio != nullptr)
        audio->Update();
    CallPlayerLoopHook(hooks.LegacyParticlesUpdate);
    // The device is checked again before each kind of work that needs it, as it may have become
    // invalid since the start of the frame.
    if (device.IsValidState())
        CallPlayerLoopHook(hooks.ClothUpdate);
    CallPlayerLoopHook(hooks.ParticleSystemLateUpdate);
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->CompleteUpdate();
    TrailRenderer::UpdateTrails();
    // Comes after particles and trails have finished, so the renderer scene takes in their changes
    // before skinning and drawing.
    Renderer::ProcessPendingSceneUpdates();
    CallPlayerLoopHook(hooks.GlobalIlluminationUpdate);
    {
        ScopedFrameTimer timer(stats.skinnedMeshUpdate);
        if (device.IsValidState())
            SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kFramePass, nullptr);
    }
    DispatchPluginMessages();
    TickBehaviours(GetUpdateManager(), stats.scriptUpdate);
    if (audio != nullptr && device.IsValidState())
        audio->UpdateVideoTextures();
    CallPlayerLoopHook(hooks.CanvasUpdateCameraSpace);
    CallPlayerLoopHook(hooks.CanvasSendWillRender);
    CallPlayerLoopHook(hooks.CanvasPrepareWorldSpace);
    CallPlayerLoopHook(hooks.CanvasPrepareCameraSpace);
    {
        ScopedFrameTimer timer(stats.render);
        // Drawing, end-of-frame work and presenting share this timer, so any wait for the display
        // counts as render time.
        PlayerRender(false);
        PlayerEndOfFrame();
        device.EndFrame();
        PlayerPresentIfNeeded(readyState);
    }
    GetRendererScene().FlushEndOfFrameList();
    // After a change of resolution the frame drawn at the old size must not be presented later, so
    // both presentation flags start afresh.
    if (ScreenManager* screen = GetScreenManagerPtr(); screen != nullptr && screen->ApplyPendingResolution())
    {
        state.frameRenderedNotPresented = false;
        state.framePresentedOnce = false;
    }
    // Closes the input frame only after scripts and GUI have had their chance to read it.
    if (input != nullptr)
        input->EndFrame();
    GetGUIEventManager().Clear();
    Shader::ProcessQueuedErrors();
    ReleasePendingShaderDeletions();
    ScriptingRunSafePoint();
    GetMemoryHub().FrameMaintenance(false);
    RunGameCenterCallback();
    if (readyState == 1)
        device.ResetFrameStats();
    state.inPlayerLoop = false;
}
