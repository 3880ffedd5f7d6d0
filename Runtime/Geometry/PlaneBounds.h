// Boxes against lists of planes, as frustum, light and shadow culling test
// them: a box is outside when it lies wholly on the outer side of one plane;
// a box whose nearest corner lies exactly on a plane is not outside. The
// prepared form transposes planes in groups of four (x of four normals, then
// y, z and the distances; a last short group repeats the last plane), so a
// culling loop tests four planes per step.
#pragma once

#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Objects/AABB.h"

constexpr int kFrustumPlaneCount = 6;

// True for count <= 0.
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustum(const AABB& box, const Plane* frustum);
// Plane k is tested only when bit k of the mask is set.
bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t mask);

// Writes the groups (16 floats each) and returns count rounded up to a
// multiple of four; nothing and 0 for count < 1.
int PrepareOptimizedPlanes(const Plane* planes, int count, float* outGroups);
// count as PrepareOptimizedPlanes returned it; true for count <= 0.
bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const float* groups, int count);

// Among the planes the point is outside of, the smallest distance outside
// (the conservative figure light culling compares with a range); 0 when the
// point is inside every plane or count < 1.
float DistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int count);
