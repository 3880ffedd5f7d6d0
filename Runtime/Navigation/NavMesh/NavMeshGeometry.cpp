// Geometry of the navigation runtime: distances, clipping and overlap in
// the xz plane, with the tolerances the queries depend on.
#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"

#include <cmath>

namespace MoxelNav
{
namespace
{
float DotXZ(const float* a, const float* b) { return a[0] * b[0] + a[2] * b[2]; }

// Projects p onto the line through a and b, then clamps t to 0..1, so the nearest point never
// leaves the segment. With Dimensions 2, y is zeroed in both vectors and in the result. For a =
// (0,0,0), b = (4,0,0), p = (5,0,3), t is 1.25, clamped to 1, and the squared distance is 1 + 9 =
// 10.
template <int Dimensions> float SegmentDistanceSq(const float* p, const float* a, const float* b, float& t)
{
    float d[3] = {b[0] - a[0], Dimensions == 3 ? b[1] - a[1] : 0.0f, b[2] - a[2]};
    float w[3] = {p[0] - a[0], Dimensions == 3 ? p[1] - a[1] : 0.0f, p[2] - a[2]};
    const float length = Dot3(d, d);
    // A segment of zero length would divide 0 by 0; t stays 0 and the distance is measured to a.
    t = length > 0.0f ? Dot3(w, d) / length : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = a[0] + t * d[0] - p[0];
    const float ey = Dimensions == 3 ? a[1] + t * d[1] - p[1] : 0.0f;
    const float ez = a[2] + t * d[2] - p[2];
    return ex * ex + ey * ey + ez * ez;
}
}  // namespace

float Distance3(const float* a, const float* b) { return std::sqrt(DistanceSq3(a, b)); }

bool IsFinite3(const float* a) { return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]); }

float SegmentDistanceSq2D(const float* p, const float* a, const float* b, float& t)
{
    return SegmentDistanceSq<2>(p, a, b, t);
}

float SegmentDistanceSq3D(const float* p, const float* a, const float* b, float& t)
{
    return SegmentDistanceSq<3>(p, a, b, t);
}

