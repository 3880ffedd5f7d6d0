// The player loop on a started engine: its step order with a recorder in
// every hook, re-entry, lost devices, fixed steps, frame rates and the
// frame statistics that presentation hands over and clears.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Host/ShellQueues.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Interfaces/IParticleSystem.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/PlayerLoopFrameStats.h"
#include "Runtime/Player/PlayerLoopState.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/FilterlessAudio.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
// Shared log that the hooks, fakes and delayed calls below append to, in the order they run. No
// test clears it; each one fills it inside its own EXPECT_IN_CHILD_PROCESS body and some compare
// the whole list, so a stray entry from another source fails them.
std::vector<std::string> g_Steps;
void Record(const char* step) { g_Steps.emplace_back(step); }

using HookField = PlayerLoopCallbacks::Function PlayerLoopCallbacks::*;
// One row of the hook table: a pointer to member that says which hook of the callback record to
// set, and the text its recorder logs.
struct NamedHook
{
    HookField field;
    const char* name;
};

// Takes the member pointer and the logged text from one spelling, so the two cannot drift apart.
#define MOXEL_NAMED_HOOK(Name) NamedHook{&PlayerLoopCallbacks::Name, #Name}
// The position of a row matters. Tests name single recorders by index: RecordHook<26> is
// CloudServicesUpdate, RecordHook<7> PhysicsAfterFixedLoop and RecordHook<8> PhysicsTimeFrozen. A
// row inserted or moved above these changes what those tests install, so append new rows at the
// end or adjust the indices too.
constexpr NamedHook kHooks[] = {
    MOXEL_NAMED_HOOK(NavMeshUpdate),
    MOXEL_NAMED_HOOK(NavMeshLateUpdate),
    MOXEL_NAMED_HOOK(AnimatorFixedUpdateLate),
    MOXEL_NAMED_HOOK(AnimatorUpdateLate),
    MOXEL_NAMED_HOOK(AnimatorUpdate),
    MOXEL_NAMED_HOOK(AnimatorFixedUpdate),
    MOXEL_NAMED_HOOK(PhysicsFixedStep),
    MOXEL_NAMED_HOOK(PhysicsAfterFixedLoop),
    MOXEL_NAMED_HOOK(PhysicsTimeFrozen),
    MOXEL_NAMED_HOOK(ClothUpdate),
    MOXEL_NAMED_HOOK(PhysicsBeforeFixedLoop),
    MOXEL_NAMED_HOOK(Physics2DAfterFixedLoop),
    MOXEL_NAMED_HOOK(Physics2DFixedStep),
    MOXEL_NAMED_HOOK(LegacyAnimationUpdate),
    MOXEL_NAMED_HOOK(CanvasPrepareWorldSpace),
    MOXEL_NAMED_HOOK(CanvasPrepareCameraSpace),
    MOXEL_NAMED_HOOK(CanvasRenderOverlay),
    MOXEL_NAMED_HOOK(CanvasUpdateLayout),
    MOXEL_NAMED_HOOK(CanvasUpdateCameraSpace),
    MOXEL_NAMED_HOOK(CanvasSendWillRender),
    MOXEL_NAMED_HOOK(FontCacheCleanup),
    MOXEL_NAMED_HOOK(ParticleSystemUpdate),
    MOXEL_NAMED_HOOK(ParticleSystemLateUpdate),
    MOXEL_NAMED_HOOK(LegacyParticlesUpdate),
    MOXEL_NAMED_HOOK(TreeWindUpdate),
    MOXEL_NAMED_HOOK(GlobalIlluminationUpdate),
    MOXEL_NAMED_HOOK(CloudServicesUpdate),
    MOXEL_NAMED_HOOK(VRBeforeFrame),
    MOXEL_NAMED_HOOK(CanvasUpdateForRendering),
};
#undef MOXEL_NAMED_HOOK
constexpr size_t kHookCount = std::size(kHooks);
// Compares sizes, which works as long as the record holds nothing but hooks. A hook added to
// PlayerLoopCallbacks without a row in the table makes the record larger than 29 entries and stops
// the build here, before the step order test could miss it.
static_assert(kHookCount * sizeof(PlayerLoopCallbacks::Function) == sizeof(PlayerLoopCallbacks),
              "every hook of the record has a recorder");

