// Small vector helpers the particle code shares: a component by index, the
// component-wise product, and degrees to radians.
#pragma once

#include "Runtime/Numerics/Vector3.h"

constexpr float kParticleDegreesToRadians = 0.017453292f;

inline float& Axis(Vector3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

inline Vector3f ComponentProduct(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}
