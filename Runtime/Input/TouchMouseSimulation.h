// TouchMouseSimulation: after each frame's touches are published, derives
// the input manager's mouse from them (buttons 0-2 down for the first live
// touches, the position the average touch) and queues the matching mouse
// events for the immediate-mode GUI. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Vector2.h"

struct GUIEventData;
class InputManager;
class TouchBuffer;

class TouchMouseSimulation
{
public:
    // The position every mouse-up is followed by, off any screen.
    static constexpr float kReleasedPosition = 3.4028235e38f;

    void Update(const TouchBuffer& touches, InputManager& input, float screenHeight);

private:
    void QueueButtonEvents(int32_t button, bool down, const GUIEventData& base);

    int32_t m_PreviousActiveCount = 0;
    Vector2f m_PreviousAverage{0.0f, 0.0f};
    bool m_PreviousDown[2] = {false, false};
};

TouchMouseSimulation& GetTouchMouseSimulation();