// Hooks are called without arguments, so a recorder cannot be told at run time which hook it
// stands for. The table index is a template argument instead, which gives every row a function of
// its own.
template <size_t Index>
void RecordHook()
{
    Record(kHooks[Index].name);
}

// The fold over the comma operator makes one assignment per index. For index 0 it expands to
// hooks.NavMeshUpdate = &RecordHook<0>, which logs "NavMeshUpdate". It overwrites whatever the
// started engine had installed, so a test that wants its own function in a hook must set it after
// this call.
template <size_t... Indices>
void InstallRecordingHooks(std::index_sequence<Indices...>)
{
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    ((hooks.*kHooks[Indices].field = &RecordHook<Indices>), ...);
}

// Supplies the indices 0 to 28, one for each row of the table.
void InstallRecordingHooks() { InstallRecordingHooks(std::make_index_sequence<kHookCount>()); }

// Assigns a freshly constructed record over the live one, which drops the recorders and any hook a
// test set by hand in one go.
void ClearHooks() { GetPlayerLoopCallbacks() = PlayerLoopCallbacks(); }

// Stands in for the audio module and logs the three calls whose place in the frame is checked. The
// pause and stop overrides stay empty on purpose: a call to them leaves no entry in the step list.
class PhaseRecordingAudio final : public FilterlessAudio
{
public:
    void SetPause(bool) override {}
    void FixedUpdate() override { Record("Audio.FixedUpdate"); }
    void Update() override { Record("Audio.Update"); }
    void UpdateVideoTextures() override { Record("Audio.UpdateVideoTextures"); }
    void StopVideoTextures() override {}
    void PauseVideoTextures() override {}
};

// Logs the moment the loop waits for the particle work to complete; the step order test expects it
// straight after the ParticleSystemLateUpdate hook.
class RecordingParticles final : public IParticleSystem
{
public:
    void CompleteUpdate() override { Record("Particles.Completion"); }
};

// A device whose state the test sets: lost or valid, and what a repair does.
class RecordingDevice final : public GfxDeviceNull
{
public:
    bool IsValidState() override { return valid; }
    // The answer and the effect are set separately, so a test can have a repair that reports
    // success while the device stays lost. The count goes up before either is looked at, so failed
    // repairs are counted too.
    bool HandleInvalidState() override
    {
        ++repairs;
        if (repairRestores)
            valid = true;
        return repairAnswers;
    }
    // Each of the three frame overrides logs first and then calls the null device, so the base
    // class still goes through its own frame handling.
    void BeginFrame() override
    {
        Record("Device.BeginFrame");
        GfxDeviceNull::BeginFrame();
    }
    void EndFrame() override
    {
        Record("Device.EndFrame");
        GfxDeviceNull::EndFrame();
    }
    void PresentFrame() override
    {
        Record("Device.PresentFrame");
        GfxDeviceNull::PresentFrame();
    }

    // With these defaults the device is never lost, and a test that leaves them alone gets an
    // ordinary frame.
    bool valid = true;
    bool repairAnswers = true;
    bool repairRestores = true;
    int repairs = 0;
};

// Must follow the engine's start, since it replaces the current device. The engine holds the
// device from here on; the returned reference only lets a test set its state and must not be used
// to delete it.
RecordingDevice& InstallRecordingDevice()
{
    auto* device = LabelNewObject<RecordingDevice>(kMemGfxDeviceId);
    SetGfxDevice(device);
    return *device;
}

// One entry for each presented frame, so index 0 is the first frame after StartEngineForFrames and
// back() the latest.
std::vector<PlayerLoopFrameStats> g_Presented;
// Stores a copy, because presentation clears the live statistics after handing them over and a
// kept pointer would then show zeros.
void RecordPresent(const PlayerLoopFrameStats* stats, const GfxDeviceStats&)
{
    ASSERT_NE(nullptr, stats);
    g_Presented.push_back(*stats);
}

