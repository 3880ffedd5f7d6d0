// Frustum corners, slices and spheres, polygon clipping and light-volume bounds.
#include "Runtime/Geometry/FrustumGeometry.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Geometry/Intersection.h"

namespace
{
constexpr float kMinProjectedW = 1e-7f;
constexpr float kParallelComponent = 1e-10f;
// Starting value for the exit search, meant to lie beyond real crossings so that the first axis
// that is not parallel replaces it.
constexpr float kNoExit = 1e30f;
// Below this share of the points' scale cubed the four points count as coplanar.
constexpr double kCoplanarTolerance = 1e-6;
constexpr int kBoxPlaneCount = 6;

// Corners 0 to 3 form the near face and 4 to 7 the far face in the same order, so k and k + 4 are
// the ends of one side edge. The slice code and the face table below both depend on this order.
const Vector3f kClipCubeCorners[kFrustumCornerCount] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
};
// Each row walks round one face of the frustum: near, far, then the four sides. Consecutive
// entries must share an edge, since clipping treats them as a closed outline.
const int kFrustumQuads[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};

// Rows 0-2 over row 3; the origin where w vanishes.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    if (std::fabs(w) <= kMinProjectedW)
        return Vector3f(0, 0, 0);
    return m.MultiplyPoint3(p) / w;
}

// The normals point into the box, so a distance of zero or more means inside, which is the side
// ClipPolygonByPlane keeps. With min.y = 2 the first plane measures y - 2.
void GetBoxPlanes(const MinMaxAABB& b, Plane planes[kBoxPlaneCount])
{
    planes[0] = {{0, 1, 0}, -b.min.y};
    planes[1] = {{0, -1, 0}, b.max.y};
    planes[2] = {{1, 0, 0}, -b.min.x};
    planes[3] = {{-1, 0, 0}, b.max.x};
    planes[4] = {{0, 0, 1}, -b.min.z};
    planes[5] = {{0, 0, -1}, b.max.z};
}

float Component(const Vector3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The exit parameter of the ray v - s * d (s >= 0) from the box; false when it misses.
bool FindBoxExit(const Vector3f& v, const Vector3f& d, const MinMaxAABB& box, float& outExit)
{
    // Narrows the range of s axis by axis. Starting the entry at zero drops a box that lies wholly
    // behind the ray's start.
    float entry = 0.0f;
    float exit = kNoExit;
    for (int axis = 2; axis >= 0; --axis)
    {
        const float c = Component(d, axis);
        const float value = Component(v, axis);
        const float low = Component(box.min, axis);
        const float high = Component(box.max, axis);
        // A ray parallel to this pair of faces never crosses them: it misses when it starts
        // outside them, and otherwise the axis sets no limit.
        if (std::fabs(c) <= kParallelComponent)
        {
            if (value < low || value > high)
                return false;
            continue;
        }
        // Both values solve v - s * d for a face. With value 3, faces at 0 and 10 and c = 1 they
        // are 3 and -7, so the entry stays 0 and the exit becomes 3. A negative c swaps their
        // roles, hence the min and max.
        const float s1 = (value - low) / c;
        const float s2 = (high - value) / -c;
        entry = std::max(entry, std::min(s1, s2));
        exit = std::min(exit, std::max(s1, s2));
        if (exit < entry)
            return false;
    }
    outExit = exit;
    return true;
}

// Polygons as one run of vertices and a count per polygon.
struct PolygonList
{
    Vector3f vertices[kClipMaxPolygonListVertices];
    uint8_t counts[kClipMaxPolygons];
    int polygonCount = 0;
    int vertexCount = 0;

    // Checks all limits before writing, so a refused polygon leaves the list as it was.
    bool Append(const Vector3f* points, int count)
    {
        if (polygonCount >= kClipMaxPolygons || vertexCount + count > kClipMaxPolygonListVertices || count > UINT8_MAX)
            return false;
        std::copy(points, points + count, vertices + vertexCount);
        counts[polygonCount++] = static_cast<uint8_t>(count);
        vertexCount += count;
        return true;
    }
};

// One box plane over every polygon of from into to; false when a limit is passed.
bool ClipListByPlane(const PolygonList& from, const Plane& plane, bool closeOnPlane, PolygonList& to)
{
    to.polygonCount = 0;
    to.vertexCount = 0;
    // Shared by all polygons of the list, since together their cuts outline the one opening that
    // this plane makes.
    Vector3f cutPoints[kClipMaxCutPoints];
    int cutPointCount = 0;
    const Vector3f* polygon = from.vertices;
    // The pointer moves on by the current count before i changes; the comma order matters.
    for (int i = 0; i < from.polygonCount; polygon += from.counts[i], ++i)
    {
        const int count = from.counts[i];
        // ClipPolygonByPlane writes without a limit of its own and can yield two vertices per
        // edge, so room for the worst case is required beforehand.
        if (count > kClipMaxPolygonListVertices / 2 || to.vertexCount + 2 * count > kClipMaxPolygonListVertices ||
            to.polygonCount >= kClipMaxPolygons)
            return false;
        uint8_t clippedCount = 0;
        // The result is written straight to the tail of the list. When nothing survives, the
        // counts stay put and the next polygon reuses the space.
        if (ClipPolygonByPlane(count, polygon, plane, to.vertices + to.vertexCount, clippedCount, cutPoints,
                               cutPointCount, kClipMaxCutPoints))
        {
            to.counts[to.polygonCount++] = clippedCount;
            to.vertexCount += clippedCount;
        }
        // The cut count goes on rising past the capacity although no more points are stored, which
        // is how an overflow shows here.
        if (cutPointCount > kClipMaxCutPoints)
            return false;
    }
    // The cut points become one more polygon that closes the opening, so later planes have
    // something to clip there. Without these caps, a box wholly inside the frustum would lose
    // every polygon, as all the frustum's faces lie outside it.
    if (closeOnPlane && to.polygonCount > 0 && cutPointCount > 0)
        return to.Append(cutPoints, cutPointCount);
    return true;
}

// Adds the point itself and, if the ray from it against the direction meets the box, the place
// where that ray leaves. One call adds one or two points.
void AppendWithExit(const Vector3f& v, const Vector3f& direction, const MinMaxAABB& box,
                    DynamicArray<Vector3f>& outPoints)
{
    outPoints.push_back(v);
    float exit = 0.0f;
    if (FindBoxExit(v, direction, box, exit))
        outPoints.push_back(v - direction * exit);
}
}  // namespace

void CalculateFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f outCorners[kFrustumCornerCount])
{
    for (int i = 0; i < kFrustumCornerCount; ++i)
        outCorners[i] = ProjectPoint(clipToWorld, kClipCubeCorners[i]);
}

void GetFrustumSliceCorners(const Vector3f corners[kFrustumCornerCount], float nearFraction, float farFraction,
                            Vector3f outCorners[kFrustumCornerCount])
{
    for (int k = 0; k < 4; ++k)
    {
        // Both ends are copied before anything is written, so the output may be the same array as
        // the input. A fraction of 0 gives the near corner and 1 the far one; 0.25 between depths
        // 0 and 100 gives 25.
        const Vector3f nearCorner = corners[k];
        const Vector3f farCorner = corners[k + 4];
        outCorners[k] = farCorner * nearFraction + (1.0f - nearFraction) * nearCorner;
        outCorners[k + 4] = farCorner * farFraction + (1.0f - farFraction) * nearCorner;
    }
}

void CalculateFrustumSliceBoundingSphere(const Vector3f corners[kFrustumCornerCount], Vector3f& outCenter,
                                         float& outRadius)
{
    const Vector3f points[4] = {corners[0], corners[3], corners[5], corners[7]};
    // Corners 5 and 7 are opposite on the far face, so half their distance is the smallest radius
    // that holds both. In a wide, short slice this sphere reaches the near corners too: with
    // half-diagonals 10 and 1 and depth 5, their squared distance is 26 against 100.
    const Vector3f farCenter = (points[2] + points[3]) * 0.5f;
    const float farRadius2 = SqrMagnitude(points[2] - farCenter);
    if (SqrMagnitude(points[0] - farCenter) <= farRadius2 && SqrMagnitude(points[1] - farCenter) <= farRadius2)
    {
        outCenter = farCenter;
        outRadius = std::sqrt(farRadius2);
        return;
    }
    const Vector3f nearCenter = (points[0] + points[1]) * 0.5f;
    const float nearRadius2 = SqrMagnitude(points[0] - nearCenter);
    if (SqrMagnitude(points[2] - nearCenter) <= nearRadius2 && SqrMagnitude(points[3] - nearCenter) <= nearRadius2)
    {
        outCenter = nearCenter;
        outRadius = std::sqrt(nearRadius2);
        return;
    }
    // Neither two-point sphere held the other points, so the sphere is put through all four.
    CalculateCircumsphere(points, outCenter, outRadius);
}

