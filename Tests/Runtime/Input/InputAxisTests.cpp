// One frame of a virtual axis: key axes (sensitivity, gravity, snap, both
// directions), the joystick dead zone and inversion, and mouse axes.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Tests/Runtime/Input/InputFrameStep.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
constexpr int32_t kRight = 275;
constexpr int32_t kLeft = 276;
constexpr int32_t kKeyD = 100;

enum Held
{
    kNeither,
    kPositive,
    kNegative,
    kBoth,
};

struct KeyAxisCase
{
    const char* what;
    float start;
    bool snap;
    float sensitivity;
    float gravity;
    Held held;
    std::vector<float> values;  // after each update
    float rawValue;
};

class KeyAxisTest : public testing::TestWithParam<KeyAxisCase>
{
protected:
    LocalManager<InputManager> m_Input;
};

TEST_P(KeyAxisTest, ValuesFrameByFrame)
{
    const KeyAxisCase& c = GetParam();
    InputAxis axis("Test");
    axis.MakeKeyAxis(kRight, kLeft, 0, 0);
    axis.snap = c.snap;
    axis.sensitivity = c.sensitivity;
    axis.gravity = c.gravity;
    axis.value = c.start;
    if (c.held == kPositive || c.held == kBoth)
        m_Input->SetKeyState(kRight, true);
    if (c.held == kNegative || c.held == kBoth)
        m_Input->SetKeyState(kLeft, true);
    for (size_t frame = 0; frame < c.values.size(); ++frame)
    {
        axis.Update(*m_Input, kFrame);
        EXPECT_NEAR(c.values[frame], axis.value, 1e-5f) << c.what << ", frame " << frame;
        EXPECT_EQ(c.rawValue, axis.rawValue) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    InputAxis, KeyAxisTest,
    testing::Values(KeyAxisCase{"positive ramps by sensitivity and stops at 1", 0, false, 3, 0, kPositive,
                                {0.3f, 0.6f, 0.9f, 1.0f, 1.0f}, 1},
                    KeyAxisCase{"negative ramps down and stops at -1", 0, false, 3, 0, kNegative,
                                {-0.3f, -0.6f, -0.9f, -1.0f, -1.0f}, -1},
                    KeyAxisCase{"snap jumps to 0 first, then moves on", 0.9f, true, 3, 3, kNegative,
                                {0.0f, -0.3f, -0.6f}, -1},
                    KeyAxisCase{"snap from below on the positive key", -0.9f, true, 3, 3, kPositive,
                                {0.0f, 0.3f}, 1},
                    KeyAxisCase{"without snap gravity helps back through 0", -0.5f, false, 3, 3, kPositive,
                                {0.1f, 0.4f}, 1},
                    KeyAxisCase{"without snap gravity helps down through 0", 0.5f, false, 3, 3, kNegative,
                                {-0.1f, -0.4f}, -1},
                    KeyAxisCase{"both directions freeze the value", 0.4f, false, 3, 3, kBoth, {0.4f, 0.4f}, 0},
                    KeyAxisCase{"released axis falls to 0, not past it", 0.2f, false, 3, 3, kNeither,
                                {0.0f, 0.0f}, 0},
                    KeyAxisCase{"released negative axis rises to 0", -0.5f, false, 3, 3, kNeither,
                                {-0.2f, 0.0f}, 0},
                    KeyAxisCase{"no gravity keeps a released value", 0.5f, false, 3, 0, kNeither, {0.5f, 0.5f}, 0}));

TEST(InputAxis, AlternativeKeyAndAKeyPressedThisFrameCount)
{
    LocalManager<InputManager> input;
    InputAxis axis("Test");
    axis.MakeKeyAxis(kRight, kLeft, kKeyD, 0);
    // Pressed and released before the update: the down event still counts.
    input->SetKeyState(kKeyD, true);
    input->SetKeyState(kKeyD, false);
    axis.Update(*input, kFrame);
    EXPECT_EQ(1.0f, axis.rawValue);
    EXPECT_NEAR(0.3f, axis.value, 1e-6f);
}

struct DeadZoneCase
{
    float reading;
    float expected;
};

class JoystickDeadZoneTest : public testing::TestWithParam<DeadZoneCase>
{
};

TEST_P(JoystickDeadZoneTest, ReadingGivesValue)
{
    LocalManager<InputManager> input;
    InputAxis axis("Stick");
    axis.MakeJoystickAxis(0);
    axis.joyNum = 1;
    input->SetJoystickPosition(1, 0, GetParam().reading);
    axis.Update(*input, kFrame);
    EXPECT_NEAR(GetParam().expected, axis.value, 1e-6f) << GetParam().reading;
    EXPECT_EQ(GetParam().reading, axis.rawValue);
}

INSTANTIATE_TEST_SUITE_P(InputAxis, JoystickDeadZoneTest,
                         testing::Values(DeadZoneCase{0.19f, 0.0f}, DeadZoneCase{-0.19f, 0.0f},
                                         DeadZoneCase{0.1f, 0.0f}, DeadZoneCase{0.595f, 0.5f},
                                         DeadZoneCase{-0.595f, -0.5f}, DeadZoneCase{1.0f, 1.0f},
                                         DeadZoneCase{1.5f, 1.0f}, DeadZoneCase{-1.5f, -1.0f}));

// A dead zone that covers the whole range would divide by zero or by a
// negative number; it gives 0 instead.
TEST(InputAxis, DeadZoneOfTheWholeRangeGivesZero)
{
    LocalManager<InputManager> input;
    for (float dead : {1.0f, 1.5f})
    {
        for (float reading : {1.0f, -1.0f, 0.99f})
        {
            InputAxis axis("Stick");
            axis.MakeJoystickAxis(0);
            axis.joyNum = 1;
            axis.dead = dead;
            input->SetJoystickPosition(1, 0, reading);
            axis.Update(*input, kFrame);
            EXPECT_EQ(0.0f, axis.value) << dead << " " << reading;
        }
    }
}

TEST(InputAxis, InvertedJoystickAxisDoesNotAccumulate)
{
    LocalManager<InputManager> input;
    InputAxis axis("Vertical");
    axis.MakeJoystickAxis(1);
    axis.invert = true;
    axis.joyNum = 2;
    input->SetJoystickPosition(2, 1, 0.595f);
    for (int frame = 0; frame < 3; ++frame)
    {
        axis.Update(*input, kFrame);
        EXPECT_NEAR(-0.5f, axis.value, 1e-6f) << frame;
        EXPECT_EQ(-0.595f, axis.rawValue);
    }
}

TEST(InputAxis, MouseAxesReadTheirDeltaComponentScaled)
{
    struct MouseCase
    {
        int32_t axisNumber;
        InputManager::MouseDeltaComponent component;
    };
    const MouseCase cases[] = {{0, InputManager::kMouseDeltaX},
                               {1, InputManager::kMouseDeltaY},
                               {2, InputManager::kWheelDeltaY},
                               {3, InputManager::kWheelDeltaX},
                               {7, InputManager::kWheelDeltaY}};
    for (const MouseCase& c : cases)
    {
        LocalManager<InputManager> input;
        input->SetMouseDelta(c.component, 20.0f);
        InputAxis axis("Mouse");
        axis.MakeMouseAxis(c.axisNumber);
        axis.Update(*input, kFrame);
        EXPECT_FLOAT_EQ(2.0f, axis.value) << c.axisNumber;
        EXPECT_FLOAT_EQ(2.0f, axis.GetValueRaw()) << c.axisNumber;
        EXPECT_EQ(20.0f, axis.rawValue) << c.axisNumber;
    }
}
}  // namespace
