// The area that closed contours cover, as triangles from the GLU
// tessellator (no GL context needed; triangles only, through its edge-flag
// callback), and those triangles joined into convex pieces.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Runtime/Numerics/Vector2.h"

enum class ContourWinding
{
    kNonZero,  // inside where the contours wind round a point at all
    kOdd,  // inside where an odd number of contours surround a point
};

struct ContourTriangles
{
    // The contours' points in order, then the points made at crossings.
    std::vector<Vector2f> vertices;
    // Three indices into the vertices per triangle, counter-clockwise, in
    // the tessellator's order.
    std::vector<int32_t> indices;
};

// False, with nothing in the result, when the tessellator fails (no memory,
// a crossing it cannot resolve); each failure is logged with the caller's
// name. Empty contours are allowed.
bool TessellateContours(std::span<const std::span<const Vector2f>> contours, ContourWinding winding,
                        ContourTriangles& result, const char* caller);

// Joins neighbouring triangles across shared edges, in their order, while
// a piece stays convex and has at most maxVertices corners. Each piece is
// its vertex indices, counter-clockwise.
std::vector<std::vector<int32_t>> MergeIntoConvexPieces(const ContourTriangles& triangles, int maxVertices);
