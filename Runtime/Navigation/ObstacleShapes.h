// The footprints of box and capsule obstacles in the horizontal plane, as
// the crowd avoids them and carving cuts them. Points in the plane are
// Vector2f holding (x, z). Outlines turn so that (b.z - a.z)(c.x - a.x) -
// (b.x - a.x)(c.z - a.z) > 0 at every corner a -> b -> c.
#pragma once

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"

// World axis-aligned half extents of a box with half extents e on the axes.
Vector3f BoxWorldHalfExtents(const Vector3f& extents, const Vector3f& axisX, const Vector3f& axisY,
                             const Vector3f& axisZ);
// Only the capsule's Y axis matters: x and z of the extents give the radius.
Vector3f CapsuleWorldHalfExtents(const Vector3f& extents, const Vector3f& axisX, const Vector3f& axisY,
                                 const Vector3f& axisZ);
// The half length is that of the capsule's inner segment.
void CapsuleRadiusAndHalfLength(const Vector3f& extents, float& radius, float& halfLength);

// Squared distance from p to the segment a-b (to a when a = b).
float SegmentDistanceSq(const Vector2f& p, const Vector2f& a, const Vector2f& b);
// Monotone chain; fewer than two points give an empty hull.
void ConvexHull2D(const DynamicArray<Vector2f>& points, DynamicArray<Vector2f>& hull);
// The slice of a box between heights low and high; empty unless exactly 8
// corners (numbered as BoxCorners numbers them) are given.
void BoxSlicePoints(const Vector3f* corners, int cornerCount, float low, float high, DynamicArray<Vector2f>& points);

struct ObstacleEdge
{
    Vector2f start;
    Vector2f end;
};
// Edge i runs from outline point i to the next one, pushed outward by
// offset. The vertex count, 0 when the slice holds no area.
int BoxObstacleOutline(DynamicArray<ObstacleEdge>& edges, DynamicArray<Vector2f>& outline, const Vector3f* corners,
                       float low, float high, float offset);
// How deep a circle of the radius at position overlaps the box's slice.
bool BoxObstacleDepth(float& depth, const Vector3f* corners, const Vector3f& position, float radius, float low,
                      float high);
// 0: the capsule misses the band; 1: one circle at points[0]; 2: a thick
// segment between the two points. radius is the circle's or segment's.
int CapsuleSlice(Vector2f points[2], float& radius, const Vector3f& center, const Vector3f& extents,
                 const Vector3f& axisY, float low, float high);
bool CapsuleObstacleDepth(float& depth, const Vector3f& center, const Vector3f& extents, const Vector3f& axisY,
                          const Vector3f& position, float radius, float low, float high);
