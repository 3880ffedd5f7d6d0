// The shell's touch input: started input takes the host's touch events into
// the buffer at the engine's screen size, registered views follow their
// mode, shutting input down stops taking them, and the per-frame motion
// state is zero rates and the view's turn.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Input/MotionSensors.h"
#include "Classes/Shell/Input/TouchInput.h"
#include "Classes/Shell/Keyboard/KeyboardDelegate.h"
#include "Classes/Shell/Views/MoxelView.h"
#include "Platform/Host/HostTouch.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/Input/TouchMouseSimulation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
class TouchInputTest : public testing::Test
{
protected:
    static constexpr float kScreenWidth = static_cast<float>(ScreenManager::kDefaultWidth);
    static constexpr float kScreenHeight = static_cast<float>(ScreenManager::kDefaultHeight);

    void SetUp() override
    {
        // The mouse follows the touches of earlier tests: each test starts it at rest.
        GetTouchMouseSimulation() = TouchMouseSimulation();
        SetManagerPtrInContext(kInputManagerSlot, &*m_Input);
        CreateScreenManager();
        // The shell's view size, which a new screen manager has not been given yet.
        GetScreenManager().SetScreenSize(kScreenWidth, kScreenHeight);
        StartTouchInput();
    }
    void TearDown() override
    {
        ShutdownInput();
        ReleaseScreenManager();
        SetManagerPtrInContext(kInputManagerSlot, nullptr);
        GetGUIEventManager().Clear();
    }

    // A finger at the centre of a 100 x 50 point view.
    static void Deliver(uint64_t identity, const void* view = nullptr)
    {
        HostTouch touch;
        touch.identity = identity;
        touch.view = view;
        touch.tapCount = 1;
        touch.inView = HostTouchLocation{50, 25, 50, 25, 100, 50};
        touch.inGameView = touch.inView;
        HostTouchEvent event{&touch, 1, &touch.identity, 1};
        DeliverHostTouchEvent(event);
    }

    LocalManager<InputManager> m_Input;
};

TEST_F(TouchInputTest, HostTouchesReachTheBufferAtTheScreensSize)
{
    Deliver(1);
    UpdateTouchesForFrame();
    Touch touch;
    ASSERT_EQ(1, GetTouchCount());
    ASSERT_TRUE(GetTouch(0, touch));
    EXPECT_FLOAT_EQ(kScreenWidth / 2.0f, touch.m_Position.x);
    EXPECT_FLOAT_EQ(kScreenHeight / 2.0f, touch.m_Position.y);
    EXPECT_FLOAT_EQ(kScreenWidth / 2.0f, m_Input->GetMousePosition().x);
    EXPECT_EQ(1u + 1u, GetGUIEventManager().GetQueuedCount());  // the move and the press
}

TEST_F(TouchInputTest, ARegisteredViewIsIgnoredUntilItIsUnregistered)
{
    int keyboardView = 0;
    EngineRegisterTouchView(&keyboardView, 0);
    Deliver(1, &keyboardView);
    UpdateTouchesForFrame();
    EXPECT_EQ(0, GetTouchBuffer().GetTouchCount());
    EngineUnregisterTouchView(&keyboardView);
    Deliver(2, &keyboardView);
    UpdateTouchesForFrame();
    EXPECT_EQ(1, GetTouchBuffer().GetTouchCount());
}

TEST_F(TouchInputTest, AfterShutdownHostTouchesAreNoLongerTaken)
{
    Deliver(1);
    ShutdownInput();
    Deliver(2);
    UpdateTouchesForFrame();
    Touch touch;
    EXPECT_EQ(0, GetTouchCount());
    EXPECT_FALSE(GetTouch(0, touch));
    EXPECT_FALSE(IsMousePresent());
}

TEST_F(TouchInputTest, ATapOnTheKeyboardsDoneFinishesItAndNeverReachesTheGame)
{
    KeyboardParams params;
    params.text = "name";
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    keyboard.setKeyboardParams(params);
    keyboard.show();
    // The system keyboard along the bottom half of the 100 x 50 point view; the bar sits above it.
    const Rectf keyboardFrame{0.0f, 25.0f, 100.0f, 25.0f};
    keyboard.keyboardDidShow(&keyboardFrame);
    HostTouch touch;
    touch.identity = 1;
    touch.tapCount = 1;
    // On a bar 100 points wide, Done and Cancel take a half each.
    touch.inView = HostTouchLocation{30, 1, 30, 1, 100, 50};
    touch.inGameView = touch.inView;
    for (int32_t phase : {kHostTouchBegan, kHostTouchEnded})
    {
        touch.phase = phase;
        DeliverHostTouchEvent(HostTouchEvent{&touch, 1, &touch.identity, 1});
        UpdateTouchesForFrame();
        EXPECT_EQ(0, GetTouchBuffer().GetTouchCount()) << "the keyboard's tap is not the game's";
    }
    EXPECT_TRUE(keyboard.done());
    EXPECT_FALSE(keyboard.canceled());
    EXPECT_EQ("name", keyboard.getText());
    KeyboardDelegate::Destroy();
}

TEST(MotionStateTest, RatesAreZeroAndTheAttitudeIsTheViewsOrientationTurn)
{
    EngineSetRotationRate(1.0f, 2.0f, 3.0f);
    EngineSetGravity(0.0f, -1.0f, 0.0f);
    UpdateMotionState();
    const EngineMotionVectors& motion = EngineGetMotionVectors();
    EXPECT_EQ(0.0f, motion.rotationRate[2]);
    EXPECT_EQ(0.0f, motion.gravity[1]);
    const float half = AttitudeTurnFor(MoxelPublishedContentOrientation()) / 2.0f;
    EXPECT_FLOAT_EQ(std::sin(half), motion.attitude[2]);
    EXPECT_FLOAT_EQ(std::cos(half), motion.attitude[3]);
    EXPECT_EQ(0.0f, motion.attitude[0]);
}
}  // namespace
