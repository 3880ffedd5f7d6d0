// MoxelEngine.TextAnchor: where text sits inside its rectangle, row by row from the upper left.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class TextAnchor : int32_t
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
}  // namespace MoxelEngine
