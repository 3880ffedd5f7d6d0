// One finger's event handed to the touch buffer as the shell hands the
// host's touches over: the finger at a screen point in pixels from the
// bottom left, which the host gives in points from the top left of a view
// of the screen's size, with every finger the host reports in that event
// (this one among them, also as it ends). A finger that moved gives the
// point it moved from, which makes the touch's delta.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Host/HostTouch.h"
#include "Runtime/Input/TouchBuffer.h"

inline void HandFingerToTouchBuffer(uint64_t id, int32_t phase, float x, float y, float screenWidth, float screenHeight,
                                    const std::vector<uint64_t>& fingersDown,
                                    std::optional<std::pair<float, float>> from = std::nullopt)
{
    const auto [fromX, fromY] = from.value_or(std::pair{x, y});
    HostTouch touch;
    touch.identity = id;
    touch.phase = phase;
    touch.tapCount = 1;
    touch.inView = HostTouchLocation{x, screenHeight - y, fromX, screenHeight - fromY, screenWidth, screenHeight};
    touch.inGameView = touch.inView;
    HostTouchEvent event;
    event.touches = &touch;
    event.touchCount = 1;
    event.allTouches = fingersDown.data();
    event.allTouchCount = fingersDown.size();
    GetTouchBuffer().HandleTouchEvent(event, screenWidth, screenHeight);
}
