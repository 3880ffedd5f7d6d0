/*
 * Turns an obstacle shape into the planes of a convex prism, and clips polygons against such
 * planes. BuildCarveHull takes the points that CarveShapePoints made, flattens them to a convex
 * outline, thins and then grows it, and makes a vertical plane per edge before adding the planes
 * that bound the height. These steps depend on the winding of ConvexHull2D, because OutwardNormal
 * points outward for that turn only. ClipPolygonToPlanes passes a polygon through the planes one
 * after another, swapping it with a scratch array.
 */
#include "Runtime/Navigation/Carving/CarveHull.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"
#include "Runtime/Navigation/ObstacleShapes.h"

namespace
{
constexpr float kMinEdgeLength = 0.00001f;
// cos 10 degrees: a shape whose up axis leans further is also held to the
// horizontal slab of its bounds.
constexpr float kUprightCosine = 0.9848077f;
// Scales a ring's radius so that an octagon through its corners encloses
// the circle: 1 / cos(22.5 degrees).
constexpr float kOctagonScale = 1.0823922f;
constexpr float kHalfSqrt2 = 0.70710677f;

float Length(const Vector2f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Lengths of 0.00001 or less give a zero vector, which avoids dividing by almost nothing.
Vector2f UnitOrZero(const Vector2f& v)
{
    const float length = Length(v);
    return length > kMinEdgeLength ? v / length : Vector2f(0.0f, 0.0f);
}

// Outward normal of an edge running along direction d under the winding.
Vector2f OutwardNormal(const Vector2f& d) { return Vector2f(-d.y, d.x); }

// Puts 8 points on each of four rings and one at each tip: 8 * 4 + 2 = 34. For radius 1 and half
// length 2 the rings lie 2 from the middle with radius 1.082 and 2.765 from it with radius 0.765,
// and the tips lie at 3.082.
int CapsulePoints(const CarveShape& shape, const Vector3f& origin, Vector3f* points)
{
    float radius;
    float halfLength;
    CapsuleRadiusAndHalfLength(shape.extents, radius, halfLength);
    const float u = radius * kOctagonScale;
    const float w = radius * kHalfSqrt2 * kOctagonScale;
    const Vector3f& up = shape.axisY;
    int count = 0;
    for (int k = 0; k < 8; ++k)
    {
        const float theta = static_cast<float>(k) * 0.125f * 6.2831853f;
        const Vector3f d = std::cos(theta) * shape.axisX + std::sin(theta) * shape.axisZ;
        points[count++] = origin + u * d - halfLength * up;
        points[count++] = origin + u * d + halfLength * up;
        points[count++] = origin + w * d - (w + halfLength) * up;
        points[count++] = origin + w * d + (w + halfLength) * up;
    }
    points[count++] = origin - (u + halfLength) * up;
    points[count++] = origin + (u + halfLength) * up;
    return count;
}

// The shape's up direction, each axis weighted by the larger of the two
// extents across it, so that a flat box points up along its thin axis.
Vector3f ShapeUp(const CarveShape& shape)
{
    const Vector3f& e = shape.extents;
    // Multiplying an axis by its own y makes the term point upward whichever way the axis runs, so
    // a box turned upside down gives the same result.
    const Vector3f up = shape.axisX * (shape.axisX.y * std::max(e.y, e.z)) +
                        shape.axisY * (shape.axisY.y * std::max(e.z, e.x)) +
                        shape.axisZ * (shape.axisZ.y * std::max(e.x, e.y));
    const float length = Magnitude(up);
    // Falls back to the vertical when the sum is too short to normalize, as with zero extents.
    return length > kMinEdgeLength ? up / length : Vector3f(0.0f, 1.0f, 0.0f);
}
}  // namespace

int CarveShapePoints(const CarveShape& shape, const Vector3f& tileCenter, Vector3f points[kMaxCarvePointCount])
{
    const Vector3f origin = shape.center - tileCenter;
    if (shape.shape == NavMeshObstacle::kShapeBox)
    {
        // All 8 corners are written through a pointer to the first float, so the points must be
        // tightly packed.
        MoxelNav::BoxCorners(&origin.x, &shape.extents.x, &shape.axisX.x, &shape.axisY.x, &shape.axisZ.x, &points[0].x);
        return kBoxCarvePointCount;
    }
    if (shape.shape == NavMeshObstacle::kShapeCapsule)
        return CapsulePoints(shape, origin, points);
    return 0;
}

void SimplifyOutline(DynamicArray<Vector2f>& outline, float tolerance)
{
    const float toleranceSq = tolerance * tolerance;
    for (size_t i = 0; outline.size() > 2 && i < outline.size();)
    {
        const size_t n = outline.size();
        const Vector2f& previous = outline[(i + n - 1) % n];
        const Vector2f& next = outline[(i + 1) % n];
        // After an erase i stays, since the next point has moved into this slot and is tested
        // against its new neighbours. With tolerance 0.05, (1, 0.01) between (0, 0) and (2, 0) is
        // dropped, as 0.0001 < 0.0025.
        if (SegmentDistanceSq(outline[i], previous, next) < toleranceSq)
            outline.erase(outline.begin() + i);
        else
            ++i;
    }
}

void OffsetOutline(DynamicArray<Vector2f>& outline, float distance)
{
    DynamicArray<Vector2f> grown(kMemTempAllocId);
    // A beveled corner yields two points, so this is the largest possible result.
    grown.reserve(outline.size() * 2);
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f& p = outline[i];
        const Vector2f e = UnitOrZero(p - outline[(i + n - 1) % n]);
        const Vector2f f = UnitOrZero(outline[(i + 1) % n] - p);
        const float dot = e.x * f.x + e.y * f.y;
        // e and f are the directions into and out of p, so a negative dot means a turn of more
        // than 90 degrees. The small margin keeps a right angle with rounding error on the mitre
        // side.
        if (dot < -0.0001f)
        {
            const Vector2f q = p + e * ((std::fabs(dot) * 0.75f + 0.25f) * distance);
            grown.push_back(q + OutwardNormal(e) * distance);
            grown.push_back(q + OutwardNormal(f) * distance);
            continue;
        }
        // Dividing by k, the squared length of m, puts the new point at distance from the lines of
        // both edges. At a square corner m = (0.5, 0.5) and k = 0.5, so a distance of 0.5 moves
        // the point by (0.5, 0.5). k is 0 when both edges are too short for a direction, and the
        // point stays.
        const Vector2f m = (OutwardNormal(e) + OutwardNormal(f)) * 0.5f;
        const float k = m.x * m.x + m.y * m.y;
        grown.push_back(k > 0.0f ? p + m * (distance / k) : p + m * distance);
    }
    outline.swap(grown);
}