// Solves |p|² - 2 * center · p + k = 0 for the four points by Cramer's rule, where k is |center|²
// minus the squared radius. For (0,0,0), (2,0,0), (0,2,0), (0,0,2), a is -8 and dx is -16, so the
// center's x is 1; c is 0, and the squared radius is 3.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    // Each determinant has the four points as its rows; the columns vary.
    enum Column
    {
        kX,
        kY,
        kZ,
        kSquare,
        kOne
    };
    auto value = [&](int row, Column column) -> float {
        const Vector3f& p = points[row];
        switch (column)
        {
        case kX:
            return p.x;
        case kY:
            return p.y;
        case kZ:
            return p.z;
        case kSquare:
            return SqrMagnitude(p);
        default:
            return 1.0f;
        }
    };
    auto determinant = [&](Column c0, Column c1, Column c2, Column c3) {
        Matrix4x4f m;
        const Column columns[4] = {c0, c1, c2, c3};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                m.Get(row, column) = value(row, columns[column]);
        return m.GetDeterminant();
    };

    // Measuring the spread from the centroid keeps the flatness test independent of where the
    // points lie and of their size.
    const Vector3f centroid = (points[0] + points[1] + points[2] + points[3]) * 0.25f;
    double scale = 0.0;
    for (int i = 0; i < 4; ++i)
        scale = std::max(scale, static_cast<double>(Magnitude(points[i] - centroid)));

    const double a = determinant(kX, kY, kZ, kOne);
    // a is six times the signed volume: compare it with the points' spread cubed.
    if (!(std::fabs(a) > kCoplanarTolerance * scale * scale * scale))
    {
        float farthest2 = 0.0f;
        for (int i = 0; i < 4; ++i)
            farthest2 = std::max(farthest2, SqrMagnitude(points[i] - centroid));
        outCenter = centroid;
        outRadius = std::sqrt(farthest2);
        return;
    }
    const double dx = determinant(kSquare, kY, kZ, kOne);
    const double dy = determinant(kX, kSquare, kZ, kOne);
    const double dz = determinant(kX, kY, kSquare, kOne);
    const double c = determinant(kSquare, kX, kY, kZ);
    const double cx = dx * 0.5 / a, cy = dy * 0.5 / a, cz = dz * 0.5 / a;
    outCenter = Vector3f(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz));
    // Rounding can push the squared radius slightly below zero, and the clamp keeps the root from
    // giving NaN.
    outRadius = static_cast<float>(std::sqrt(std::max(0.0, cx * cx + cy * cy + cz * cz - c / a)));
}

// The matrix columns supply the position and the three axes, so any scale in them carries over to
// the pyramid. Point 0 is the apex and 1 to 4 go round the far square.
void CalculateSpotLightPyramid(const Matrix4x4f& lightToWorld, float range, float cotangent, Vector3f outPoints[5])
{
    const Vector3f t(lightToWorld.Get(0, 3), lightToWorld.Get(1, 3), lightToWorld.Get(2, 3));
    const Vector3f x(lightToWorld.Get(0, 0), lightToWorld.Get(1, 0), lightToWorld.Get(2, 0));
    const Vector3f y(lightToWorld.Get(0, 1), lightToWorld.Get(1, 1), lightToWorld.Get(2, 1));
    const Vector3f z(lightToWorld.Get(0, 2), lightToWorld.Get(1, 2), lightToWorld.Get(2, 2));
    // Half the side of the far square: range 10 with cotangent 1 gives 10, and with cotangent 2
    // gives 5. The cotangent must not be zero.
    const float h = range / cotangent;
    const Vector3f farCenter = t + z * range;
    outPoints[0] = t;
    outPoints[1] = farCenter + x * -h + y * -h;
    outPoints[2] = farCenter + x * h + y * -h;
    outPoints[3] = farCenter + x * h + y * h;
    outPoints[4] = farCenter + x * -h + y * h;
}

// Walks the edges and emits what each leaves on the plane's inner side, where points on the plane
// count as inside. The caller must provide room for twice the vertex count. Cut points are added
// after those already counted, so several polygons can share one array.
bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, Vector3f* outVertices,
                        uint8_t& outVertexCount, Vector3f* cutPoints, int& cutPointCount, int cutPointCapacity)
{
    // Every edge adds at most two vertices, and the count must fit 8 bits.
    MOXEL_ASSERT_MSG(vertexCount <= UINT8_MAX / 2, "the clipped polygon's count must fit in 8 bits");
    outVertexCount = 0;
    if (vertexCount <= 2)
        return false;
    int produced = 0;
    auto addCut = [&](const Vector3f& point) {
        outVertices[produced++] = point;
        // Points past the capacity are counted but not stored, so the caller can compare the count
        // with the capacity.
        if (cutPointCount < cutPointCapacity)
            cutPoints[cutPointCount] = point;
        ++cutPointCount;
    };
    // Each edge emits its end, never its start, so no corner is written twice. A square from x = 0
    // to 2 clipped at x >= 1, starting at (0,0), yields (1,0), (2,0), (2,2), (1,2), with two of
    // them cut points.
    for (int k = 0; k < vertexCount; ++k)
    {
        const Vector3f& start = vertices[k];
        const Vector3f& end = vertices[(k + 1) % vertexCount];
        const bool startInside = plane.GetDistanceToPoint(start) >= 0.0f;
        const bool endInside = plane.GetDistanceToPoint(end) >= 0.0f;
        Vector3f crossing;
        if (startInside && endInside)
            outVertices[produced++] = end;
        else if (startInside)
        {
            if (IntersectSegmentPlane(start, end, plane, crossing))
                addCut(crossing);
        }
        else if (endInside)
        {
            if (IntersectSegmentPlane(start, end, plane, crossing))
                addCut(crossing);
            // The crossing must come before the end point to keep the outline in order.
            outVertices[produced++] = end;
        }
    }
    outVertexCount = static_cast<uint8_t>(produced);
    return produced > 0;
}

