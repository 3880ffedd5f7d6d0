// What leaves the outline tracer: paths without their collinear points,
// the rectangle around all paths, and the paths triangulated by the
// non-zero winding rule into a tight mesh (holes left out).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/OutlinePath.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"

// Whether p lies within 1e-4 of the segment from a to b.
bool IsPointNearSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b);
// Drops, in place, the points of a closed path that lie on the segment
// between their neighbours.
void RemoveCollinearOutlinePoints(OutlineVertices& points);
// The rectangle around every path's bounds; false, leaving it untouched,
// when there are no paths.
bool GetOutlinePathsBounds(const std::vector<OutlinePath>& paths, Rectf& bounds);
// Three indices per triangle into the vertices, snapped to whole pixels.
// No paths leaves both lists untouched; a failed tessellation leaves them
// empty and logs an error.
void TriangulateOutlinePaths(const std::vector<OutlinePath>& paths, std::vector<Vector2f>& vertices,
                             std::vector<int32_t>& indices);
