// Box and capsule footprints: hulls of box slices, pushed outlines, overlap
// depths and the capsule's slice as a circle or a thick segment.
#include "Runtime/Navigation/ObstacleShapes.h"

#include <algorithm>
#include <cmath>

namespace
{
// Reduces a tilted box or capsule to its footprint between two heights and measures how deep a
// round agent overlaps it. Plane vectors hold world x in x and world z in y. For boxes, the
// corners and edge crossings inside the slab feed a convex hull, from which both the pushed
// outline and the depth are taken; its turning direction is what the normals and inside tests rely
// on. For capsules, the slice is a circle or a thick segment, and the depth follows from the
// distance to it.
constexpr float kMinimumEdgeLength = 0.00001f;
constexpr float kVerticalCapsule = 0.99f;
constexpr int kBoxCornerCount = 8;
// Each pair differs in one bit of the corner index, so corners must be numbered with one bit per
// box axis. Another numbering would turn diagonals into edges.
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                  {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Positive when a -> b -> c turns the way outlines turn.
float Turn(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    // With a (0,0), b (0,1) and c (1,1) the result is 1, so outlines run clockwise when x points
    // right and y up.
    return (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y);
}

Vector2f PlanePoint(const Vector3f& v) { return Vector2f(v.x, v.z); }

float Length(const Vector2f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

void BoxSliceHull(const Vector3f* corners, float low, float high, DynamicArray<Vector2f>& hull)
{
    DynamicArray<Vector2f> points;
    BoxSlicePoints(corners, kBoxCornerCount, low, high, points);
    ConvexHull2D(points, hull);
}
}  // namespace

float SegmentDistanceSq(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f ab = b - a;
    const float lengthSq = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    // The clamp keeps the nearest point on the segment. A segment of zero length skips the
    // division and is measured from a.
    if (lengthSq > 0.0f)
        t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSq, 0.0f, 1.0f);
    const Vector2f d = a + ab * t - p;
    return d.x * d.x + d.y * d.y;
}

Vector3f BoxWorldHalfExtents(const Vector3f& e, const Vector3f& axisX, const Vector3f& axisY, const Vector3f& axisZ)
{
    // Absolute values pick the corner that reaches farthest along the world axis. Half extents of
    // 1 turned 45 degrees about y reach 0.707 + 0.707 = 1.414 in x and z.
    const auto along = [&](float x, float y, float z) {
        return std::fabs(x) * e.x + std::fabs(y) * e.y + std::fabs(z) * e.z;
    };
    return Vector3f(along(axisX.x, axisY.x, axisZ.x), along(axisX.y, axisY.y, axisZ.y),
                    along(axisX.z, axisY.z, axisZ.z));
}

Vector3f CapsuleWorldHalfExtents(const Vector3f& extents, const Vector3f&, const Vector3f& axisY, const Vector3f&)
{
    float radius = 0.0f;
    float halfLength = 0.0f;
    CapsuleRadiusAndHalfLength(extents, radius, halfLength);
    // The axis segment contributes its tilted share, while the round ends add the full radius in
    // every direction.
    return Vector3f(radius + halfLength * std::fabs(axisY.x), radius + halfLength * std::fabs(axisY.y),
                    radius + halfLength * std::fabs(axisY.z));
}

void CapsuleRadiusAndHalfLength(const Vector3f& extents, float& radius, float& halfLength)
{
    // The y extent includes the round ends: extents (0.5, 2, 0.3) give radius 0.5 and half length
    // 1.5. If y is smaller than the radius, the shape becomes a sphere.
    radius = std::max(extents.x, extents.z);
    halfLength = std::max(extents.y - radius, 0.0f);
}

void ConvexHull2D(const DynamicArray<Vector2f>& points, DynamicArray<Vector2f>& hull)
{
    hull.clear();
    if (points.empty())
        return;
    DynamicArray<Vector2f> sorted(points);
    std::sort(sorted.begin(), sorted.end(),
              [](const Vector2f& a, const Vector2f& b) { return a.x < b.x || (!(b.x < a.x) && a.y < b.y); });
    for (const Vector2f& c : sorted)
    {
        // Popping on zero as well drops duplicates and points in the middle of a straight side.
        while (hull.size() >= 2 && Turn(hull[hull.size() - 2], hull.back(), c) <= 0.0f)
            hull.pop_back();
        hull.push_back(c);
    }
    const size_t firstPassSize = hull.size();
    // The way back starts at the second-last point, since the last one already ends the first
    // chain. The size test in the loop protects that chain from being popped.
    for (size_t i = sorted.size() - 1; i-- > 0;)
    {
        const Vector2f& c = sorted[i];
        while (hull.size() > firstPassSize && Turn(hull[hull.size() - 2], hull.back(), c) <= 0.0f)
            hull.pop_back();
        hull.push_back(c);
    }
    // The second pass ends on the starting point again. A single input point leaves an empty hull
    // and points on one line leave two, which is why callers reject sizes up to 2.
    hull.pop_back();
}

void BoxSlicePoints(const Vector3f* corners, int cornerCount, float low, float high, DynamicArray<Vector2f>& points)
{
    points.clear();
    if (cornerCount != kBoxCornerCount)
        return;
    for (int i = 0; i < kBoxCornerCount; ++i)
        if (low < corners[i].y && corners[i].y < high)
            points.push_back(PlanePoint(corners[i]));
    for (const auto& edge : kBoxEdges)
    {
        Vector3f a = corners[edge[0]];
        Vector3f b = corners[edge[1]];
        if (b.y < a.y)
            std::swap(a, b);
        // The strict comparisons also ensure b.y > a.y, so level edges never divide by zero. An
        // edge from y 0 to 4 cut at 3 and 1 yields the points at 0.75 and 0.25 of its length.
        for (const float height : {high, low})
            if (a.y < height && height < b.y)
                points.push_back(PlanePoint(a + (b - a) * ((height - a.y) / (b.y - a.y))));
    }
}

int BoxObstacleOutline(DynamicArray<ObstacleEdge>& edges, DynamicArray<Vector2f>& outline, const Vector3f* corners,
                       float low, float high, float offset)
{
    DynamicArray<Vector2f> hull;
    BoxSliceHull(corners, low, high, hull);
    edges.clear();
    outline.clear();
    if (hull.size() <= 2)
        return 0;
    const int count = static_cast<int>(hull.size());
    edges.resize_uninitialized(count);
    outline.resize_uninitialized(count);
    // p trails i by one and starts at the last corner, so the closing edge is written first and
    // all slots get filled.
    for (int i = 0, p = count - 1; i < count; p = i++)
    {
        const Vector2f e = hull[i] - hull[p];
        const float length = Length(e);
        // For the clockwise hull this normal points outward: edge (0,0) to (0,1) has normal
        // (-1,0). Edges too short for a reliable direction are not pushed.
        const Vector2f normal = length > kMinimumEdgeLength ? Vector2f(-e.y, e.x) / length : Vector2f(0.0f, 0.0f);
        // Edges move separately, so with a nonzero offset neighbours no longer meet at the
        // corners; outline keeps the unpushed corners.
        edges[p] = ObstacleEdge{hull[p] + normal * offset, hull[i] + normal * offset};
        outline[p] = hull[p];
    }
    return count;
}

bool BoxObstacleDepth(float& depth, const Vector3f* corners, const Vector3f& position, float radius, float low,
                      float high)
{
    depth = 0.0f;
    DynamicArray<Vector2f> hull;
    BoxSliceHull(corners, low, high, hull);
    if (hull.size() <= 2)
        return false;
    Vector2f centroid(0.0f, 0.0f);
    for (const Vector2f& v : hull)
        centroid += v;
    centroid = centroid / static_cast<float>(hull.size());
    const Vector2f p = PlanePoint(position);
    const Vector2f cp = p - centroid;
    for (size_t i = 0; i < hull.size(); ++i)
    {
        const Vector2f& a = hull[i];
        const Vector2f& b = hull[(i + 1) % hull.size()];
        const Vector2f ca = a - centroid;
        const Vector2f cb = b - centroid;
        // Looks for the wedge between the rays from the centroid through a and b that holds the
        // point; the other edges are skipped.
        if (ca.x * cp.y - ca.y * cp.x > 0.0f || cp.y * cb.x - cp.x * cb.y < 0.0f)
            continue;
        const float distanceSq = SegmentDistanceSq(p, a, b);
        const bool inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0.0f;
        if (inside)
        {
            // Inside, the way out to this wedge's edge is added to the radius. In a square from -1
            // to 1, a point at (0.5, 0) with radius 0.25 gets 0.5 + 0.25 = 0.75, and at (1.1, 0)
            // the outside case gives 0.15.
            depth = std::sqrt(distanceSq) + radius;
            return true;
        }
        if (distanceSq >= radius * radius)
            return false;
        depth = radius - std::sqrt(distanceSq);
        return true;
    }
    return false;
}

// Returns how many points are valid: 0 for no contact, 1 for a circle, 2 for a thick segment. With
// 0 neither points nor radius is written.
int CapsuleSlice(Vector2f points[2], float& radius, const Vector3f& center, const Vector3f& extents,
                 const Vector3f& axisY, float low, float high)
{
    float capsuleRadius = 0.0f;
    float halfLength = 0.0f;
    CapsuleRadiusAndHalfLength(extents, capsuleRadius, halfLength);
    // Flipping a downward axis makes lowEnd the lower end, which the height comparisons below
    // depend on.
    const Vector3f up = axisY.y < 0.0f ? -axisY : axisY;
    const float f = std::fabs(axisY.y);
    const Vector3f lowEnd = center - up * halfLength;
    const Vector3f highEnd = center + up * halfLength;
    const float lowY = center.y - halfLength * f;
    const float highY = center.y + halfLength * f;
    const float k = capsuleRadius * (1.0f - f);
    const float span = highY - lowY;
    const auto along = [&](float w) {
        // A level capsule or a sphere has no height span, so the lookup falls back to lowEnd
        // instead of dividing by zero.
        const float t = span > 0.0f ? std::clamp(w / span, 0.0f, 1.0f) : 0.0f;
        return PlanePoint(lowEnd + (highEnd - lowEnd) * t);
    };
    if (high < lowY || low > highY)
    {
        const bool below = high < lowY;
        const float d = below ? lowY - high : low - highY;
        if (capsuleRadius < d)
            return 0;
        points[0] = PlanePoint(below ? lowEnd : highEnd);
        // The slab meets just a round end here, so the radius shrinks with the distance: radius
        // 0.5 at distance 0.3 leaves 0.4.
        radius = std::sqrt(capsuleRadius * capsuleRadius - d * d);
        if (f > kVerticalCapsule)
            return 1;
        if (below)
            points[1] = capsuleRadius > highY - high ? PlanePoint(highEnd) : along(k + d);
        else
            points[1] = capsuleRadius > low - lowY ? PlanePoint(lowEnd) : along(low - lowY - k);
        return 2;
    }
    // The cut is widened by k on both sides and clamped to the axis. With lowY -1, highY 1 and k
    // 0.25, a slab from -0.5 to 0.25 keeps the axis from 0.125 to 0.75 of its length.
    points[0] = low <= lowY ? PlanePoint(lowEnd) : along(low - lowY - k);
    points[1] = high >= highY ? PlanePoint(highEnd) : along(high - lowY + k);
    radius = capsuleRadius;
    return 2;
}

bool CapsuleObstacleDepth(float& depth, const Vector3f& center, const Vector3f& extents, const Vector3f& axisY,
                          const Vector3f& position, float radius, float low, float high)
{
    depth = 0.0f;
    Vector2f points[2];
    float sliceRadius = 0.0f;
    const int count = CapsuleSlice(points, sliceRadius, center, extents, axisY, low, high);
    if (count == 0)
        return false;
    const Vector2f p = PlanePoint(position);
    const float distance = count == 1 ? Length(p - points[0]) : std::sqrt(SegmentDistanceSq(p, points[0], points[1]));
    const float separation = distance - sliceRadius - radius;
    // Exact touching counts as contact with depth 0. A distance of 0.7 with radii 0.4 and 0.5
    // gives separation -0.2 and depth 0.2.
    if (separation > 0.0f)
        return false;
    depth = -separation;
    return true;
}
