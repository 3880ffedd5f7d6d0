// Predicates and measures on boxes, spheres, planes, rays, segments and
// triangles, each with one exact rule for touching. They keep no state,
// allocate nothing and may run on any thread (culling jobs included).
#pragma once

#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/AABB.h"

// Tolerances of the determinant and denominator tests.
constexpr float kRayTriangleEpsilon = 1e-6f;
constexpr float kRayPlaneEpsilon = 1e-6f;

// 0.5 |(b - a) x (c - a)|.
float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// Both faces count; a distance of exactly 0 (the origin on the triangle) is
// a hit. The distance is written only on a hit. A NaN ray or triangle meets
// nothing.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* outDistance);

// The slab test, axes x, y, z; on success the entry distance (negative when
// the origin is inside) and the exit distance are written. On a zero
// direction component the ray misses when |centre - origin| > extent on that
// axis, and the axis adds no limit otherwise. A NaN ray or box meets nothing.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEntry = nullptr);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEntry, float* outExit);

// Strict: boxes that only touch do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Touching counts.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// Touching counts.
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);
// The overlap, written only when the boxes intersect.
bool IntersectionOfMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& outBox);

// The squared distance from the centre to the box below the squared radius (strict).
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
// A box in local space, its local-to-world matrix and transform type code
// (bit 2: non-uniform or negative scale), against a sphere in world space.
bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& localToWorld, int transformType,
                                    const Sphere& sphere);

// Misses (false, output untouched) when |dot(direction, normal)| <= 1e-6;
// otherwise writes the distance, and hits when it is above 0.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* outDistance);
// The point where the segment a-b crosses the plane, t in [0, 1].
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint);

// The barycentric coordinates (u, v, w) of p in the triangle a, b, c, from
// the signed areas in the plane that drops the normal's largest axis (x on
// a tie, then y); a degenerate triangle gives (1, 0, 0).
Vector3f TriangleBarycentric(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p);
// The point of the segment a-b closest to p; a segment shorter than 1e-5
// is measured along its unnormalised direction.
Vector2f ClosestPointOnSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b);
