// Plane: a unit normal and a distance; a point p lies on the plane when
// Dot(normal, p) + distance = 0.
#pragma once

#include <type_traits>

#include "Managed/Engine/Ray.h"

namespace MoxelEngine
{
struct Plane
{
    Vector3 m_Normal;
    float m_Distance;

    Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint);

    Vector3 normal() const { return m_Normal; }
    float distance() const { return m_Distance; }

    // Whether the ray meets the plane in front of its origin; enter is the
    // distance along the ray (negative behind the origin, 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const;
};

// The engine reads and writes it in place: 16 bytes, fields in declared order.
static_assert(sizeof(Plane) == 16 && std::is_trivially_copyable_v<Plane> && std::is_standard_layout_v<Plane>);
}  // namespace MoxelEngine