// The user data is the step name itself. The tests pass string literals, which live as long as the
// program, so the pointer is still good when the call finally runs.
void RecordDelayedCall(Object*, void* userData) { Record(static_cast<const char*>(userData)); }

// A started engine on complete data, with a manual clock reset to a new start.
void StartEngineForFrames(const std::string& folder)
{
    ASSERT_TRUE(StartEngine(folder));
    // The manual clock comes before the reset, so that the new start is taken from the clock the
    // test controls and not from real time.
    UseManualClock();
    GetTimeManager().ResetTime(true);
    // Installed last, so that g_Presented holds only frames the test runs itself.
    SetGfxPresentCallback(&RecordPresent);
}

// Takes the recorders and fakes out before the engine stops. The audio and particle fakes are
// locals of the test body, so the engine must let go of them while they still exist, and shutdown
// must not call into them.
void StopEngineAfterFrames()
{
    ClearHooks();
    SetIAudio(nullptr);
    SetIParticleSystem(nullptr);
    SetGfxPresentCallback(nullptr);
    StopEngine();
}
}  // namespace

using PlayerLoopFrame = StartupTest;

// Compares the complete list of steps, so an extra, missing or moved step fails as well.
// PhysicsTimeFrozen and CanvasUpdateForRendering have recorders but are not expected, which also
// checks that this frame leaves them alone.
TEST_F(PlayerLoopFrame, EveryStepRunsInItsPlace)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // Everything that can log is set up before the single PlayerLoop call. LegacyAnimationUpdate
    // is expected twice, once inside the fixed step and once in the frame's update. Two Game
    // Center callbacks are queued but one "GameCenter" is expected, since a frame delivers only
    // one. The four delayed calls have no delay, so only their mode decides where they run.
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        StartEngineForFrames(folder);
        InstallRecordingHooks();
        PhaseRecordingAudio audio;
        RecordingParticles particles;
        SetIAudio(&audio);
        SetIParticleSystem(&particles);
        InstallRecordingDevice();
        const int32_t owner = CreateGameObject("Owner", "Transform", nullptr).GetInstanceID();
        DelayedCallManager& calls = *GetDelayedCallManager();
        const std::pair<uint32_t, const char*> delayed[] = {{kRunAtFrameStart, "Delayed.FrameStart"},
                                                            {kRunInFixedStep, "Delayed.FixedStep"},
                                                            {kRunInFrame, "Delayed.Frame"},
                                                            {kRunAtEndOfFrame, "Delayed.EndOfFrame"}};
        for (const auto& [mode, name] : delayed)
            calls.CallDelayed(&RecordDelayedCall, owner, const_cast<char*>(name), nullptr, mode, 0.0f, 0.0f);
        QueueApplicationEvent([](void*) { Record("ApplicationEvent"); }, nullptr);
        SetGameCenterCallbackInvoker([](const char*, int32_t) { Record("GameCenter"); });
        QueueGameCenterCallback("First", kGameCenterNoArgument);
        QueueGameCenterCallback("Second", kGameCenterNoArgument);
        GetInputManager().SetKeyState(32, true);

        // The first frame after a time reset takes exactly one fixed step.
        PlayerLoop();
        const std::vector<std::string> expected = {
            "VRBeforeFrame", "CloudServicesUpdate", "FontCacheCleanup", "CanvasUpdateLayout", "Delayed.FrameStart",
            "ApplicationEvent", "PhysicsBeforeFixedLoop", "Audio.FixedUpdate", "AnimatorFixedUpdate",
            "LegacyAnimationUpdate", "PhysicsFixedStep", "Physics2DFixedStep", "AnimatorFixedUpdateLate",
            "Delayed.FixedStep", "PhysicsAfterFixedLoop", "Physics2DAfterFixedLoop", "NavMeshUpdate",
            "TreeWindUpdate", "Delayed.Frame", "NavMeshLateUpdate", "AnimatorUpdate", "LegacyAnimationUpdate",
            "AnimatorUpdateLate", "ParticleSystemUpdate", "Audio.Update", "LegacyParticlesUpdate", "ClothUpdate",
            "ParticleSystemLateUpdate", "Particles.Completion", "GlobalIlluminationUpdate",
            "Audio.UpdateVideoTextures", "CanvasUpdateCameraSpace", "CanvasSendWillRender",
            "CanvasPrepareWorldSpace", "CanvasPrepareCameraSpace", "Device.BeginFrame", "CanvasRenderOverlay",
            "Delayed.EndOfFrame", "Device.EndFrame", "Device.PresentFrame", "GameCenter"};
        EXPECT_EQ(expected, g_Steps);
        ASSERT_EQ(1u, g_Presented.size());
        EXPECT_EQ(1, g_Presented[0].fixedUpdateCount);
        // The input's end of frame ran: the key is held but no longer new.
        EXPECT_TRUE(GetInputManager().GetKey(32));
        EXPECT_FALSE(GetInputManager().GetKeyDown(32));
        EXPECT_FALSE(GetPlayerLoopState().inPlayerLoop);
        StopEngineAfterFrames();
    });
}

