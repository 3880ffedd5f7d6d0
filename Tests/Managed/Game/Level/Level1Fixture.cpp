/*
 * Runs a test body inside a built level scene, in a child process with a player who has no saved
 * state. InLevel makes the data folder, then the child starts the engine, switches to a manual
 * clock, sets up taps, loads the scene, plays two frames, calls the body and stops.
 * StartAsAFreshPlayer records the folder first, because the profile, database and route table
 * paths are all built from it.
 */
#include "Tests/Managed/Game/Level/Level1Fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/Shell/GameCenter/GameCenterLayer.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Platform/GameKit/GameKit.h"
#include "Platform/Host/NetworkReachability.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/StartupTestSupport.h"

namespace level1
{
namespace
{
constexpr int32_t kByName = -1;
// Long enough for any queued Game Center request under the sanitizers.
constexpr std::chrono::milliseconds kGameCenterBound{5000};
// Reports go out one at a time, each answered by the end of a frame.
constexpr int kAnswerFrames = 10;
const char* const kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A zero destination with a zero mask matches every address, which is what makes this row a
// default route.
const char* const kDefaultRoute = "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";

std::string& ChildFolder()
{
    static std::string s_Folder;
    return s_Folder;
}

// Static because kRouteTablePath keeps a bare pointer into this string after SetNetworkReachable
// returns.
std::string& RouteTablePath()
{
    static std::string s_Path;
    return s_Path;
}
}  // namespace

std::string GameCenterDatabase() { return ChildFolder() + "/gamecenter.sqlite"; }

void SetNetworkReachable(bool reachable)
{
    RouteTablePath() = ChildFolder() + "/route";
    // The temporary stream closes at the end of this statement, so the table is complete on disk
    // before its path is published. Unreachable leaves the header alone.
    std::ofstream(RouteTablePath()) << kRouteHeader << (reachable ? kDefaultRoute : "");
    kRouteTablePath = RouteTablePath().c_str();
}

void SettleGameCenter()
{
    // Waiting comes before the frame, so a finished request is answered in that frame and a report
    // sent on that answer is awaited in the next pass. A stuck worker can hold this for 10 x 5 s =
    // 50 s.
    for (int frame = 0; frame < kAnswerFrames; ++frame)
    {
        if (GameKit* service = GameKit::Get())
        {
            EXPECT_TRUE(service->WaitUntilIdle(kGameCenterBound));
        }
        Frames(1);
    }
}

void Frames(int count) { PlayFrames(count); }

// Adding a half before the truncating cast rounds to nearest for times of zero or more: 1.5 s at
// thirty frames a second gives 45.5, cut to 45.
int FramesFor(double seconds) { return static_cast<int>(seconds / kPlayFrameSeconds + 0.5); }

ostrac::Ref<MoxelEngine::GameObject> Find(const char* name)
{
    return MoxelEngine::GameObject::Find(ostrac::String::Create(name));
}

std::string SavedProfilesFolder() { return ChildFolder() + "/userdata/pellmora/Documents/Data"; }

bool StartAsAFreshPlayer(const std::string& folder)
{
    ChildFolder() = folder;
    // The saved profiles of a fresh player, in the child's folder and
    // nowhere another run reads.
    std::error_code ignored;
    // The error code overloads keep a failed removal from throwing, and a missing path is no
    // error.
    std::filesystem::remove_all(folder + "/userdata", ignored);
    std::filesystem::remove(GameCenterDatabase(), ignored);
    // The final 1 replaces a value inherited from the parent. SavedProfilesFolder repeats this
    // folder, so the two must change together.
    setenv("XDG_DATA_HOME", (folder + "/userdata").c_str(), 1);
    setenv("PELLMORA_BUNDLE_IDENTIFIER", kBundleIdentifier, 1);
    SetNetworkReachable(true);
    if (!GameKit::Configure(GameCenterDatabase()))
        return false;
    InstallShellBindings();
    return StartEngine(folder);
}

void StopTheFreshPlayer()
{
    StopGameCenter();
    StopEngine();
}

void TakeTaps()
{
    // The null device gives no screen to measure taps on, nor a window
    // for the cameras to fill.
    GetScreenManager().SetScreenSize(kScreenWidth, kScreenHeight);
    GetRenderManager().SetWindowRect(RenderWindowRect{0.0f, 0.0f, kScreenWidth, kScreenHeight});
    GetTouchBuffer().Start();
}

void InLevel1(void (*body)()) { InLevel("Level1", 0, body); }

// The body is a plain function pointer, so a lambda passed here can't capture. A stage of zero or
// less leaves "SelectedLevel" unset.
void InLevel(const char* scene, int32_t stage, void (*body)())
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartAsAFreshPlayer(folder));
        UseManualClock();
        TakeTaps();
        if (stage > 0)
            MoxelEngine::PlayerPrefs::SetInt(ostrac::String::Create("SelectedLevel"), stage);
        LoadSceneOperation* load = LoadSceneAsync(scene, kByName, false, true);
        ASSERT_NE(nullptr, load);
        load->Release();
        Frames(2);
        body();
        StopTheFreshPlayer();
    });
}
}  // namespace level1
