// MoxelEngine.HorizontalWrapMode: whether text breaks into lines at its rectangle's width.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class HorizontalWrapMode : int32_t
{
    Wrap = 0,
    Overflow = 1,
};
}  // namespace MoxelEngine
