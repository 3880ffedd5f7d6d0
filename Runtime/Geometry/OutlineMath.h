// The small geometry the outline files share: the eight neighbour
// directions of tracing, numbered from (-1, 0) as the contour step and the
// corner reduction both number their steps, and 2D dot and cross products.
#pragma once

#include <array>
#include <cmath>

#include "Runtime/Numerics/Vector2.h"

inline float OutlineDot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
inline float OutlineCross(const Vector2f& a, const Vector2f& b) { return a.x * b.y - a.y * b.x; }
inline float OutlineLength(const Vector2f& v) { return std::sqrt(OutlineDot(v, v)); }

struct OutlineDirection
{
    int dx;
    int dy;
};

inline constexpr int kOutlineDirectionCount = 8;
inline constexpr std::array<OutlineDirection, kOutlineDirectionCount> kOutlineDirections = {
    {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};

template <class T> constexpr int OutlineSignOf(T value) { return (value > T(0)) - (value < T(0)); }

// The number of the direction with the signs of (dx, dy); -1 for (0, 0).
template <class T> constexpr int OutlineDirectionOf(T dx, T dy)
{
    const int sx = OutlineSignOf(dx);
    const int sy = OutlineSignOf(dy);
    for (int i = 0; i < kOutlineDirectionCount; ++i)
    {
        if (kOutlineDirections[i].dx == sx && kOutlineDirections[i].dy == sy)
            return i;
    }
    return -1;
}
