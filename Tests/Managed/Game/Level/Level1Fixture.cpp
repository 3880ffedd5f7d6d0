#include "Tests/Managed/Game/Level/Level1Fixture.h"

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Bindings/BindingRegistration.h"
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
}  // namespace

void Frames(int count) { PlayFrames(count); }

int FramesFor(double seconds) { return static_cast<int>(seconds / kPlayFrameSeconds + 0.5); }

ostrac::Ref<MoxelEngine::GameObject> Find(const char* name)
{
    return MoxelEngine::GameObject::Find(ostrac::String::Create(name));
}

void InLevel1(void (*body)())
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        // The null device gives no screen to measure taps on.
        GetScreenManager().SetScreenSize(kScreenWidth, kScreenHeight);
        GetTouchBuffer().Start();
        LoadSceneOperation* load = LoadSceneAsync("Level1", kByName, false, true);
        ASSERT_NE(nullptr, load);
        load->Release();
        Frames(2);
        body();
        StopEngine();
    });
}
}  // namespace level1
