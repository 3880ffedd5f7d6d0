// MoxelEngine.Touch: one finger on the screen as the touch buffer
// published it for this frame. The engine copies it as its own 40-byte
// record, field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Managed/Engine/TouchPhase.h"
#include "Managed/Engine/Vector2.h"

namespace MoxelEngine
{
struct Touch
{
    int32_t m_FingerId;
    Vector2 m_Position;
    Vector2 m_RawPosition;
    Vector2 m_PositionDelta;
    float m_TimeDelta;
    int32_t m_TapCount;
    TouchPhase m_Phase;

    // Stable while the finger stays down.
    int32_t fingerId() const { return m_FingerId; }
    // Screen pixels.
    Vector2 position() const { return m_Position; }
    // Movement since the last frame.
    Vector2 deltaPosition() const { return m_PositionDelta; }
    TouchPhase phase() const { return m_Phase; }
};

static_assert(sizeof(Touch) == 40 && std::is_trivially_copyable_v<Touch> && std::is_standard_layout_v<Touch>);
static_assert(offsetof(Touch, m_Position) == 4 && offsetof(Touch, m_RawPosition) == 12 &&
              offsetof(Touch, m_PositionDelta) == 20 && offsetof(Touch, m_TimeDelta) == 28 &&
              offsetof(Touch, m_TapCount) == 32 && offsetof(Touch, m_Phase) == 36);
}  // namespace MoxelEngine
