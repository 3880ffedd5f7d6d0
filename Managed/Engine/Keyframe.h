// MoxelEngine.Keyframe: one key of an animation curve, laid out as the
// engine's key (time, value, incoming and outgoing tangent).
#pragma once

#include <type_traits>

namespace MoxelEngine
{
struct Keyframe
{
    float m_Time;
    float m_Value;
    float m_InTangent;
    float m_OutTangent;
};

static_assert(sizeof(Keyframe) == 16 && std::is_trivially_copyable_v<Keyframe> && std::is_standard_layout_v<Keyframe>);
}  // namespace MoxelEngine
