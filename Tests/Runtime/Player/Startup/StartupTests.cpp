// Engine start-up and shutdown: the stages' console lines and failures,
// pause and focus, the quit and the object passes of shutdown.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Support/FilterlessAudio.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
constexpr int kTagManagerClassID = 78;

// Audio as a module would install it, recording the pause requests.
class PauseRecordingAudio final : public FilterlessAudio
{
public:
    void SetApplicationPause(bool pause) override { pauses.push_back(pause); }
    void FixedUpdate() override {}
    void Update() override {}
    void UpdateVideoTextures() override {}
    void StopVideoTextures() override { ++videoStops; }
    void PauseVideoTextures() override {}

    std::vector<bool> pauses;
    int videoStops = 0;
};

// Messages that reached the game objects' transforms.
std::vector<std::string> g_Received;
bool g_KeepRunningOnQuit = false;
bool g_QuitFlagSeenByReceivers = false;

// The game objects of the content's scene 0 receive the messages as well;
// the tests count those of their own making.
bool IsMadeByTheTest(const Object& receiver)
{
    static const std::set<std::string> kNames = {"Listener", "Plain", "Kept", "Stubborn"};
    return kNames.count(receiver.GetName()) != 0;
}

void RecordFocus(Object* receiver, int, MessageData& data)
{
    if (IsMadeByTheTest(*receiver))
        g_Received.push_back(data.value != 0 ? "focus" : "no focus");
}

void RecordQuit(Object* receiver, int, MessageData&)
{
    if (IsMadeByTheTest(*receiver))
        g_Received.push_back("quit");
    g_QuitFlagSeenByReceivers = GetInputManager().ShouldQuit();
    if (g_KeepRunningOnQuit)
        GetInputManager().SetShouldQuit(false);
}

// Runs once the message registry exists and before the handler tables are built.
void RegisterRecordingReceivers()
{
    Moxel::GameObject::RegisterMessageHandler(Transform::kClassID, kOnApplicationFocus, &RecordFocus,
                                              kMessageBoolParameter);
    Moxel::GameObject::RegisterMessageHandler(Transform::kClassID, kOnApplicationQuit, &RecordQuit,
                                              kMessageNoParameter);
}

std::vector<std::string> g_Stages;
void RecordPreloaded() { g_Stages.push_back("managers preloaded"); }
void RecordGraphics() { g_Stages.push_back("graphics initialized"); }
void RecordShutdown() { g_Stages.push_back("player shutdown"); }

std::vector<std::string> ConsoleLines(const LogCapture& capture)
{
    std::vector<std::string> lines;
    std::string text = capture.Text();
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start))
    {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int g_StaticInits = 0;
int g_StaticCleanups = 0;
}  // namespace

using PlayerStartup = StartupTest;

TEST_F(PlayerStartup, AFolderWithoutMainDataIsRefusedBeforeAnythingIsCreated)
{
    const std::string folder = MakeEmptyDataFolder();
    EXPECT_IN_CHILD_PROCESS({
        PlayerPreInitialize();
        LogCapture capture;
        EXPECT_FALSE(PlayerInitEngineNoGraphics(folder.c_str(), folder.c_str()));
        EXPECT_EQ("No mainData file was found, quitting player!\n", capture.Text());
        EXPECT_EQ(nullptr, GetPersistentManager());
        EXPECT_EQ(nullptr, GetScreenManagerPtr());
        PlayerPostCleanup();
    });
}

TEST_F(PlayerStartup, AMissingFirstManagerFailsThePreloadAndShutdownStillCompletes)
{
    const std::string folder = MakeDataFolder(MainDataContent::kWithoutPlayerSettings);
    EXPECT_IN_CHILD_PROCESS({
        PlayerPreInitialize();
        LogCapture capture;
        EXPECT_FALSE(PlayerInitEngineNoGraphics(folder.c_str(), folder.c_str()));
        EXPECT_TRUE(capture.Contains(
            "PlayerInitEngineNoGraphics settings: Could..... not preload global game manager #0   i=0\n"));
        // No global manager was loaded: the quit broadcast is skipped and shutdown still runs.
        EXPECT_TRUE(PlayerCleanup(true));
        EXPECT_EQ(nullptr, GetPersistentManager());
        EXPECT_EQ(nullptr, GetScreenManagerPtr());
        PlayerPostCleanup();
    });
}

// The screen manager comes from the platform's factory, which may fail.
ScreenManager* RefuseScreenManager() { return nullptr; }

