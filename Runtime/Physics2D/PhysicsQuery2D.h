// PhysicsQuery2D: ray, line and point queries against the 2D world, and a
// 3D ray (a camera's pick ray) against colliders taken as lying in the
// planes z = their transforms' z. Every query filters by layer mask and by
// a depth range on the colliders' z (limits infinite or in either order),
// and honours the settings' switches for triggers and for colliders that
// contain the start. Queries with a distance, origin or direction that is
// not a usable number find nothing.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Physics2D/RaycastHit2D.h"

struct Ray;
class Collider2D;

class PhysicsQuery2D
{
public:
    // How far an infinite cast reaches, in units; the fractions of its hits
    // are scaled by it, so they read as distances along the direction.
    static constexpr float kInfiniteDistance = 100000.0f;
    // Segments no longer than this (squared) are not cast.
    static constexpr float kShortestCastSqr = 1.4210855e-14f;
    // A camera ray whose direction is shorter, or which covers less depth,
    // finds nothing.
    static constexpr float kShortestRayDirection = 1e-5f;
    static constexpr float kLeastRayDepth = 1e-6f;

    // At most bufferSize hits, nearest first; the number written.
    static int Raycast(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask, RaycastHit2D* hits,
                       int bufferSize, float distance, float minDepth, float maxDepth);
    static int RaycastAll(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask,
                          DynamicArray<RaycastHit2D>& hits, float distance, float minDepth, float maxDepth);
    // Every collider the segment crosses, once with its nearest hit, sorted
    // by fraction; those containing the start come first at fraction 0 when
    // the settings ask for it.
    static int LinecastAll(const Vector2f& start, const Vector2f& end, uint32_t layerMask,
                           DynamicArray<RaycastHit2D>& hits, float minDepth, float maxDepth);
    // The colliders whose shapes contain the point, by ascending z.
    static int OverlapPointAll(const Vector2f& point, uint32_t layerMask, DynamicArray<Collider2D*>& colliders,
                               float minDepth, float maxDepth);
    // The colliders the 3D ray meets in their own planes, in the order the
    // ray reaches those planes.
    static int GetRayIntersectionAll(const Ray& ray, uint32_t layerMask, DynamicArray<RaycastHit2D>& hits,
                                     float distance);
    static int GetRayIntersection(const Ray& ray, uint32_t layerMask, RaycastHit2D* hits, int bufferSize,
                                  float distance);
};
