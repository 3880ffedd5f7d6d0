// MoxelEngine.WrapMode: what an animation does past its clip's end. Once and
// Clamp are one value.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class WrapMode : int32_t
{
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};
}  // namespace MoxelEngine