namespace
{
// Read inside the hook, because once the outer frame has ended the guard is clear again and would
// tell nothing about the nested call.
bool g_GuardSetAfterNestedCall = false;
// Logs its name by hand, as it takes the place of the ordinary recorder, then enters the loop
// again in the middle of a frame. If the nested call were not refused, it would reach this hook
// again and recurse without end.
void CallPlayerLoopAgain()
{
    Record("NavMeshUpdate");
    PlayerLoop();
    g_GuardSetAfterNestedCall = GetPlayerLoopState().inPlayerLoop;
}
}  // namespace

// A refused call must return without clearing the guard, because the guard belongs to the outer
// frame. If it were cleared, a second nested call in the same frame would get through.
TEST_F(PlayerLoopFrame, ANestedCallIsRefusedAndTheOuterFrameKeepsItsGuard)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // CloudServicesUpdate runs earlier in a frame than NavMeshUpdate, so an inner frame that had
    // started would show up as a second "CloudServicesUpdate" entry. The log capture is emptied
    // just before the frame, so messages from start-up cannot affect the count.
    EXPECT_IN_CHILD_PROCESS({
        LogCapture capture;
        StartEngineForFrames(folder);
        GetPlayerLoopCallbacks().NavMeshUpdate = &CallPlayerLoopAgain;
        GetPlayerLoopCallbacks().CloudServicesUpdate = &RecordHook<26>;
        capture.Clear();
        PlayerLoop();
        EXPECT_EQ(1u, capture.Count("PlayerLoop called recursively!"));
        EXPECT_TRUE(g_GuardSetAfterNestedCall);
        EXPECT_FALSE(GetPlayerLoopState().inPlayerLoop);
        // Nothing of the inner frame ran.
        EXPECT_EQ((std::vector<std::string>{"CloudServicesUpdate", "NavMeshUpdate"}), g_Steps);
        StopEngineAfterFrames();
    });
}

// One way of losing the device, with the outcome expected from a single frame.
struct LostDeviceCase
{
    // Also becomes the suffix of the generated test name, so it must be unique and made of letters
    // and digits only.
    const char* name;
    bool lostDuringUpdates;  // else lost before the frame
    // What HandleInvalidState returns; whether the device is valid afterwards is the next field's
    // matter.
    bool repairAnswers;
    bool repairRestores;
    const char* line;  // empty when nothing is skipped
    // Stands for the whole frame: when false, presentation and the input's end of frame are
    // expected to be missing too.
    bool updatesRun;
    bool overlayDrawn;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const LostDeviceCase& lost, std::ostream* out) { *out << lost.name; }

class PlayerLoopLostDevice : public StartupTest, public ::testing::WithParamInterface<LostDeviceCase>
{
};

namespace
{
// The hook takes no argument, so it reaches the device of the running test through this pointer.
// The test sets it before the frame and clears it before the engine stops.
RecordingDevice* g_Device = nullptr;
// CanvasPrepareCameraSpace is the last step before Device.BeginFrame, so the device is lost when
// all updates are done but no rendering has begun.
void LoseDevice()
{
    Record("CanvasPrepareCameraSpace");
    g_Device->valid = false;
}
}  // namespace

