// The 2D (xz) and 3D geometry the navigation runtime shares. Points are
// three floats (x, y, z; y up); polygons are arrays of n such points in the
// mesh's winding, and loops over their edges start with the edge from
// vertex n - 1 to vertex 0. The tolerances decide which edge a query
// touches and when a point counts as inside.
#pragma once

namespace MoxelNav
{
// Squared xz distance from p to segment a->b; t is the parameter of the
// nearest point (0 for a zero-length segment).
float SegmentDistanceSq2D(const float* p, const float* a, const float* b, float& t);
float SegmentDistanceSq3D(const float* p, const float* a, const float* b, float& t);
void ClosestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* closest);
// True when p lies over the triangle (xz, with a 1e-4 barycentric margin);
// height is the triangle's height at p either way.
bool HeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& height);
// Clips segment p0->p1 against a convex polygon in xz. segMin/segMax name
// the entering and leaving edges (-1: none; segMax -1 means p1 is inside).
// The outputs hold the values reached even when it reports no hit.
bool SegmentPolygonClip2D(const float* p0, const float* p1, const float* verts, int count, float& tmin, float& tmax,
                          int& segMin, int& segMax);
// Points on an edge count as inside.
bool PointInPolygon2D(const float* p, const float* verts, int count);
// Inside by the crossing test; distances[j] and t[j] are those of the
// edge from vertex j to vertex j + 1.
bool PolygonEdgeDistances2D(const float* p, const float* verts, int count, float* distances, float* t);
void ProjectPolygonOnAxis(const float* verts, int count, const float* axis, float& min, float& max);
// Separating-axis test with a 1e-4 margin: polygons that only share an
// edge do not overlap.
bool PolygonsOverlap2D(const float* a, int countA, const float* b, int countB);
// Corner i takes +half extent along X for bit 0 of i, along Y for bit 1,
// along Z for bit 2, else -half extent.
void BoxCorners(const float* center, const float* halfExtents, const float* axisX, const float* axisY,
                const float* axisZ, float* corners);

inline float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float DistanceSq3(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
float Distance3(const float* a, const float* b);
inline void Copy3(float* out, const float* a)
{
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
}
inline void Lerp3(float* out, const float* a, const float* b, float t)
{
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}
bool IsFinite3(const float* a);
}  // namespace MoxelNav
