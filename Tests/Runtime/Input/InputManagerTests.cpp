// The input manager's frame: key events within a frame, end-of-frame
// clearing, joystick combination, named queries over the default axes and
// bound checks on codes and joystick indices from outside.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Tests/Runtime/Input/InputFrameStep.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{

class InputManagerTest : public testing::Test
{
protected:
    int32_t Key(const char* name) const { return StringToKey(name); }

    LocalManager<InputManager> m_Input;
};

TEST_F(InputManagerTest, DefaultAxesInOrder)
{
    const char* const names[] = {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y",
                                 "Mouse ScrollWheel", "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump",
                                 "Submit", "Submit", "Cancel"};
    const InputManager::AxisList& axes = m_Input->GetAxes();
    ASSERT_EQ(std::size(names), axes.size());
    for (size_t i = 0; i < axes.size(); ++i)
        EXPECT_EQ(names[i], std::string(axes[i].GetName().c_str())) << i;

    const InputAxis& horizontal = axes[0];
    EXPECT_EQ(Key("right"), horizontal.positiveButton);
    EXPECT_EQ(Key("left"), horizontal.negativeButton);
    EXPECT_EQ(Key("d"), horizontal.altPositiveButton);
    EXPECT_EQ(Key("a"), horizontal.altNegativeButton);
    EXPECT_TRUE(horizontal.snap);
    EXPECT_EQ(3.0f, horizontal.gravity);
    EXPECT_EQ(InputAxis::kDefaultDeadZone, horizontal.dead);

    const InputAxis& jump = axes[5];
    EXPECT_EQ(Key("space"), jump.positiveButton);
    EXPECT_EQ(0, jump.altPositiveButton);
    EXPECT_EQ(1000.0f, jump.sensitivity);

    const InputAxis& joystickVertical = axes[10];
    EXPECT_EQ(kJoystickAxis, joystickVertical.type);
    EXPECT_TRUE(joystickVertical.invert);
    EXPECT_EQ(0.19f, joystickVertical.dead);

    const InputAxis& submit = axes[16];
    EXPECT_EQ(Key("enter"), submit.positiveButton);
    EXPECT_EQ(Key("space"), submit.altPositiveButton);
    EXPECT_EQ(Key("joystick button 1"), axes[17].altPositiveButton);
}

TEST_F(InputManagerTest, KeyPressedAndReleasedWithinOneFrame)
{
    const int32_t right = Key("right");
    m_Input->SetKeyState(right, true);
    m_Input->SetKeyState(right, false);
    m_Input->ProcessInput(kFrame);
    EXPECT_TRUE(m_Input->GetKeyDown(right));
    EXPECT_TRUE(m_Input->GetKeyUp(right));
    EXPECT_TRUE(m_Input->GetKey(right));
    EXPECT_NEAR(0.3f, m_Input->GetAxis("Horizontal"), 1e-6f);
    EXPECT_EQ(1.0f, m_Input->GetAxisRaw("Horizontal"));

    m_Input->EndFrame();
    EXPECT_FALSE(m_Input->GetKey(right));
    EXPECT_FALSE(m_Input->GetKeyDown(right));
    EXPECT_FALSE(m_Input->GetKeyUp(right));
}

TEST_F(InputManagerTest, RepeatedPressAndStrayReleaseAddNoEvents)
{
    const int32_t space = Key("space");
    m_Input->SetKeyState(space, true);
    m_Input->EndFrame();
    m_Input->SetKeyState(space, true);
    EXPECT_FALSE(m_Input->GetKeyDown(space));
    EXPECT_TRUE(m_Input->GetKey(space));

    const int32_t escape = Key("escape");
    m_Input->SetKeyState(escape, false);
    EXPECT_FALSE(m_Input->GetKeyUp(escape));
}