// Ericson, Real-Time Collision Detection, 5.1.5: the Voronoi regions of the
// vertices, edges and face in turn.
void ClosestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* closest)
{
    const float ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const float d1 = Dot3(ab, ap), d2 = Dot3(ac, ap);
    // d1 and d2 are the projections of ap on the two edges leaving a; when neither is positive, a
    // itself is nearest.
    if (d1 <= 0.0f && d2 <= 0.0f)
        return Copy3(closest, a);
    const float bp[3] = {p[0] - b[0], p[1] - b[1], p[2] - b[2]};
    const float d3 = Dot3(ab, bp), d4 = Dot3(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return Copy3(closest, b);
    // vc is the unnormalised weight of c: not positive means p lies on or beyond ab. The signs of
    // d1 and d3 then confirm that p projects between a and b, and d1 - d3 equals the squared
    // length of ab, so the ratio is the fraction along it.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return Lerp3(closest, a, b, d1 / (d1 - d3));
    const float cp[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    const float d5 = Dot3(ab, cp), d6 = Dot3(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return Copy3(closest, c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return Lerp3(closest, a, c, d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    // d4 - d3 is bp projected on bc, and d5 - d6 is cp projected on the reverse direction; their
    // sum is the squared length of bc.
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return Lerp3(closest, b, c, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the face region is left, so the three weights are normalised to sum to 1; that of a is
    // implied by starting from a.
    const float denominator = 1.0f / (va + vb + vc);
    const float v = vb * denominator, w = vc * denominator;
    for (int i = 0; i < 3; ++i)
        closest[i] = a[i] + ab[i] * v + ac[i] * w;
}

// Solves for p in the xz plane as a + u * ca + v * ba and applies the same weights to y; p's own y
// is ignored. For a = (0,0,0), b = (4,4,0), c = (0,8,4) and p at x = z = 1, u and v are 0.25 and
// height is 2 + 1 = 3. Height is written even when the result is false.
bool HeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& height)
{
    const float ca[3] = {c[0] - a[0], 0.0f, c[2] - a[2]};
    const float ba[3] = {b[0] - a[0], 0.0f, b[2] - a[2]};
    const float pa[3] = {p[0] - a[0], 0.0f, p[2] - a[2]};
    const float caca = DotXZ(ca, ca), caba = DotXZ(ca, ba), capa = DotXZ(ca, pa);
    const float baba = DotXZ(ba, ba), bapa = DotXZ(ba, pa);
    const float denominator = caca * baba - caba * caba;
    const float u = (baba * capa - caba * bapa) / denominator;
    const float v = (caca * bapa - caba * capa) / denominator;
    height = a[1] + u * (c[1] - a[1]) + v * (b[1] - a[1]);
    // The margin is in units of the weights, not of distance; it keeps rounding from rejecting a
    // point on an edge shared by two triangles.
    constexpr float kMargin = 1e-4f;
    return v >= -kMargin && u >= -kMargin && (u + v) <= 1.0f + kMargin;
}

// Cuts the segment by each edge in turn, narrowing tmin..tmax. The polygon must be convex and
// wound so that n is not negative inside. For the xz square (0,0), (0,4), (4,4), (4,0) and a
// segment from (-2,2) to (6,2), tmin is 0.25 with segMin 0, and tmax is 0.75 with segMax 2. After
// a false return the outputs may be partly narrowed.
bool SegmentPolygonClip2D(const float* p0, const float* p1, const float* verts, int count, float& tmin, float& tmax,
                          int& segMin, int& segMax)
{
    tmin = 0.0f;
    tmax = 1.0f;
    segMin = segMax = -1;
    const float dir[3] = {p1[0] - p0[0], 0.0f, p1[2] - p0[2]};
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        const float edge[3] = {vi[0] - vj[0], 0.0f, vi[2] - vj[2]};
        const float w[3] = {p0[0] - vj[0], 0.0f, p0[2] - vj[2]};
        const float n = edge[2] * w[0] - edge[0] * w[2];
        const float d = dir[2] * edge[0] - dir[0] * edge[2];
        // Parallel to the edge there is no crossing to compute: the whole segment is on p0's side.
        // A segment of zero length takes this path for every edge, which makes the call a point
        // test.
        if (std::fabs(d) < 1e-8f)
        {
            if (n < 0.0f)
                return false;
            continue;
        }
        const float t = n / d;
        if (d < 0.0f)
        {
            // Negative d means the segment enters across this edge. As tmin starts at 0, segMin
            // stays -1 when p0 is already inside; likewise segMax stays -1 when p1 is.
            if (t > tmin)
            {
                tmin = t;
                segMin = j;
                if (tmin > tmax)
                    return false;
            }
        }
        else if (t < tmax)
        {
            tmax = t;
            segMax = j;
            if (tmax < tmin)
                return false;
        }
    }
    return true;
}

bool PointInPolygon2D(const float* p, const float* verts, int count)
{
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* cur = &verts[i * 3];
        const float* prev = &verts[j * 3];
        // Expects the same convex winding as SegmentPolygonClip2D. The comparison is strict, so a
        // point on an edge counts as inside.
        if ((cur[2] - prev[2]) * (p[0] - prev[0]) < (cur[0] - prev[0]) * (p[2] - prev[2]))
            return false;
    }
    return true;
}

bool PolygonEdgeDistances2D(const float* p, const float* verts, int count, float* distances, float* t)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // Each edge crossed by a ray from p towards +x flips the result, so winding and convexity
        // don't matter. The first test also rules out edges of constant z, which would divide by
        // zero.
        if (((vi[2] > p[2]) != (vj[2] > p[2])) && (p[0] < vi[0] + (p[2] - vi[2]) * (vj[0] - vi[0]) / (vj[2] - vi[2])))
            inside = !inside;
        // Entry j belongs to the edge that starts at vertex j, so both arrays need count entries;
        // the distances are squared.
        distances[j] = SegmentDistanceSq2D(p, vj, vi, t[j]);
    }
    return inside;
}

// The axis has two components, x and z. The first vertex seeds the range, so count must be at
// least 1.
void ProjectPolygonOnAxis(const float* verts, int count, const float* axis, float& min, float& max)
{
    min = max = axis[0] * verts[0] + axis[1] * verts[2];
    for (int i = 1; i < count; ++i)
    {
        const float d = axis[0] * verts[i * 3] + axis[1] * verts[i * 3 + 2];
        min = d < min ? d : min;
        max = d > max ? d : max;
    }
}

namespace
{
// True when some edge of `edges` separates the two polygons.
bool HasSeparatingAxis(const float* edges, int edgeCount, const float* a, int countA, const float* b, int countB)
{
    constexpr float kMargin = 1e-4f;
    for (int i = 0, j = edgeCount - 1; i < edgeCount; j = i++)
    {
        const float* cur = &edges[i * 3];
        const float* prev = &edges[j * 3];
        // Perpendicular to the edge but not normalised: projections, and with them the effect of
        // kMargin, scale with the edge's length.
        const float axis[2] = {cur[2] - prev[2], -(cur[0] - prev[0])};
        float minA, maxA, minB, maxB;
        ProjectPolygonOnAxis(a, countA, axis, minA, maxA);
        ProjectPolygonOnAxis(b, countB, axis, minB, maxB);
        // Ranges that merely touch, or overlap by less than the margin, count as separated, so
        // polygons sharing an edge don't overlap.
        if (maxB < minA + kMargin || maxA - kMargin < minB)
            return true;
    }
    return false;
}
}  // namespace

// Convex polygons are disjoint in the plane only if an edge of one of them gives a separating
// axis, so both edge sets must be tried.
bool PolygonsOverlap2D(const float* a, int countA, const float* b, int countB)
{
    return !HasSeparatingAxis(a, countA, a, countA, b, countB) && !HasSeparatingAxis(b, countB, a, countA, b, countB);
}

void BoxCorners(const float* center, const float* halfExtents, const float* axisX, const float* axisY,
                const float* axisZ, float* corners)
{
    // Bits 0, 1 and 2 of the index choose the positive side along axisX, axisY and axisZ: corner 5
    // is +X, -Y, +Z. The output takes 24 floats.
    for (int i = 0; i < 8; ++i)
    {
        const float sx = (i & 1) != 0 ? halfExtents[0] : -halfExtents[0];
        const float sy = (i & 2) != 0 ? halfExtents[1] : -halfExtents[1];
        const float sz = (i & 4) != 0 ? halfExtents[2] : -halfExtents[2];
        for (int k = 0; k < 3; ++k)
            corners[i * 3 + k] = center[k] + sx * axisX[k] + sy * axisY[k] + sz * axisZ[k];
    }
}
}  // namespace MoxelNav