TEST_F(PlayerStartup, AManagerThatCannotBeCreatedFailsTheEngineStageAndShutdownStillCompletes)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        PlayerPreInitialize();
        SetScreenManagerFactory(&RefuseScreenManager);
        LogCapture capture;
        EXPECT_FALSE(PlayerInitEngineNoGraphics(folder.c_str(), folder.c_str()));
        EXPECT_EQ("PlayerInitEngineNoGraphics: InitializeEngine failed\n", capture.Text());
        EXPECT_EQ(nullptr, GetManagerFromContext(0)) << "no global manager is read after the failure";
        EXPECT_TRUE(PlayerCleanup(true));
        EXPECT_EQ(nullptr, GetPersistentManager());
        PlayerPostCleanup();
    });
}

// A device whose context is lost and cannot be restored.
class LostDevice final : public GfxDeviceNull
{
public:
    bool IsValidState() override { return false; }
    bool HandleInvalidState() override { return false; }
};

TEST_F(PlayerStartup, WithoutAWorkingDeviceTheGraphicsStageFailsBeforeItsEngineLine)
{
    struct Case
    {
        const char* name;
        bool lostDevice;
    };
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    for (const Case c : {Case{"no device", false}, Case{"lost device", true}})
    {
        EXPECT_IN_CHILD_PROCESS({
            GetGlobalCallbacks().afterGraphicsInitialized.Register(&RecordGraphics);
            ASSERT_TRUE(StartEngineWithoutGraphics(folder));
            if (c.lostDevice)
                SetGfxDevice(LabelNewObject<LostDevice>(kMemGfxDeviceId));
            LogCapture capture;
            EXPECT_FALSE(PlayerInitEngineGraphics()) << c.name;
            EXPECT_EQ("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n", capture.Text()) << c.name;
            EXPECT_TRUE(g_Stages.empty()) << c.name;
            StopEngine();
        });
    }
}

TEST_F(PlayerStartup, BothStagesPrintTheEngineLinesAndRunTheirCallbackLists)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        GlobalCallbacks& callbacks = GetGlobalCallbacks();
        callbacks.afterGlobalManagersPreloaded.Register(&RecordPreloaded);
        callbacks.afterGraphicsInitialized.Register(&RecordGraphics);
        callbacks.beforePlayerShutdown.Register(&RecordShutdown);
        LogCapture capture;
        ASSERT_TRUE(StartEngine(folder));
        const std::vector<std::string> lines = ConsoleLines(capture);
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Initialize engine version: 5.1.1f1 (2046fc06d4d8)"));
        EXPECT_EQ(0u, capture.Count(std::string("creating from code ") + std::to_string(kTagManagerClassID)));
        EXPECT_EQ((std::vector<std::string>{"managers preloaded", "graphics initialized"}), g_Stages);
        for (int slot = 0; slot < ManagerContext::kGlobalSlotCount; ++slot)
            EXPECT_NE(nullptr, GetManagerFromContext(slot)) << "slot " << slot;
        // The stored managers carry positive instance IDs from the file.
        EXPECT_GT(GetManagerFromContext(0)->GetInstanceID(), 0);
        StopEngine();
        EXPECT_EQ("player shutdown", g_Stages.back());
    });
}

// Graphics start-up writes the shaders' built-in time and colour-space values.
TEST_F(PlayerStartup, GraphicsStartUpWritesTheBuiltinTimeValues)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        const BuiltinShaderValues& values = GetGfxDevice().GetBuiltinParamValues();
        int delta = -1;
        int doubled = -1;
        ASSERT_TRUE(FindBuiltinVector("moxel_DeltaTime", &delta));
        ASSERT_TRUE(FindBuiltinVector("moxel_ColorSpaceDouble", &doubled));
        EXPECT_GE(values.vectors[delta].x, 0.005f);
        EXPECT_LE(values.vectors[delta].x, 0.2f);
        EXPECT_EQ(2.0f, values.vectors[doubled].w);
        StopEngine();
    });
}

// The script manager, with the build's assemblies and script assets, and
// the delayed-call manager are stored managers of the content.
TEST_F(PlayerStartup, TheScriptAndDelayedCallManagersLoadFromMainData)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture capture;
        ASSERT_TRUE(StartEngine(folder));
        struct StoredManager
        {
            int slot;
            int classID;
        };
        for (const StoredManager stored : {StoredManager{5, MonoManager::kClassID}, StoredManager{8, 98}})
        {
            const std::string line = "Loading manager failed, creating from code " + std::to_string(stored.classID) + "\n";
            EXPECT_EQ(0u, capture.Count(line)) << line;
            const Object* manager = GetManagerFromContext(stored.slot);
            ASSERT_NE(nullptr, manager) << stored.slot;
            EXPECT_EQ(stored.classID, manager->GetClassIDVirtual());
            EXPECT_GT(manager->GetInstanceID(), 0) << stored.classID;
        }
        MonoManager* scripts = GetMonoManager();
        ASSERT_NE(nullptr, scripts);
        EXPECT_NE(nullptr, scripts->GetAssemblyImage(0));
        EXPECT_NE(nullptr, scripts->GetAssemblyImage(1));
        MonoScript* shelf = scripts->FindScriptByClassName("Shelf");
        ASSERT_NE(nullptr, shelf);
        EXPECT_NE(nullptr, shelf->GetClass());
        StopEngine();
    });
}

