// Taps on the title in the built data, under the player loop on the manual
// clock: the messages the Play button's object hears (through an event
// listener the test adds), in order, and its scale, which takes its first
// pressed step in the release frame and is back at rest once the tween back
// has run; the panels that the other buttons slide in and out; and the
// stage, where customers step on one by one and the sky turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Screen.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Game/Screens/TitleManager.h"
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
using bookstore::TitleManager;
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UIEventListener;

using TitleTapOnBuiltData = StartupTest;

constexpr int kScreenWidth = 1136;
constexpr int kScreenHeight = 640;
// Longer than the button's 0.2 s tweens.
constexpr int kSettleFrames = 10;
// Longer than the panels' half-second slides and the 0.75 s click guard.
constexpr int kPanelSettleFrames = 30;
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

// Runs the body on the title scene of the built data, its start settled.
template <class Body>
void WithTitle(Body body)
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
        body();
        StopEngine();
    });
}

TEST_F(TitleTapOnBuiltData, ThePlayButtonHearsPressReleaseSelectAndClickAndShowsItsPress)
{
    WithTitle([] {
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
        listener->onClick = UIEventListener::VoidDelegate::Create(+[](GameObject*) { g_Heard.push_back("onClick"); });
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
        EXPECT_EQ((std::vector<std::string>{"onPress(true)", "onPress(false)", "onSelect(true)", "onClick"}), g_Heard);
        // The tweens ran before the event camera: one step towards the pressed scale.
        EXPECT_GT(button->localScale().x, rest.x + kScaleTolerance);
        EXPECT_LT(button->localScale().x, rest.x * 1.05f);
        for (int i = 0; i < kSettleFrames; ++i)
            Frame();
        EXPECT_NEAR(rest.x, button->localScale().x, kScaleTolerance);
    });
}

Ref<GameObject> Named(const char* name) { return GameObject::Find(ostrac::String::Create(name)); }

// A whole tap on the named button, then frames past the slides and the
// title's guard against clicks while a panel moves.
void TapAndSettle(const char* button)
{
    const Ref<GameObject> target = Named(button);
    ASSERT_TRUE(target) << button;
    const Vector3 at =
        Named("Camera")->GetComponent<MoxelEngine::Camera>()->WorldToScreenPoint(target->transform()->position());
    Finger(kHostTouchBegan, at);
    Frame();
    Finger(kHostTouchEnded, at);
    Frame();
    for (int i = 0; i < kPanelSettleFrames; ++i)
        Frame();
}

using PanelField = Ref<GameObject> bookstore::TitleManager::*;

struct PanelSight
{
    PanelField panel;
    bool active;
    float localY;
};

// Each button's tap and where every panel is once it has settled: in view
// at 0, above the screen at 760, below it at -760.
TEST_F(TitleTapOnBuiltData, TheSettingsSpecialCreditAndResetButtonsSlideTheirPanelsInAndOut)
{
    struct Step
    {
        const char* button;
        std::vector<PanelSight> panels;
        bool dimmed;
    };
    const std::vector<Step> steps = {
        {"Settings Button", {{&TitleManager::titlePanel, true, -760}, {&TitleManager::settingPanel, true, 0}}, true},
        {"Credit Button", {{&TitleManager::settingPanel, true, -760}, {&TitleManager::creditPanel, true, 0}}, true},
        {"Close Credit Button",
         {{&TitleManager::settingPanel, true, 0}, {&TitleManager::creditPanel, true, 760}},
         true},
        {"Reset Game Button", {{&TitleManager::askResetPanel, true, 0}, {&TitleManager::settingPanel, true, 0}}, true},
        {"No Reset Button", {{&TitleManager::askResetPanel, false, 0}, {&TitleManager::settingPanel, true, 0}}, true},
        {"Close Setting Button",
         {{&TitleManager::titlePanel, true, 0}, {&TitleManager::settingPanel, true, 760}},
         false},
        {"Special Button", {{&TitleManager::titlePanel, true, -760}, {&TitleManager::specialPanel, true, 0}}, true},
        {"Close Special Button",
         {{&TitleManager::titlePanel, true, 0}, {&TitleManager::specialPanel, true, 760}},
         false},
    };
    WithTitle([&steps] {
        const Ref<TitleManager> title = Named("UI Root (2D)")->GetComponent<TitleManager>();
        ASSERT_TRUE(title);
        for (PanelField waiting : {&TitleManager::settingPanel, &TitleManager::specialPanel, &TitleManager::creditPanel,
                                   &TitleManager::askResetPanel})
        {
            ASSERT_TRUE((*title).*waiting);
            EXPECT_FALSE(((*title).*waiting)->activeSelf()) << ostrac::Utf8(((*title).*waiting)->name());
        }
        for (const Step& step : steps)
        {
            TapAndSettle(step.button);
            for (const PanelSight& sight : step.panels)
            {
                const Ref<GameObject>& panel = (*title).*(sight.panel);
                const std::string name = ostrac::Utf8(panel->name());
                EXPECT_EQ(sight.active, panel->activeSelf()) << step.button << ": " << name;
                if (sight.active)
                {
                    EXPECT_NEAR(sight.localY, panel->transform()->localPosition().y, kScaleTolerance)
                        << step.button << ": " << name;
                }
            }
            EXPECT_EQ(step.dimmed, title->blackTransparent->activeSelf()) << step.button;
        }
    });
}

// The first customer steps on at the start, the next seven seconds later,
// the last after fourteen; the sky turns two degrees a second.
TEST_F(TitleTapOnBuiltData, TheStageBringsACustomerOnEverySevenSecondsAndTurnsTheSky)
{
    WithTitle([] {
        const Ref<TitleManager> title = Named("UI Root (2D)")->GetComponent<TitleManager>();
        ASSERT_TRUE(title);
        ASSERT_TRUE(title->people);
        ASSERT_EQ(3, title->people.Length());
        ASSERT_TRUE(title->sky);
        const auto onStage = [&title] {
            int count = 0;
            for (const Ref<GameObject>& customer : title->people)
                count += customer->activeInHierarchy() ? 1 : 0;
            return count;
        };
        EXPECT_EQ(1, onStage());
        const float skyAtStart = title->sky->eulerAngles().y;
        constexpr int kSecondFrames = 30;
        for (int i = 0; i < kSecondFrames; ++i)
            Frame();
        EXPECT_NEAR(2.0f, title->sky->eulerAngles().y - skyAtStart, 0.1f);
        // Past seven seconds of the title, then past fourteen.
        for (const int expected : {2, 3})
        {
            for (int i = 0; i < 7 * kSecondFrames; ++i)
                Frame();
            EXPECT_EQ(expected, onStage());
        }
        EXPECT_TRUE(title->zidi->GetComponent<MoxelEngine::Animation>()->isPlaying());
    });
}
}  // namespace
