// Ray: an origin and a direction (unit length where the maker normalised
// it), as scripts and the physics and camera queries pass it.
#pragma once

#include <type_traits>

#include "Runtime/Numerics/Vector3.h"

struct Ray
{
    Vector3f origin;
    Vector3f direction;

    Vector3f GetPoint(float distance) const { return origin + direction * distance; }
};

static_assert(sizeof(Ray) == 24 && std::is_trivially_copyable_v<Ray> && std::is_standard_layout_v<Ray>,
              "a Ray is six floats: origin, then direction");
