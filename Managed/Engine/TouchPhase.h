// MoxelEngine.TouchPhase: where a touch is in its life.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class TouchPhase : int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};
}  // namespace MoxelEngine
