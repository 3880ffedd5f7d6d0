// A tap on the title's Play button in the built data, under the player
// loop on the manual clock: the messages the button's object hears (through
// an event listener the test adds), in order, and its scale, which takes
// its first pressed step in the release frame and is back at rest once the
// tween back has run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Screen.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Input/UIEventListener.h"
#include "Platform/Host/HostTouch.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/HostFinger.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UIEventListener;

using TitleTapOnBuiltData = StartupTest;

constexpr int kScreenWidth = 1136;
constexpr int kScreenHeight = 640;
// Longer than the button's 0.2 s tweens.
constexpr int kSettleFrames = 10;
constexpr float kScaleTolerance = 1e-4f;

std::vector<std::string> g_Heard;

void HeardState(const char* what, bool state) { g_Heard.push_back(std::string(what) + (state ? "(true)" : "(false)")); }

void Frame()
{
    GetTouchBuffer().CloseFrame();
    AdvanceManualClock(kPlayFrameSeconds);
    PlayerLoop();
}

// The test's finger at a screen point (pixels from the bottom left).
void Finger(int32_t phase, const Vector3& at)
{
    HandFingerToTouchBuffer(1, phase, at.x, at.y, static_cast<float>(MoxelEngine::Screen::width()),
                            static_cast<float>(MoxelEngine::Screen::height()), {1});
}

TEST_F(TitleTapOnBuiltData, ThePlayButtonHearsPressReleaseSelectAndClickAndShowsItsPress)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        // The null device's screen has no size: the program's own one.
        GetScreenManager().UpdateBackBufferSize(kScreenWidth, kScreenHeight);
        GetRenderManager().SetWindowRect(
            RenderWindowRect{0.0f, 0.0f, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});
        GetTouchBuffer().Start();
        LoadSceneOperation* load = LoadSceneAsync("1_Title", -1, false, false);
        ASSERT_NE(nullptr, load);
        GetPreloadManager().WaitForAllOperationsToComplete();
        load->Release();
        for (int i = 0; i < kSettleFrames; ++i)
            Frame();
        {
            const Ref<GameObject> play = GameObject::Find(ostrac::String::Create("Play Button"));
            const Ref<GameObject> eye = GameObject::Find(ostrac::String::Create("Camera"));
            ASSERT_TRUE(play);
            ASSERT_TRUE(eye);
            const Ref<UIEventListener> listener = UIEventListener::Get(play.Get());
            listener->onPress =
                UIEventListener::BoolDelegate::Create(+[](GameObject*, bool state) { HeardState("onPress", state); });
            listener->onSelect =
                UIEventListener::BoolDelegate::Create(+[](GameObject*, bool state) { HeardState("onSelect", state); });
            listener->onHover =
                UIEventListener::BoolDelegate::Create(+[](GameObject*, bool state) { HeardState("onHover", state); });
            listener->onClick =
                UIEventListener::VoidDelegate::Create(+[](GameObject*) { g_Heard.push_back("onClick"); });
            const Ref<MoxelEngine::Transform> button = play->transform();
            const Vector3 rest = button->localScale();
            const Vector3 at = eye->GetComponent<MoxelEngine::Camera>()->WorldToScreenPoint(button->position());

            Finger(kHostTouchBegan, at);
            Frame();
            EXPECT_EQ((std::vector<std::string>{"onPress(true)"}), g_Heard);
            // The press frame starts the tween; its first step measures no time.
            EXPECT_NEAR(rest.x, button->localScale().x, kScaleTolerance);
            Finger(kHostTouchEnded, at);
            Frame();
            EXPECT_EQ((std::vector<std::string>{"onPress(true)", "onPress(false)", "onSelect(true)", "onClick"}),
                      g_Heard);
            // The tweens ran before the event camera: one step towards the pressed scale.
            EXPECT_GT(button->localScale().x, rest.x + kScaleTolerance);
            EXPECT_LT(button->localScale().x, rest.x * 1.05f);
            for (int i = 0; i < kSettleFrames; ++i)
                Frame();
            EXPECT_NEAR(rest.x, button->localScale().x, kScaleTolerance);
        }
        StopEngine();
    });
}
}  // namespace