TEST_F(InputManagerTest, EndFrameClearsEventsAndMovementButKeepsHeldKeysAndPosition)
{
    const int32_t a = Key("a");
    m_Input->SetKeyState(a, true);
    m_Input->SetKeyState(Key("b"), true);
    m_Input->SetKeyState(Key("b"), false);
    for (InputManager::MouseDeltaComponent component :
         {InputManager::kMouseDeltaX, InputManager::kMouseDeltaY, InputManager::kWheelDeltaX,
          InputManager::kWheelDeltaY})
        m_Input->SetMouseDelta(component, 5.0f);
    m_Input->SetMousePosition(Vector2f(10.0f, 20.0f));

    m_Input->EndFrame();

    EXPECT_TRUE(m_Input->GetKey(a));
    EXPECT_FALSE(m_Input->GetKeyDown(a));
    EXPECT_FALSE(m_Input->GetKeyUp(Key("b")));
    for (InputManager::MouseDeltaComponent component :
         {InputManager::kMouseDeltaX, InputManager::kMouseDeltaY, InputManager::kWheelDeltaX,
          InputManager::kWheelDeltaY})
        EXPECT_EQ(0.0f, m_Input->GetMouseDelta(component)) << component;
    EXPECT_EQ(Vector2f(10.0f, 20.0f), m_Input->GetMousePosition());
    EXPECT_TRUE(m_Input->GetInputString().empty());
}

TEST_F(InputManagerTest, OutOfRangeKeyCodesReadFalseAndWriteNothing)
{
    const int32_t codes[] = {-1, -2147483647 - 1, kKeyCodeCount, kKeyCodeCount + 31, 2147483647};
    for (int32_t code : codes)
    {
        m_Input->SetKeyState(code, true);
        EXPECT_FALSE(m_Input->GetKey(code)) << code;
        EXPECT_FALSE(m_Input->GetKeyDown(code)) << code;
        m_Input->SetKeyState(code, false);
        EXPECT_FALSE(m_Input->GetKeyUp(code)) << code;
    }
    // Nothing spilled into the codes that exist.
    for (int32_t code = 0; code < kKeyCodeCount; ++code)
        ASSERT_FALSE(m_Input->GetKey(code) || m_Input->GetKeyUp(code)) << code;

    const int32_t last = kKeyCodeCount - 1;
    m_Input->SetKeyState(last, true);
    EXPECT_TRUE(m_Input->GetKeyDown(last));
}

TEST_F(InputManagerTest, OutOfRangeJoystickIndicesAreIgnoredAndReadZero)
{
    struct Index
    {
        int32_t row;
        int32_t axis;
    };
    const Index indices[] = {{-1, 0}, {InputManager::kJoystickRowCount, 0}, {1, -1},
                             {1, InputManager::kJoystickAxisCount}};
    for (const Index& index : indices)
    {
        m_Input->SetJoystickPosition(index.row, index.axis, 0.8f);
        EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(index.row, index.axis)) << index.row << " " << index.axis;
    }
    InputAxis& stick = m_Input->GetAxes()[9];
    stick.joyNum = InputManager::kJoystickRowCount;
    m_Input->ProcessInput(kFrame);
    EXPECT_EQ(0.0f, stick.value);

    m_Input->SetJoystickPosition(11, 19, 0.8f);
    EXPECT_EQ(0.8f, m_Input->GetJoystickPosition(11, 19));
}

TEST_F(InputManagerTest, RowZeroCombinesTheStrongestReadingPerAxis)
{
    m_Input->SetJoystickPosition(0, 1, 0.9f);  // replaced by the combination
    m_Input->SetJoystickPosition(1, 0, 0.4f);
    m_Input->SetJoystickPosition(2, 0, -0.7f);
    m_Input->SetJoystickPosition(3, 2, 0.5f);
    m_Input->SetJoystickPosition(4, 2, -0.5f);
    m_Input->ProcessInput(kFrame);
    EXPECT_EQ(-0.7f, m_Input->GetJoystickPosition(0, 0));
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(0, 1));
    EXPECT_EQ(0.5f, m_Input->GetJoystickPosition(0, 2));  // the earlier row wins a tie
    // The default joystick axes read row 0: "Vertical" is inverted.
    m_Input->SetJoystickPosition(1, 1, 0.595f);
    m_Input->ProcessInput(kFrame);
    EXPECT_NEAR(-0.5f, m_Input->GetAxis("Vertical"), 1e-6f);
}

