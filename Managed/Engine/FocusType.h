// MoxelEngine.FocusType: how a control takes part in keyboard focus.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class FocusType : int32_t
{
    Native = 0,
    Keyboard = 1,
    Passive = 2,
};
}  // namespace MoxelEngine
