// Collinear point removal, path bounds and triangulation of the paths.
#include "Runtime/Geometry/OutlineExport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Geometry/ContourTessellation.h"
#include "Runtime/Geometry/OutlineMath.h"

namespace
{
// Turns outline paths into a bounding rectangle or a triangle mesh, leaving the paths themselves
// unchanged. For the mesh, each path's points are copied and stripped of near-collinear ones, and
// the contours are tessellated together so that holes can cancel covered area. The resulting
// corners are then merged into shared vertices and rounded, in that order.
constexpr float kNearSegmentDistance = 1e-4f;
constexpr float kMergeDistance = 1e-5f;
}  // namespace

bool IsPointNearSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    // The nearest point of the segment comes from projecting p onto the chord. For a (0,0), b
    // (4,0), p (2,1), along is 8 of 16, so the nearest point is (2,0) at distance 1. If a equals
    // b, along is 0 and the first branch avoids dividing by zero.
    const Vector2f chord = b - a;
    const float along = OutlineDot(chord, p - a);
    const float lengthSquared = OutlineDot(chord, chord);
    float distance = 0.0f;
    if (along <= 0.0f)
        distance = OutlineLength(p - a);
    else if (along >= lengthSquared)
        distance = OutlineLength(p - b);
    else
        distance = OutlineLength(p - (a + chord * (along / lengthSquared)));
    return distance <= kNearSegmentDistance;
}

void RemoveCollinearOutlinePoints(OutlineVertices& points)
{
    for (size_t i = 0; i + 2 < points.size(); ++i)
    {
        // After an erase i stays put, because the point that moved up has a new neighbour behind
        // it and needs its own test.
        while (i + 2 < points.size() &&
               IsPointNearSegment(points[i + 1].position, points[i].position, points[i + 2].position))
            points.erase(points.begin() + static_cast<ptrdiff_t>(i) + 1);
    }
    // The loop treats neither end of the list as a middle point, so the closing seam is tested
    // here. The last point is judged after the first may have gone, against whichever point is
    // then in front.
    if (points.size() >= 3 && IsPointNearSegment(points.front().position, points.back().position, points[1].position))
        points.erase(points.begin());
    if (points.size() >= 3 &&
        IsPointNearSegment(points.back().position, points[points.size() - 2].position, points.front().position))
        points.pop_back();
}

bool GetOutlinePathsBounds(const std::vector<OutlinePath>& paths, Rectf& bounds)
{
    if (paths.empty())
        return false;
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();
    for (const OutlinePath& path : paths)
    {
        minX = std::min(minX, path.GetMinX());
        minY = std::min(minY, path.GetMinY());
        maxX = std::max(maxX, path.GetMaxX());
        maxY = std::max(maxY, path.GetMaxY());
    }
    bounds = Rectf{minX, minY, maxX - minX, maxY - minY};
    return true;
}

void TriangulateOutlinePaths(const std::vector<OutlinePath>& paths, std::vector<Vector2f>& vertices,
                             std::vector<int32_t>& indices)
{
    if (paths.empty())
        return;
    vertices.clear();
    indices.clear();
    std::vector<std::vector<Vector2f>> points;
    for (const OutlinePath& path : paths)
    {
        OutlineVertices contour = path.GetPoints();
        RemoveCollinearOutlinePoints(contour);
        if (contour.empty())
            continue;
        std::vector<Vector2f>& positions = points.emplace_back();
        for (const OutlineVertex& point : contour)
            positions.push_back(point.position);
    }
    // The spans only view the inner vectors, so points must be complete before this and outlive
    // the tessellation.
    std::vector<std::span<const Vector2f>> contours(points.begin(), points.end());
    ContourTriangles triangles;
    if (!TessellateContours(contours, ContourWinding::kNonZero, triangles, "Sprite outline triangulation failed"))
        return;
    for (int32_t index : triangles.indices)
    {
        const Vector2f& corner = triangles.vertices[static_cast<size_t>(index)];
        const auto same = std::find_if(vertices.begin(), vertices.end(), [&](const Vector2f& vertex) {
            return std::fabs(vertex.x - corner.x) <= kMergeDistance && std::fabs(vertex.y - corner.y) <= kMergeDistance;
        });
        if (same != vertices.end())
            indices.push_back(static_cast<int32_t>(same - vertices.begin()));
        else
        {
            indices.push_back(static_cast<int32_t>(vertices.size()));
            vertices.push_back(corner);
        }
    }
    // Rounding follows merging, so vertices at 2.9 and 3.1 both become 3 yet stay separate
    // entries. Halves round up: 2.5 gives 3, -2.5 gives -2.
    for (Vector2f& vertex : vertices)
    {
        vertex.x = std::floor(vertex.x + 0.5f);
        vertex.y = std::floor(vertex.y + 0.5f);
    }
}