// Covers the two places where the loop checks the device: before the frame, where a loss skips
// everything, and before rendering, where it skips only the drawing.
TEST_P(PlayerLoopLostDevice, TheFrameOrItsRenderingIsSkippedWithItsLine)
{
    const LostDeviceCase& lost = GetParam();
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // With an empty line the test counts "invalid state" and expects none, so either message would
    // fail the case. The key tells whether the input's frame ended: it was pressed before the
    // frame and stays "down" only if the frame was skipped.
    EXPECT_IN_CHILD_PROCESS({
        LogCapture capture;
        StartEngineForFrames(folder);
        InstallRecordingHooks();
        RecordingDevice& device = InstallRecordingDevice();
        g_Device = &device;
        device.repairAnswers = lost.repairAnswers;
        device.repairRestores = lost.repairRestores;
        if (lost.lostDuringUpdates)
            GetPlayerLoopCallbacks().CanvasPrepareCameraSpace = &LoseDevice;
        else
            device.valid = false;
        GetInputManager().SetKeyState(32, true);
        capture.Clear();

        PlayerLoop();
        const std::string line = lost.line;
        EXPECT_EQ(line.empty() ? 0u : 1u, capture.Count(line.empty() ? "invalid state" : line));
        // One repair per frame, whatever it answers.
        EXPECT_EQ(1, device.repairs);
        const auto ran = [](const char* step) { return std::find(g_Steps.begin(), g_Steps.end(), step) != g_Steps.end(); };
        EXPECT_EQ(lost.updatesRun, ran("NavMeshUpdate"));
        EXPECT_EQ(lost.overlayDrawn, ran("CanvasRenderOverlay"));
        // A frame that ran presents and ends the input's frame even when its rendering was skipped.
        EXPECT_EQ(lost.updatesRun, ran("Device.PresentFrame"));
        EXPECT_EQ(!lost.updatesRun, GetInputManager().GetKeyDown(32));
        EXPECT_FALSE(GetPlayerLoopState().inPlayerLoop);
        g_Device = nullptr;
        StopEngineAfterFrames();
    });
}

// In the two cases where the repair claims success, the device is still lost afterwards and the
// outcome is the same as for an honest failure. The loop therefore has to ask the device for its
// state again and cannot rely on the repair's answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerLoopLostDevice,
    ::testing::Values(
        LostDeviceCase{"RepairedBeforeTheFrame", false, true, true, "", true, true},
        LostDeviceCase{"LostBeforeTheFrame", false, false, false,
                       "Skipped frame because GfxDevice is in invalid state (device lost)", false, false},
        LostDeviceCase{"RepairClaimsSuccessBeforeTheFrame", false, true, false,
                       "Skipped frame because GfxDevice is in invalid state (device lost)", false, false},
        LostDeviceCase{"LostDuringTheUpdates", true, false, false,
                       "Skipped rendering frame because GfxDevice is in invalid state (device lost)", true, false},
        LostDeviceCase{"RepairClaimsSuccessDuringTheUpdates", true, true, false,
                       "Skipped rendering frame because GfxDevice is in invalid state (device lost)", true, false}),
    [](const ::testing::TestParamInfo<LostDeviceCase>& info) { return std::string(info.param.name); });

