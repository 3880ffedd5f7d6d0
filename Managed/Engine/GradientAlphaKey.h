// An alpha key of a Gradient: the alpha and the time (0..1) it applies at.
#pragma once

#include <type_traits>

namespace MoxelEngine
{
struct GradientAlphaKey
{
    float alpha;
    float time;

    GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float inAlpha, float inTime) : alpha(inAlpha), time(inTime) {}
};

// The engine reads and writes it in place: 8 bytes, fields in declared order.
static_assert(sizeof(GradientAlphaKey) == 8 && std::is_trivially_copyable_v<GradientAlphaKey> && std::is_standard_layout_v<GradientAlphaKey>);
}  // namespace MoxelEngine
