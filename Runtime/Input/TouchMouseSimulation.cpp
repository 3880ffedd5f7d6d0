/*
 * Turns the published touches into mouse state and GUI mouse events, keeping the previous call's
 * touch count, average position and button states to detect changes. Update first writes buttons,
 * position and deltas to the input manager, then reads position and deltas back into a common
 * event base, queues a move or drag and finally the button changes. It has to run after the touch
 * buffer closes a frame, since it sees only the published table.
 */
#include "Runtime/Input/TouchMouseSimulation.h"

#include <algorithm>

#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchBuffer.h"

namespace
{
constexpr int32_t kSimulatedButtonCount = 3;
// Below this squared length the mouse has not moved.
constexpr float kMoveThresholdSquared = 1e-6f;

// The largest tap count among the first `count` touches, at least 1.
int32_t ClickCount(const TouchBuffer& touches, int32_t count)
{
    int32_t clicks = 1;
    Touch touch;
    for (int32_t i = 0; i < count && touches.GetTouch(i, touch); ++i)
        clicks = std::max(clicks, touch.m_TapCount);
    return clicks;
}
}  // namespace

void TouchMouseSimulation::Update(const TouchBuffer& touches, InputManager& input, float screenHeight)
{
    const int32_t active = touches.GetActiveTouchCount();
    // Buttons outside both counts are left untouched: going from two touches to one sets button 0
    // down, releases button 1 and skips button 2.
    for (int32_t i = 0; i < kSimulatedButtonCount; ++i)
        if (input.GetSimulateMouseWithTouches() && (i < active || i < m_PreviousActiveCount))
            input.SetKeyState(kMouseButtonKeyBase + i, i < active);
    m_PreviousActiveCount = active;

    // Touches that ended in this frame still count here, so a lifted finger contributes its last
    // position.
    const int32_t seen = touches.GetTouchCount();
    if (seen > 0)
    {
        Vector2f sum(0.0f, 0.0f);
        Touch touch;
        for (int32_t i = 0; i < seen && touches.GetTouch(i, touch); ++i)
            sum += touch.m_Position;
        const Vector2f average = sum / static_cast<float>(seen);
        input.SetMousePosition(average);
        // The delta is the shift of the average: a finger at x 100 joined by one at 300 gives 100.
        input.SetMouseDelta(InputManager::kMouseDeltaX, average.x - m_PreviousAverage.x);
        input.SetMouseDelta(InputManager::kMouseDeltaY, average.y - m_PreviousAverage.y);
        input.SetMouseDelta(InputManager::kWheelDeltaX, 0.0f);
        input.SetMouseDelta(InputManager::kWheelDeltaY, 0.0f);
        m_PreviousAverage = average;
    }

    GUIEventData base;
    // GUI events measure y from the top: 300 on an 800-high screen becomes 500.
    base.mousePosition = Vector2f(input.GetMousePosition().x, screenHeight - input.GetMousePosition().y);
    base.delta = Vector2f(input.GetMouseDelta(InputManager::kMouseDeltaX),
                          input.GetMouseDelta(InputManager::kMouseDeltaY));
    base.pressure = 1.0f;
    // With no live touch left this is 1, whatever the tap count of the finger just lifted.
    base.clickCount = ClickCount(touches, active);

    float moved = 0.0f;
    for (int32_t component = InputManager::kMouseDeltaX; component <= InputManager::kWheelDeltaY; ++component)
    {
        const float delta = input.GetMouseDelta(static_cast<InputManager::MouseDeltaComponent>(component));
        moved += delta * delta;
    }
    const bool down[2] = {active > 0, active > 1};
    if (moved > kMoveThresholdSquared)
    {
        GUIEventData move = base;
        move.type = kGUIEventMouseMove;
        move.button = 0;
        for (int32_t button = 0; button < 2; ++button)
        {
            // The previous button states are still in place here, so only a button held across
            // both frames makes a drag; when both are held, button 1 wins.
            if (m_PreviousDown[button] && down[button])
            {
                move.type = kGUIEventMouseDrag;
                move.button = button;
            }
        }
        GetGUIEventManager().QueueEvent(move);
    }
    for (int32_t button = 0; button < 2; ++button)
        QueueButtonEvents(button, down[button], base);
}

void TouchMouseSimulation::QueueButtonEvents(int32_t button, bool down, const GUIEventData& base)
{
    if (down == m_PreviousDown[button])
        return;
    m_PreviousDown[button] = down;
    GUIEventData event = base;
    event.type = down ? kGUIEventMouseDown : kGUIEventMouseUp;
    event.button = button;
    GetGUIEventManager().QueueEvent(event);
    if (down)
        return;
    // Nothing stays hovered once the finger is gone.
    GUIEventData released;
    // This second mouse-up follows the one at the real position; fields not set here keep their
    // defaults.
    released.type = kGUIEventMouseUp;
    released.button = button;
    released.mousePosition = Vector2f(kReleasedPosition, kReleasedPosition);
    GetGUIEventManager().QueueEvent(released);
}

TouchMouseSimulation& GetTouchMouseSimulation()
{
    static TouchMouseSimulation s_Simulation;
    return s_Simulation;
}
