// The mouse the touches simulate: buttons for the first live touches, the
// average position and its delta, and the mouse events queued for the
// immediate-mode GUI, with the release at the far position.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchMouseSimulation.h"
#include "Tests/Runtime/Input/TouchTestSupport.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// Drives touches through the buffer and TouchMouseSimulation and checks both results: the button
// keys and mouse position in an InputManager, and the events in the GUI queue. Frame runs one
// complete input update and returns the events it queued. The queue is global, unlike the buffer,
// simulation and input manager, so it is cleared before and after each test. A test sends its
// touches first, calls Frame, and then reads the input state.
class TouchMouseSimulationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Buffer.Start();
        GetGUIEventManager().Clear();
    }
    void TearDown() override { GetGUIEventManager().Clear(); }

    // Closes the frame and runs the simulation, as the shell's input update does.
    std::vector<GUIEventData> Frame()
    {
        // The order matters. The input manager's old frame has to end before Update writes the new
        // mouse state, and the buffer has to close before Update reads its touches.
        m_Input->EndFrame();
        m_Buffer.CloseFrame();
        m_Simulation.Update(m_Buffer, *m_Input, kScreenHeight);
        std::vector<GUIEventData> events;
        GUIEventData event;
        // Draining the queue completely keeps events of this frame out of the next call's result.
        while (GetGUIEventManager().PopEvent(event))
            events.push_back(event);
        return events;
    }
    bool Button(int32_t index) const { return m_Input.manager.GetKey(kMouseButtonKeyBase + index); }

    TouchBuffer m_Buffer;
    TouchMouseSimulation m_Simulation;
    LocalManager<InputManager> m_Input;
};

TEST_F(TouchMouseSimulationTest, NoTouchesQueueNothingAndLeaveTheButtonsUp)
{
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(Button(0));
}

TEST_F(TouchMouseSimulationTest, AFingerPressesButtonZeroAtItsPositionWithTheLargestTapCount)
{
    HostTouch touch = MakeTouch(1, kTouchBegan, 40, 40, 40, 40);
    // The platform's tap count comes out as the click count of the mouse-down event below.
    touch.tapCount = 2;
    Send(m_Buffer, {touch});
    const std::vector<GUIEventData> events = Frame();
    EXPECT_TRUE(Button(0));
    EXPECT_FALSE(Button(1));
    const Vector2f position = m_Input->GetMousePosition();
    EXPECT_FLOAT_EQ(80.0f, position.x);
    EXPECT_FLOAT_EQ(kScreenHeight - 80.0f, position.y);
    ASSERT_EQ(2u, events.size());
    // The move comes before the press, so the GUI has the pointer in place when the button goes
    // down.
    EXPECT_EQ(kGUIEventMouseMove, events[0].type);
    EXPECT_EQ(kGUIEventMouseDown, events[1].type);
    EXPECT_EQ(0, events[1].button);
    // GUI positions have y down.
    EXPECT_FLOAT_EQ(80.0f, events[1].mousePosition.y);
    EXPECT_EQ(2, events[1].clickCount);
    EXPECT_EQ(1.0f, events[1].pressure);
}

TEST_F(TouchMouseSimulationTest, TwoFingersAverageAndMovingBothDragsWithButtonOne)
{
    Send(m_Buffer, {MakeTouch(1, kTouchBegan, 0, 0, 0, 0), MakeTouch(2, kTouchBegan, 20, 0, 20, 0)});
    // The result is not needed, but the call is: it takes the two presses through, so that the
    // next frame holds nothing but the drag.
    Frame();
    EXPECT_TRUE(Button(0));
    EXPECT_TRUE(Button(1));
    // The average of 0 and 20 points is 10 points, or 20 pixels.
    EXPECT_FLOAT_EQ(20.0f, m_Input->GetMousePosition().x);

    Send(m_Buffer, {MakeTouch(1, kTouchMoved, 5, 0, 0, 0), MakeTouch(2, kTouchMoved, 25, 0, 20, 0)});
    const std::vector<GUIEventData> events = Frame();
    // The average goes from 10 to 15 points, which is 20 to 30 pixels.
    EXPECT_FLOAT_EQ(10.0f, m_Input->GetMouseDelta(InputManager::kMouseDeltaX));
    // Two moving fingers give one drag, carrying the higher of the two held buttons.
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kGUIEventMouseDrag, events[0].type);
    EXPECT_EQ(1, events[0].button);
    EXPECT_FLOAT_EQ(10.0f, events[0].delta.x);
}

TEST_F(TouchMouseSimulationTest, LiftingTheLastFingerReleasesButtonZeroThenAtTheFarPosition)
{
    Send(m_Buffer, {MakeTouch(1, kTouchBegan, 10, 10, 10, 10)});
    Frame();
    Send(m_Buffer, {MakeTouch(1, kTouchEnded, 10, 10, 10, 10)}, {});
    const std::vector<GUIEventData> events = Frame();
    EXPECT_FALSE(Button(0));
    ASSERT_EQ(2u, events.size());
    // The first release happens where the finger was, 10 points or 20 pixels, so whatever was
    // pressed there receives it. The second then takes the pointer away from that place.
    EXPECT_EQ(kGUIEventMouseUp, events[0].type);
    EXPECT_EQ(0, events[0].button);
    EXPECT_FLOAT_EQ(20.0f, events[0].mousePosition.x);
    EXPECT_EQ(kGUIEventMouseUp, events[1].type);
    EXPECT_EQ(0, events[1].button);
    // Compared exactly, because the constant reaches the event without any conversion from points.
    EXPECT_EQ(TouchMouseSimulation::kReleasedPosition, events[1].mousePosition.x);
    EXPECT_EQ(TouchMouseSimulation::kReleasedPosition, events[1].mousePosition.y);
    EXPECT_EQ(0.0f, events[1].pressure);
    EXPECT_EQ(0, events[1].clickCount);
}

TEST_F(TouchMouseSimulationTest, WithoutSimulationTheButtonKeysAreLeftAlone)
{
    // The switch affects the button keys alone; the GUI still gets its press, as the last check
    // shows.
    m_Input->SetSimulateMouseWithTouches(false);
    Send(m_Buffer, {MakeTouch(1, kTouchBegan, 10, 10, 10, 10)});
    const std::vector<GUIEventData> events = Frame();
    EXPECT_FALSE(Button(0));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(kGUIEventMouseDown, events.back().type);
}
}  // namespace