// Reads the number of steps from the presented statistics, so each check needs a frame that was
// presented.
TEST_F(PlayerLoopFrame, FixedStepsFollowTheClockAndTheTimeScale)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The clock moves by 0.01 s before the third frame, too little for a step, and by 0.045 s
    // before the fourth, which takes two. PhysicsAfterFixedLoop counts 3 after three frames
    // although only two of them took a step.
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        StartEngineForFrames(folder);
        PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
        hooks.PhysicsAfterFixedLoop = &RecordHook<7>;
        hooks.PhysicsTimeFrozen = &RecordHook<8>;
        const auto count = [](const char* step) { return std::count(g_Steps.begin(), g_Steps.end(), step); };

        // After a reset: the first frame takes one step although no time
        // passed, the second advances by one nominal step.
        PlayerLoop();
        PlayerLoop();
        // A frame shorter than the fixed step takes none; the after-loop hook still runs.
        AdvanceManualClock(0.01);
        PlayerLoop();
        ASSERT_EQ(3u, g_Presented.size());
        EXPECT_EQ(1, g_Presented[0].fixedUpdateCount);
        EXPECT_EQ(1, g_Presented[1].fixedUpdateCount);
        EXPECT_EQ(0, g_Presented[2].fixedUpdateCount);
        EXPECT_EQ(3, count("PhysicsAfterFixedLoop"));
        AdvanceManualClock(0.045);
        PlayerLoop();
        EXPECT_EQ(2, g_Presented[3].fixedUpdateCount);

        // Frozen time: the hook runs every frame and no step is taken.
        GetTimeManager().SetTimeScale(0.0f);
        for (int frame = 0; frame < 3; ++frame)
        {
            // Time does pass on the clock, and by more than the 0.045 s that gave two steps above,
            // so the zero steps come from the time scale and not from a clock standing still.
            AdvanceManualClock(0.1);
            PlayerLoop();
            EXPECT_EQ(0, g_Presented.back().fixedUpdateCount);
        }
        EXPECT_EQ(3, count("PhysicsTimeFrozen"));
        StopEngineAfterFrames();
    });
}

// No frame runs here, so the test starts and stops the engine directly, without the manual clock
// and the present callback.
TEST_F(PlayerLoopFrame, TheTargetFrameRateFollowsVerticalSyncOnTheScreensRefreshRate)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The expected rates are 60 divided by the vertical sync count: 60 / 2 = 30, 60 / 1 = 60 and
    // 60 / 3 = 20. Counts of 0 and -1 mean no vertical sync and give 1000. The time manager
    // expresses the same state differently: its vSyncFrameRate is 30 for a count of 2, but 0 when
    // vertical sync is off.
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        ASSERT_TRUE(StartEngine(folder));
        const std::pair<int32_t, float> cases[] = {{2, 30.0f}, {1, 60.0f}, {3, 20.0f}, {0, 1000.0f}, {-1, 1000.0f}};
        for (const auto& [vSyncCount, rate] : cases)
            EXPECT_FLOAT_EQ(rate, CalculateTargetFrameRate(vSyncCount)) << "vertical sync " << vSyncCount;
        EXPECT_EQ(-1, GetTargetFrameRate());

        // The time manager learns the rate vertical sync implies from the current quality level.
        QualitySettings& quality = *GetQualitySettings();
        ASSERT_NE(nullptr, quality.GetCurrentLevel());
        quality.GetLevels()[quality.GetCurrentIndex()].vSyncCount = 2;
        PlayerUpdateTime();
        EXPECT_EQ(30, GetTimeManager().vSyncFrameRate);
        quality.GetLevels()[quality.GetCurrentIndex()].vSyncCount = 0;
        PlayerUpdateTime();
        EXPECT_EQ(0, GetTimeManager().vSyncFrameRate);
        StopEngine();
    });
}

// Calls PlayerPresentFrame on its own, without a loop around it, so the values set by the test
// reach the callback unchanged.
TEST_F(PlayerLoopFrame, PresentationHandsOverTheStatisticsAndClearsThem)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The eight fields get different values, so a mixed-up field would be noticed; render is the
    // seventh and fixedUpdateCount the eighth. The variable stats refers to the live record, which
    // is why the comparison after the call sees it cleared, while g_Presented holds the copy made
    // before. Comparing bytes covers every field, including any added later.
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        StartEngineForFrames(folder);
        PlayerLoopFrameStats& stats = GetPlayerLoopFrameStats();
        stats = PlayerLoopFrameStats{1, 2, 3, 4, 5, 6, 7, 8};
        PlayerPresentFrame();
        ASSERT_EQ(1u, g_Presented.size());
        EXPECT_EQ(7u, g_Presented[0].render);
        EXPECT_EQ(8, g_Presented[0].fixedUpdateCount);
        const PlayerLoopFrameStats cleared = {};
        EXPECT_EQ(0, std::memcmp(&cleared, &stats, sizeof(stats)));
        EXPECT_FALSE(GetPlayerLoopState().frameRenderedNotPresented);
        StopEngineAfterFrames();
    });
}
