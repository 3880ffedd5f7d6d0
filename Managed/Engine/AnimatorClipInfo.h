// MoxelEngine.AnimatorClipInfo: a clip an animator state plays, by instance
// ID, and its blend weight.
#pragma once

#include <cstdint>
#include <type_traits>

namespace MoxelEngine
{
struct AnimatorClipInfo
{
    int32_t m_ClipInstanceID;
    float m_Weight;
};

static_assert(sizeof(AnimatorClipInfo) == 8 && std::is_trivially_copyable_v<AnimatorClipInfo>);
}  // namespace MoxelEngine