// The content stores every global manager, those of the engine's modules
// included: none is made from code, each carries its file's instance ID.
TEST_F(PlayerStartup, EveryGlobalManagerOfTheContentLoadsFromMainData)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture capture;
        ASSERT_TRUE(StartEngine(folder));
        EXPECT_EQ(0u, capture.Count("Loading manager failed"));
        for (int slot = 0; slot < ManagerContext::kGlobalSlotCount; ++slot)
        {
            if (GetManagerContext().classIDs[slot] == -1)
                continue;
            const Object* manager = GetManagerFromContext(slot);
            ASSERT_NE(nullptr, manager) << "slot " << slot;
            EXPECT_GT(manager->GetInstanceID(), 0) << "slot " << slot << ", class " << manager->GetClassIDVirtual();
        }
        StopEngine();
    });
}

TEST_F(PlayerStartup, AMissingTagManagerIsCreatedFromCodeWithItsLine)
{
    const std::string folder = MakeDataFolder(MainDataContent::kWithoutTagManager);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture capture;
        ASSERT_TRUE(StartEngine(folder));
        EXPECT_EQ(1u, capture.Count("Loading manager failed, creating from code 78\n"));
        Object* tags = GetManagerFromContext(2);
        ASSERT_NE(nullptr, tags);
        EXPECT_LT(tags->GetInstanceID(), 0);
        StopEngine();
    });
}

TEST_F(PlayerStartup, PreInitializeAndPostCleanupDoTheirWorkOnce)
{
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        RegisterStaticInitCleanup([](void*) { ++g_StaticInits; }, [](void*) { ++g_StaticCleanups; }, 0, nullptr);
        PlayerPreInitialize();
        PlayerPreInitialize();
        EXPECT_EQ(1, g_StaticInits);
        PlayerPostCleanup();
        PlayerPostCleanup();
        EXPECT_EQ(1, g_StaticCleanups);
    });
}

TEST_F(PlayerStartup, PauseBeforeTheBuildSettingsAreLoadedTouchesNothing)
{
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        PlayerPreInitialize();
        PauseRecordingAudio audio;
        SetIAudio(&audio);
        SetPlayerPause(2);
        EXPECT_EQ(0, GetPlayerPause());
        EXPECT_TRUE(audio.pauses.empty());
        SetIAudio(nullptr);
        PlayerPostCleanup();
    });
}

TEST_F(PlayerStartup, PauseAndResumeReachAudioOnceAndTheNextFrameIsOneNominalStep)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        TimeManager& time = GetTimeManager();
        time.ResetTime(true);
        PlayerLoop();
        AdvanceManualClock(0.05);
        PlayerLoop();
        PauseRecordingAudio audio;
        SetIAudio(&audio);
        GetScreenManager().SetCursorInsideWindow(true);

        SetPlayerPause(2);
        SetPlayerPause(2);
        EXPECT_EQ(2, GetPlayerPause());
        EXPECT_FALSE(GetScreenManager().GetCursorInsideWindow());
        AdvanceManualClock(30.0);
        SetPlayerPause(0);
        EXPECT_EQ(0, GetPlayerPause());
        EXPECT_EQ((std::vector<bool>{true, false}), audio.pauses);

        time.SetTimeScale(0.5f);
        PlayerLoop();
        EXPECT_FLOAT_EQ(0.02f * 0.5f, time.GetDynamicTime().deltaTime);
        SetIAudio(nullptr);
        StopEngine();
    });
}

TEST_F(PlayerStartup, EveryPauseStateOtherThanZeroPausesFully)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        ASSERT_TRUE(StartEngine(folder));
        PauseRecordingAudio audio;
        SetIAudio(&audio);
        for (int32_t state : {1, 7, -1})
        {
            SetPlayerPause(state);
            EXPECT_EQ(2, GetPlayerPause()) << state;
            SetPlayerPause(0);
        }
        EXPECT_EQ((std::vector<bool>{true, false, true, false, true, false}), audio.pauses);
        SetIAudio(nullptr);
        StopEngine();
    });
}

