// MoxelEngine.UILineInfo: the first character of a laid-out line and the
// line's height; 8 bytes, as the engine copies it.
#pragma once

#include <cstdint>
#include <type_traits>

namespace MoxelEngine
{
struct UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
};

static_assert(sizeof(UILineInfo) == 8 && std::is_trivially_copyable_v<UILineInfo>);
}  // namespace MoxelEngine