TEST_F(InputManagerTest, AxisOfTwoSourcesGivesTheLargerMagnitude)
{
    EXPECT_EQ(0.0f, m_Input->GetAxis("Horizontal"));
    m_Input->SetKeyState(Key("right"), true);
    m_Input->SetJoystickPosition(1, 0, -0.595f);
    m_Input->ProcessInput(kFrame);
    EXPECT_NEAR(-0.5f, m_Input->GetAxis("Horizontal"), 1e-6f);
    m_Input->ProcessInput(kFrame);
    EXPECT_NEAR(0.6f, m_Input->GetAxis("Horizontal"), 1e-6f);
    EXPECT_EQ(0.0f, m_Input->GetAxis("horizontal"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Nothing"));
    EXPECT_EQ(0.0f, m_Input->GetAxis(nullptr));
}

TEST_F(InputManagerTest, RawMouseAxisIsScaledLikeTheAxis)
{
    m_Input->SetMouseDelta(InputManager::kMouseDeltaX, 30.0f);
    m_Input->ProcessInput(kFrame);
    EXPECT_FLOAT_EQ(3.0f, m_Input->GetAxisRaw("Mouse X"));
    EXPECT_FLOAT_EQ(3.0f, m_Input->GetAxis("Mouse X"));
}

TEST_F(InputManagerTest, ButtonDownOnlyForKeyAxesInTheFrameTheKeyGoesDown)
{
    m_Input->SetKeyState(Key("right"), true);
    m_Input->SetKeyState(Key("mouse 0"), true);
    m_Input->SetMouseDelta(InputManager::kMouseDeltaX, 1.0f);
    EXPECT_TRUE(m_Input->GetButtonDown("Horizontal"));
    EXPECT_TRUE(m_Input->GetButtonDown("Fire1"));
    EXPECT_FALSE(m_Input->GetButtonDown("Mouse X"));
    EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
    m_Input->EndFrame();
    EXPECT_FALSE(m_Input->GetButtonDown("Horizontal"));
}

TEST_F(InputManagerTest, ResetInputAxesDropsKeysValuesAndJoysticks)
{
    m_Input->SetKeyState(Key("up"), true);
    m_Input->SetJoystickPosition(1, 0, 1.0f);
    m_Input->SetMouseDelta(InputManager::kWheelDeltaY, 2.0f);
    m_Input->SetMousePosition(Vector2f(3.0f, 4.0f));
    m_Input->ProcessInput(kFrame);
    ASSERT_NE(0.0f, m_Input->GetAxis("Vertical"));

    m_Input->CheckConsistency();

    EXPECT_FALSE(m_Input->GetKey(Key("up")));
    EXPECT_FALSE(m_Input->GetKeyDown(Key("up")));
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(1, 0));
    EXPECT_EQ(0.0f, m_Input->GetMouseDelta(InputManager::kWheelDeltaY));
    EXPECT_EQ(Vector2f(3.0f, 4.0f), m_Input->GetMousePosition());
    for (const InputAxis& axis : m_Input->GetAxes())
    {
        EXPECT_EQ(0.0f, axis.value);
        EXPECT_EQ(0.0f, axis.rawValue);
    }
}

TEST_F(InputManagerTest, ResetRestoresTheDefaultAxes)
{
    m_Input->GetAxes().clear();
    m_Input->GetAxes().emplace_back("Custom");
    m_Input->Reset();
    EXPECT_EQ(18u, m_Input->GetAxes().size());
    EXPECT_EQ(0.0f, m_Input->GetAxis("Custom"));
}

TEST_F(InputManagerTest, StartsWithoutQuitAndWithTouchesAsMouse)
{
    EXPECT_FALSE(m_Input->ShouldQuit());
    EXPECT_TRUE(m_Input->GetSimulateMouseWithTouches());
    EXPECT_EQ(0, m_Input->GetIMECompositionMode());
}
}  // namespace
