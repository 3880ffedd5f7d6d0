// Small vector measures the crowd's passes share.
#pragma once

#include <cmath>

#include "Runtime/Numerics/Vector3.h"

namespace CrowdMath
{
inline float LengthXZ(float x, float z) { return std::sqrt(x * x + z * z); }
inline float DistanceXZ(const Vector3f& a, const Vector3f& b) { return LengthXZ(b.x - a.x, b.z - a.z); }
inline float Length3(const Vector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}  // namespace CrowdMath
