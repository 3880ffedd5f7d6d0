// The small geometry the outline files share: the eight neighbour
// directions of tracing, numbered from (-1, 0) as the contour step and the
// corner reduction both number their steps, 2D dot and cross products and
// the normals of edges and vertices.
#pragma once

#include <array>
#include <cmath>

#include "Runtime/Numerics/Vector2.h"

inline float OutlineDot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
inline float OutlineCross(const Vector2f& a, const Vector2f& b) { return a.x * b.y - a.y * b.x; }
inline float OutlineLength(const Vector2f& v) { return std::sqrt(OutlineDot(v, v)); }

inline constexpr float kOutlineNormalEpsilon = 1e-5f;

// The unit normal of an edge, to its right; zero for an edge of no length.
inline Vector2f OutlineEdgeNormal(const Vector2f& edge)
{
    const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
    return length > kOutlineNormalEpsilon ? Vector2f(edge.y / length, -edge.x / length) : Vector2f(0.0f, 0.0f);
}

// The unit bisector of the normals of the edges into and out of a vertex.
inline Vector2f OutlineVertexNormal(const Vector2f& incoming, const Vector2f& outgoing)
{
    const Vector2f sum = incoming + outgoing;
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    return length > kOutlineNormalEpsilon ? sum / length : Vector2f(0.0f, 0.0f);
}

struct OutlineDirection
{
    int dx;
    int dy;
};

inline constexpr int kOutlineDirectionCount = 8;
inline constexpr std::array<OutlineDirection, kOutlineDirectionCount> kOutlineDirections = {
    {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};

template <class T> constexpr int OutlineSignOf(T value) { return (value > T(0)) - (value < T(0)); }

// The direction numbers of the sign pairs, by (sy + 1) * 3 + (sx + 1), -1
// for (0, 0).
inline constexpr std::array<int, 9> kOutlineDirectionsBySigns = [] {
    std::array<int, 9> numbers{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < kOutlineDirectionCount; ++i)
        numbers[(kOutlineDirections[i].dy + 1) * 3 + kOutlineDirections[i].dx + 1] = i;
    return numbers;
}();

// The number of the direction with the signs of (dx, dy); -1 for (0, 0).
template <class T> constexpr int OutlineDirectionOf(T dx, T dy)
{
    return kOutlineDirectionsBySigns[(OutlineSignOf(dy) + 1) * 3 + OutlineSignOf(dx) + 1];
}
