// Touch: one finger as scripts receive it, laid out as the scripting API
// reads it, and the phases a touch goes through.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/Vector2.h"

enum TouchPhase : int32_t
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

inline bool IsTouchFinished(int32_t phase) { return phase == kTouchEnded || phase == kTouchCanceled; }

struct Touch
{
    int32_t m_FingerId = 0;
    Vector2f m_Position{0.0f, 0.0f};       // engine screen pixels, origin bottom-left
    Vector2f m_RawPosition{0.0f, 0.0f};    // points of the view it was measured in, origin top-left
    Vector2f m_PositionDelta{0.0f, 0.0f};  // engine pixels
    float m_TimeDelta = 0.0f;              // seconds
    int32_t m_TapCount = 0;
    int32_t m_Phase = kTouchCanceled;
};

static_assert(offsetof(Touch, m_Position) == 4 && offsetof(Touch, m_RawPosition) == 12 &&
                  offsetof(Touch, m_PositionDelta) == 20 && offsetof(Touch, m_TimeDelta) == 28 &&
                  offsetof(Touch, m_TapCount) == 32 && offsetof(Touch, m_Phase) == 36 && sizeof(Touch) == 40,
              "Touch is read field by field by the scripting API");