void ClipFrustumToBoxExtruded(const Vector3f corners[kFrustumCornerCount], const Vector3f& direction,
                              const MinMaxAABB& box, DynamicArray<Vector3f>& outPoints)
{
    // Two scratch lists take turns as source and target, because clipping cannot be done in place.
    PolygonList lists[2];
    PolygonList* current = &lists[0];
    PolygonList* next = &lists[1];
    current->polygonCount = 0;
    current->vertexCount = 0;
    for (const int(&quad)[4] : kFrustumQuads)
    {
        const Vector3f points[4] = {corners[quad[0]], corners[quad[1]], corners[quad[2]], corners[quad[3]]};
        current->Append(points, 4);
    }

    Plane planes[kBoxPlaneCount];
    GetBoxPlanes(box, planes);
    for (int p = 0; p < kBoxPlaneCount; ++p)
    {
        // The last plane needs no cap: its cut points are already vertices of the clipped
        // polygons, and no later plane would clip the cap.
        if (!ClipListByPlane(*current, planes[p], p < kBoxPlaneCount - 1, *next))
        {
            // Past a scratch limit the unclipped frustum stands in: more is covered, never less.
            outPoints.reserve(outPoints.size() + 2 * kFrustumCornerCount);
            for (int i = 0; i < kFrustumCornerCount; ++i)
                AppendWithExit(corners[i], direction, box, outPoints);
            return;
        }
        // Nothing of the frustum is left in the box, so no points are added and those already in
        // the array stay.
        if (next->polygonCount == 0)
            return;
        std::swap(current, next);
    }

    // Each vertex adds at most two points. A corner shared by several faces is appended once for
    // each of them.
    outPoints.reserve(outPoints.size() + 2 * static_cast<size_t>(current->vertexCount));
    for (int i = 0; i < current->vertexCount; ++i)
        AppendWithExit(current->vertices[i], direction, box, outPoints);
}

// Widens the bounds the caller passes in, so they must hold meaningful values beforehand. Clipping
// comes before projection to keep points beyond the plane out of the divide by w.
void CalculateClippedPolygonsProjectedBounds(const Vector3f* vertices, const uint8_t* vertexCounts, int polygonCount,
                                             const Plane& plane, const Matrix4x4f& viewProjection, MinMaxAABB& bounds)
{
    Vector3f clipped[kProjectedMaxVertices];
    Vector3f cutPoints[kProjectedMaxCutPoints];
    int cutPointCount = 0;
    int clippedCount = 0;
    bool overflow = polygonCount > kProjectedMaxPolygons;
    const Vector3f* polygon = vertices;
    for (int i = 0; i < polygonCount && !overflow; polygon += vertexCounts[i], ++i)
    {
        const int count = vertexCounts[i];
        // Room for two vertices per edge is checked before the clip writes anything, and the
        // half-of-255 limit keeps the result within its 8-bit count.
        if (count > UINT8_MAX / 2 || clippedCount + 2 * count > kProjectedMaxVertices)
        {
            overflow = true;
            break;
        }
        uint8_t produced = 0;
        // The cut points are only scratch here and are never read. A polygon wholly outside
        // produces zero vertices, so the return value is not needed.
        ClipPolygonByPlane(count, polygon, plane, clipped + clippedCount, produced, cutPoints, cutPointCount,
                           kProjectedMaxCutPoints);
        clippedCount += produced;
    }
    for (int i = 0; i < clippedCount && !overflow; ++i)
    {
        const Vector3f p = ProjectPoint(viewProjection, clipped[i]);
        bounds.min = Vector3f(std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z));
        bounds.max = Vector3f(std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z));
    }
    if (overflow)
    {
        // Too much to clip here: the whole screen stands in.
        bounds.min.x = bounds.min.y = -1.0f;
        bounds.max.x = bounds.max.y = 1.0f;
        return;
    }
    // Only x and y are limited to the screen's -1 to 1; z keeps the projected range. If no vertex
    // survived, the bounds are the caller's own, limited in the same way.
    bounds.min.x = std::max(bounds.min.x, -1.0f);
    bounds.min.y = std::max(bounds.min.y, -1.0f);
    bounds.max.x = std::min(bounds.max.x, 1.0f);
    bounds.max.y = std::min(bounds.max.y, 1.0f);
}
