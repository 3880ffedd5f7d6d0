// Plane: a normal (not necessarily of unit length) and a distance; the
// signed distance of a point p is dot(normal, p) + distance, and the inner
// side is where it is zero or positive. Sphere: a centre and a radius, four
// consecutive floats as culling passes them.
#pragma once

#include <type_traits>

#include "Runtime/Numerics/Vector3.h"

struct Plane
{
    Vector3f normal;
    float distance;

    float GetDistanceToPoint(const Vector3f& point) const { return Dot(normal, point) + distance; }
};

struct Sphere
{
    Vector3f center;
    float radius;
};

static_assert(sizeof(Plane) == 16 && std::is_trivially_copyable_v<Plane>, "plane lists are arrays of four floats");
static_assert(sizeof(Sphere) == 16 && std::is_trivially_copyable_v<Sphere>, "a sphere is four floats");
