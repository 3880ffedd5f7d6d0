// A colour key of a Gradient: the colour and the time (0..1) it applies at.
#pragma once

#include <type_traits>

#include "Managed/Engine/Color.h"

namespace MoxelEngine
{
struct GradientColorKey
{
    Color color;
    float time;

    GradientColorKey() = default;
    constexpr GradientColorKey(const Color& inColor, float inTime) : color(inColor), time(inTime) {}
};

// The engine reads and writes it in place: 20 bytes, fields in declared order.
static_assert(sizeof(GradientColorKey) == 20 && std::is_trivially_copyable_v<GradientColorKey> && std::is_standard_layout_v<GradientColorKey>);
}  // namespace MoxelEngine