struct FocusCase
{
    const char* name;
    MainDataContent content;
    std::vector<std::string> received;
};

void PrintTo(const FocusCase& focusCase, std::ostream* out) { *out << focusCase.name; }

class PlayerFocus : public StartupTest, public ::testing::WithParamInterface<FocusCase>
{
};

TEST_P(PlayerFocus, FocusMessagesAreGatedByTheBuildsEngineVersion)
{
    const FocusCase& focusCase = GetParam();
    const std::string folder = MakeDataFolder(focusCase.content);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        GetGlobalCallbacks().afterGlobalManagersPreloaded.Register(&RegisterRecordingReceivers);
        ASSERT_TRUE(StartEngine(folder));
        CreateGameObject("Listener", "Transform", nullptr);
        PlayerSendApplicationFocus(false);
        PlayerSendApplicationFocus(true);
        EXPECT_EQ(focusCase.received, g_Received);
        StopEngine();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Versions, PlayerFocus,
    ::testing::Values(FocusCase{"Current", MainDataContent::kComplete, {"no focus", "focus"}},
                      FocusCase{"NotNewerThanTheLastWithoutFocus", MainDataContent::kOldEngineVersion, {}}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// The preferences reach the disk when the player quits, and the stored
// quality level is the one the next start runs on.
TEST_F(PlayerStartup, QuittingSavesThePreferencesAndTheNextStartReadsThem)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        ASSERT_TRUE(StartEngine(folder));
        PlayerPrefs::SetInt("MoxelGraphicsQuality", 1);
        PlayerPrefs::SetString("Language", "de");
        ASSERT_FALSE(std::filesystem::exists(folder + "/" + kTestPrefsFileName));
        StopEngine();
    });
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        ASSERT_TRUE(StartEngine(folder));
        EXPECT_EQ("de", PlayerPrefs::GetString("Language", ""));
        EXPECT_EQ(1, GetQualitySettings()->GetCurrentIndex());
        StopEngine();
    });
}

TEST_F(PlayerStartup, CleanupBroadcastsTheQuitAndLeavesNoObjectAndNoSlot)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        GetGlobalCallbacks().afterGlobalManagersPreloaded.Register(&RegisterRecordingReceivers);
        ASSERT_TRUE(StartEngine(folder));
        CreateGameObject("Plain", "Transform", nullptr);
        CreateGameObjectWithHideFlags("Kept", true, 4, "Transform", nullptr);
        PauseRecordingAudio audio;
        SetIAudio(&audio);

        // When the player settings go, every other slot must already be empty.
        static bool s_OtherSlotsEmptyAtLastManager = false;
        GetPlayerSettings().AddEvent(
            [](void*, Object*, int eventCode) {
                if (eventCode != kObjectEventDestroying)
                    return;
                s_OtherSlotsEmptyAtLastManager = true;
                for (int slot = 1; slot < ManagerContext::kSlotCount; ++slot)
                    s_OtherSlotsEmptyAtLastManager &= GetManagerFromContext(slot) == nullptr;
            },
            nullptr);

        EXPECT_TRUE(PlayerCleanup(true));
        EXPECT_EQ((std::vector<std::string>{"quit", "quit"}), g_Received);
        EXPECT_TRUE(g_QuitFlagSeenByReceivers);
        EXPECT_EQ(1, audio.videoStops);
        EXPECT_TRUE(s_OtherSlotsEmptyAtLastManager);
        InstanceIDList remaining;
        EXPECT_EQ(0, Object::FindAllDerivedObjectIDs(Object::kClassID, &remaining, false));
        for (int slot = 0; slot < ManagerContext::kSlotCount; ++slot)
            EXPECT_EQ(nullptr, GetManagerFromContext(slot)) << "slot " << slot;
        EXPECT_EQ(nullptr, GetPlayerSettingsPtr());
        EXPECT_EQ(nullptr, GetPersistentManager());
        SetIAudio(nullptr);
        DestroyGfxDevice();
        PlayerPostCleanup();
    });
}

TEST_F(PlayerStartup, AReceiverThatClearsTheQuitFlagKeepsAnUnforcedQuitFromHappening)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture quiet;
        GetGlobalCallbacks().afterGlobalManagersPreloaded.Register(&RegisterRecordingReceivers);
        ASSERT_TRUE(StartEngine(folder));
        CreateGameObject("Stubborn", "Transform", nullptr);
        g_KeepRunningOnQuit = true;
        EXPECT_FALSE(PlayerCleanup(false));
        EXPECT_EQ(0, GetPlayerPause());
        EXPECT_NE(nullptr, GetPersistentManager());
        PlayerLoop();
        StopEngine();
    });
}
