// The convex prism an obstacle cuts out of a tile: the shape's points, its
// footprint grown by the agent radius, and the slab between its lowest point
// lowered by the agent height and its highest point. Positions are relative
// to the tile center. Outlines are Vector2f holding (x, z) and turn as
// ConvexHull2D makes them; plane normals point out of the prism.
#pragma once

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"

constexpr int kBoxCarvePointCount = 8;
constexpr int kCapsuleCarvePointCount = 34;
constexpr int kMaxCarvePointCount = kCapsuleCarvePointCount;

// The shape's points relative to tileCenter: 8 box corners or 34 points
// around a capsule (rings enclosing its round ends). 0 for an unknown shape.
int CarveShapePoints(const CarveShape& shape, const Vector3f& tileCenter, Vector3f points[kMaxCarvePointCount]);

// Drops, in one pass, every point closer than tolerance to the segment
// between its neighbours; at least two points stay.
void SimplifyOutline(DynamicArray<Vector2f>& outline, float tolerance);
// Pushes every edge out by distance: right-angle and wider corners are
// mitred, sharper corners are beveled into two points.
void OffsetOutline(DynamicArray<Vector2f>& outline, float distance);
// Appends one vertical plane per outline edge, facing outward.
void AppendOutlinePlanes(const DynamicArray<Vector2f>& outline, DynamicArray<Plane>& planes);

// False (and no planes) when the grown footprint has fewer than 3 points.
bool BuildCarveHull(DynamicArray<Plane>& planes, const CarveShape& shape, const Vector3f& tileCenter,
                    const Vector3f* points, int pointCount, float walkableHeight, float walkableRadius);

// Keeps the part of the polygon where GetDistanceToPoint <= 0. Returns -1
// when all of it is kept (out untouched), 1 when nothing is, else 0 with
// the kept part in out.
int ClipPolygonToPlane(DynamicArray<Vector3f>& out, const DynamicArray<Vector3f>& polygon, const Plane& plane);
// Clips by every plane in order; the polygon is emptied when nothing stays.
void ClipPolygonToPlanes(DynamicArray<Vector3f>& polygon, const Plane* planes, int planeCount,
                         DynamicArray<Vector3f>& scratch);
