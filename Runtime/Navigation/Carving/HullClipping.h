// Cutting one convex polygon by one convex prism: the part inside the prism,
// the triangles of what is left around it, and the merging of those
// triangles back into convex polygons. Edge tags record where each edge of
// the inside part comes from: a tag below kPlaneTag is the polygon edge
// ending at polygon vertex tag, a tag of kPlaneTag + p lies on plane p.
#pragma once

#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector3.h"

// (b.z - a.z)(c.x - a.x) - (b.x - a.x)(c.z - a.z): twice the signed xz area
// of the corner a -> b -> c, positive for the navigation code's winding.
inline float XZWinding(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

constexpr int32_t kPlaneTag = 128;
constexpr int kMaxPieceVertices = 6;

struct CarvePiece
{
    Vector3f vertices[kMaxPieceVertices];
    int count;
};

// The part of the polygon inside every plane (distance <= 0), with the tag
// of the edge ending at each of its vertices. Distances within tolerance of
// a plane count as on it. Returns the vertex count; 0 when nothing is inside.
int ClipToHull(const Vector3f* polygon, int count, const Plane* planes, int planeCount, float tolerance,
               DynamicArray<Vector3f>& inside, DynamicArray<int32_t>& tags);

// Triangles covering the polygon minus its inside part (as ClipToHull gave
// it); degenerate triangles are left out.
void Remainder(const Vector3f* polygon, int count, const Vector3f* inside, const int32_t* tags, int insideCount,
               const Plane* planes, float tolerance, DynamicArray<CarvePiece>& triangles);

// Joins A and B across their first shared edge when the result stays convex
// (every corner's XZWinding above 0.01) with at most six vertices.
bool TryMerge(const CarvePiece& a, const CarvePiece& b, CarvePiece& merged);
// Merges each piece, in order, with the later pieces that TryMerge accepts.
void MergeConvex(DynamicArray<CarvePiece>& pieces);
