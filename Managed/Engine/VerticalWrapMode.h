// MoxelEngine.VerticalWrapMode: whether lines below the rectangle's height are cut off.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class VerticalWrapMode : int32_t
{
    Truncate = 0,
    Overflow = 1,
};
}  // namespace MoxelEngine