void AppendOutlinePlanes(const DynamicArray<Vector2f>& outline, DynamicArray<Plane>& planes)
{
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f& a = outline[i];
        const Vector2f normal = OutwardNormal(UnitOrZero(outline[(i + 1) % n] - a));
        // The second value puts the plane's zero on the edge. An edge too short for a direction
        // gives a zero normal, so its plane has distance 0 everywhere and cuts nothing.
        planes.push_back(Plane{Vector3f(normal.x, 0.0f, normal.y), -(normal.x * a.x + normal.y * a.y)});
    }
}

bool BuildCarveHull(DynamicArray<Plane>& planes, const CarveShape& shape, const Vector3f& tileCenter,
                    const Vector3f* points, int pointCount, float walkableHeight, float walkableRadius)
{
    planes.clear();
    DynamicArray<Vector2f> footprint(kMemTempAllocId);
    for (int i = 0; i < pointCount; ++i)
        footprint.push_back(Vector2f(points[i].x, points[i].z));
    DynamicArray<Vector2f> outline(kMemTempAllocId);
    ConvexHull2D(footprint, outline);
    SimplifyOutline(outline, 0.1f * walkableRadius);
    OffsetOutline(outline, walkableRadius);
    // OffsetOutline turns an outline of two points into four, so a shape whose footprint is a line
    // still cuts; a single point ends here.
    if (outline.size() < 3)
        return false;
    AppendOutlinePlanes(outline, planes);

    const Vector3f up = ShapeUp(shape);
    float low = Dot(up, points[0]);
    float high = low;
    for (int i = 1; i < pointCount; ++i)
    {
        low = std::min(low, Dot(up, points[i]));
        high = std::max(high, Dot(up, points[i]));
    }
    // Lowering the bottom by the agent height also cuts surfaces that pass under the shape with
    // too little headroom: a lowest point of 1 and a height of 2 cut from -1 upward.
    planes.push_back(Plane{-up, low - walkableHeight});
    planes.push_back(Plane{up, -high});
    if (std::fabs(up.y) <= kUprightCosine)
    {
        planes.push_back(Plane{Vector3f(0.0f, -1.0f, 0.0f), shape.bounds.min.y - tileCenter.y - walkableHeight});
        planes.push_back(Plane{Vector3f(0.0f, 1.0f, 0.0f), -(shape.bounds.max.y - tileCenter.y)});
    }
    return true;
}

int ClipPolygonToPlane(DynamicArray<Vector3f>& out, const DynamicArray<Vector3f>& polygon, const Plane& plane)
{
    const size_t n = polygon.size();
    bool allInside = true;
    bool allOutside = true;
    // An empty polygon counts as all inside and returns -1, so the clipping loop has at least one
    // point.
    for (const Vector3f& p : polygon)
    {
        const float d = plane.GetDistanceToPoint(p);
        allInside = allInside && d <= 0.0f;
        allOutside = allOutside && d > 0.0f;
    }
    if (allInside)
        return -1;
    if (allOutside)
        return 1;
    // A polygon that lies outside except for a corner or edge on the plane also gets here and
    // leaves one or two points, so callers must expect fewer than three.
    out.clear();
    for (size_t i = 0, previous = n - 1; i < n; previous = i++)
    {
        const Vector3f& u = polygon[previous];
        const Vector3f& v = polygon[i];
        const float du = plane.GetDistanceToPoint(u);
        const float dv = plane.GetDistanceToPoint(v);
        // A crossing is added only between strictly opposite sides; a point on the plane is kept
        // by the next test and so is not added twice. du = 3 and dv = -1 put the crossing 0.75 of
        // the way from u to v.
        if ((dv < 0.0f && du > 0.0f) || (dv > 0.0f && du < 0.0f))
            out.push_back(u + (v - u) * (du / (du - dv)));
        if (dv <= 0.0f)
            out.push_back(v);
    }
    return 0;
}

void ClipPolygonToPlanes(DynamicArray<Vector3f>& polygon, const Plane* planes, int planeCount,
                         DynamicArray<Vector3f>& scratch)
{
    for (int p = 0; p < planeCount; ++p)
    {
        const int result = ClipPolygonToPlane(scratch, polygon, planes[p]);
        if (result == 1)
        {
            polygon.clear();
            return;
        }
        // A result of -1 leaves scratch unwritten, so the arrays are swapped only after a real
        // cut.
        if (result == 0)
            polygon.swap(scratch);
    }
}
