// Touch events as a test writes them: a finger at a point of the game view,
// one event at a time, each listing the fingers still down.
#pragma once

#include <vector>

#include "Platform/Host/HostTouch.h"
#include "Runtime/Input/TouchBuffer.h"

// The game view of the tests measures 320 x 160 points on a 640 x 320 screen.
constexpr float kViewWidth = 320.0f;
constexpr float kViewHeight = 160.0f;
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 320.0f;

inline HostTouch MakeTouch(uint64_t identity, int32_t phase, float x, float y, float previousX, float previousY,
                           double timestamp = 0.0, const void* view = nullptr)
{
    HostTouch touch;
    touch.identity = identity;
    touch.view = view;
    touch.phase = phase;
    touch.timestamp = timestamp;
    touch.tapCount = 1;
    touch.inView = HostTouchLocation{x, y, previousX, previousY, kViewWidth, kViewHeight};
    touch.inGameView = touch.inView;
    return touch;
}

// Hands the touches to the buffer as one event; `down` lists every touch the
// platform still knows (the reported ones are added).
inline void Send(TouchBuffer& buffer, std::vector<HostTouch> touches, std::vector<uint64_t> down = {})
{
    for (const HostTouch& touch : touches)
        down.push_back(touch.identity);
    HostTouchEvent event;
    event.touches = touches.data();
    event.touchCount = touches.size();
    event.allTouches = down.data();
    event.allTouchCount = down.size();
    buffer.HandleTouchEvent(event, kScreenWidth, kScreenHeight);
}

inline Touch TouchAt(const TouchBuffer& buffer, int32_t index)
{
    Touch touch;
    touch.m_Phase = -1;
    buffer.GetTouch(index, touch);
    return touch;
}
