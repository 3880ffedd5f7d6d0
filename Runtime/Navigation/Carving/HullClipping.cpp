/*
 * Splits a convex polygon by a convex prism in stages that feed one another. ClipToHull trims the
 * polygon plane by plane and tags where each surviving edge came from, Remainder reads those tags
 * to triangulate what lies outside, and MergeConvex uses TryMerge to glue the triangles into
 * larger convex pieces. The stages share nothing but their arguments, and Remainder needs the same
 * polygon and planes that ClipToHull was given, since the tags are indices into them.
 */
#include "Runtime/Navigation/Carving/HullClipping.h"

#include <cmath>

#include "Runtime/Core/Assert.h"

namespace
{
constexpr float kMergeConvexity = 0.01f;

int Next(int i, int count) { return i + 1 == count ? 0 : i + 1; }
int Previous(int i, int count) { return i == 0 ? count - 1 : i - 1; }

// Leaves out only triangles whose cross product equals zero; thin slivers still go in. added tells
// the fans in Remainder to stop at a triangle without area.
void AddTriangle(DynamicArray<CarvePiece>& triangles, const Vector3f& a, const Vector3f& b, const Vector3f& c,
                 bool& added)
{
    added = Cross(b - a, c - a) != Vector3f(0.0f, 0.0f, 0.0f);
    if (!added)
        return;
    CarvePiece& piece = triangles.emplace_back();
    piece.vertices[0] = a;
    piece.vertices[1] = b;
    piece.vertices[2] = c;
    piece.count = 3;
}

void AddTriangle(DynamicArray<CarvePiece>& triangles, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    bool added;
    AddTriangle(triangles, a, b, c, added);
}
}  // namespace

// Clips against one plane after another, each pass working on the last one's output. For a square
// 0, 1, 2, 3 with 0 and 3 inside the first plane and 1 and 2 outside, the output is vertex 0, a
// cut on edge 0-1, a cut on edge 2-3 and vertex 3, tagged 0, 1, 128 and 3.
int ClipToHull(const Vector3f* polygon, int count, const Plane* planes, int planeCount, float tolerance,
               DynamicArray<Vector3f>& inside, DynamicArray<int32_t>& tags)
{
    inside.assign(polygon, polygon + count);
    tags.clear();
    for (int i = 0; i < count; ++i)
        tags.push_back(i);

    DynamicArray<Vector3f> points(kMemTempAllocId);
    DynamicArray<int32_t> pointTags(kMemTempAllocId);
    DynamicArray<float> distances(kMemTempAllocId);
    for (int p = 0; p < planeCount; ++p)
    {
        const int n = static_cast<int>(inside.size());
        distances.resize_uninitialized(static_cast<size_t>(n));
        bool allBelow = true;
        bool allAbove = true;
        for (int i = 0; i < n; ++i)
        {
            float d = planes[p].GetDistanceToPoint(inside[static_cast<size_t>(i)]);
            // Snapping to exactly zero makes the sign tests below take a near vertex as on the
            // plane, so no cut point appears right beside it.
            if (std::fabs(d) < tolerance)
                d = 0.0f;
            distances[static_cast<size_t>(i)] = d;
            allBelow = allBelow && d < 0.0f;
            allAbove = allAbove && d > 0.0f;
        }
        if (allBelow)
            continue;
        if (allAbove)
        {
            inside.clear();
            tags.clear();
            return 0;
        }
        if (n == 1)
            continue;

        points.clear();
        pointTags.clear();
        const int32_t planeTag = kPlaneTag + p;
        for (int i = 0, previous = n - 1; i < n; previous = i++)
        {
            const Vector3f& u = inside[static_cast<size_t>(previous)];
            const Vector3f& v = inside[static_cast<size_t>(i)];
            const float du = distances[static_cast<size_t>(previous)];
            const float dv = distances[static_cast<size_t>(i)];
            const int32_t tagV = tags[static_cast<size_t>(i)];
            if (dv < 0.0f && du > 0.0f)
            {
                // In both branches w weights the outside end, so an edge gives the same point
                // whichever way it is walked. Distances 1 and -3 give w = 3 / 4, and 0.75 * 1 +
                // 0.25 * -3 = 0.
                const float w = -dv / (du - dv);
                points.push_back(u * w + v * (1.0f - w));
                pointTags.push_back(planeTag);
            }
            else if (dv > 0.0f && du < 0.0f)
            {
                const float w = -du / (dv - du);
                points.push_back(u * (1.0f - w) + v * w);
                pointTags.push_back(tagV);
            }
            if (dv <= 0.0f)
            {
                points.push_back(v);
                // When u is outside and v is on the plane, the edge that now ends at v runs along
                // the plane, not along the polygon's edge.
                pointTags.push_back(du > 0.0f && dv == 0.0f ? planeTag : tagV);
            }
        }
        inside.swap(points);
        tags.swap(pointTags);
    }
    return static_cast<int>(inside.size());
}

// Puts one triangle on each cut edge, reaching to the polygon vertex farthest beyond its plane,
// then fills the gaps between them with fans. A square hole well inside a square polygon gives
// four edge triangles and four fan triangles.
void Remainder(const Vector3f* polygon, int count, const Vector3f* inside, const int32_t* tags, int insideCount,
               const Plane* planes, float tolerance, DynamicArray<CarvePiece>& triangles)
{
    MOXEL_ASSERT(count <= kMaxPieceVertices && insideCount > 0);
    bool covered[kMaxPieceVertices] = {};
    for (int i = 0; i < insideCount; ++i)
        if (tags[i] < kPlaneTag)
        {
            MOXEL_ASSERT(tags[i] >= 0 && tags[i] < count);
            covered[tags[i]] = true;
        }

    if (insideCount == 1)
    {
        for (int k = 0; k < count; ++k)
            if (!covered[k])
                AddTriangle(triangles, inside[0], polygon[k], polygon[Next(k, count)]);
        return;
    }

    DynamicArray<int> apexIn(kMemTempAllocId);
    DynamicArray<int> apexOut(kMemTempAllocId);
    apexIn.resize_initialized(static_cast<size_t>(insideCount), -1);
    apexOut.resize_initialized(static_cast<size_t>(insideCount), -1);
    for (int i = 0; i < insideCount; ++i)
    {
        if (tags[i] < kPlaneTag)
            continue;
        const Plane& plane = planes[tags[i] - kPlaneTag];
        int apex = -1;
        // Starting at the tolerance leaves apex at -1 when no vertex is clearly beyond the plane;
        // there is then nothing outside this edge to cover.
        float farthest = tolerance;
        for (int k = 0; k < count; ++k)
        {
            const float d = plane.GetDistanceToPoint(polygon[k]);
            if (d > farthest)
            {
                farthest = d;
                apex = k;
            }
        }
        if (apex == -1)
            continue;
        // The edge ending at inside vertex i also leaves its predecessor, so both record the apex.
        // The triangle takes the edge backwards because it lies on the other side, which keeps the
        // polygon's winding.
        apexIn[static_cast<size_t>(i)] = apex;
        apexOut[static_cast<size_t>(Previous(i, insideCount))] = apex;
        AddTriangle(triangles, inside[i], inside[Previous(i, insideCount)], polygon[apex]);
    }

    // Each inside vertex fans over the polygon vertices between the apexes
    // of its two edges.
    for (int i = 0; i < insideCount; ++i)
    {
        const int in = apexIn[static_cast<size_t>(i)];
        const int out = apexOut[static_cast<size_t>(i)];
        if (in != -1 && in != out)
        {
            // Walks forward from the incoming edge's apex. Each triangle marks its polygon edge as
            // covered, so the walk ends even when out is -1.
            for (int a = in;;)
            {
                const int q = Next(a, count);
                if (covered[q])
                    break;
                bool added;
                AddTriangle(triangles, inside[i], polygon[a], polygon[q], added);
                if (!added)
                    break;
                covered[q] = true;
                a = q;
                if (a == out)
                    break;
            }
        }
        if (out != -1 && out != in)
        {
            // Walks backward from the outgoing edge's apex over what the forward walk left. If
            // that walk reached out, covered[out] is set and this one ends at once.
            for (int q = out;;)
            {
                if (covered[q])
                    break;
                const int b = Previous(q, count);
                bool added;
                AddTriangle(triangles, inside[i], polygon[b], polygon[q], added);
                if (!added)
                    break;
                covered[q] = true;
                q = b;
                if (q == in)
                    break;
            }
        }
    }
}

bool TryMerge(const CarvePiece& a, const CarvePiece& b, CarvePiece& merged)
{
    const int na = a.count;
    const int nb = b.count;
    // The two shared corners count once: two triangles give 3 + 3 - 2 = 4 vertices, two quads give
    // 6.
    if (na < 3 || nb < 3 || na + nb - 2 > kMaxPieceVertices)
        return false;

    int ia = -1;
    int ib = -1;
    for (int i = 0; i < na && ia == -1; ++i)
        for (int j = 0; j < nb; ++j)
            if (a.vertices[i] == b.vertices[Next(j, nb)] && a.vertices[Next(i, na)] == b.vertices[j])
            {
                ia = i;
                ib = j;
                break;
            }
    if (ia == -1)
        return false;

    const Vector3f* va = a.vertices;
    const Vector3f* vb = b.vertices;
    if (XZWinding(va[Previous(ia, na)], va[ia], vb[(ib + 2) % nb]) <= 0.0f)
        return false;
    if (XZWinding(vb[Previous(ib, nb)], va[Next(ia, na)], va[(ia + 2) % na]) <= 0.0f)
        return false;

    CarvePiece result;
    result.count = 0;
    for (int k = 1; k < na; ++k)
        result.vertices[result.count++] = va[(ia + k) % na];
    for (int k = 1; k < nb; ++k)
        result.vertices[result.count++] = vb[(ib + k) % nb];
    for (int k = 0; k < result.count; ++k)
        if (XZWinding(result.vertices[Previous(k, result.count)], result.vertices[k],
                      result.vertices[Next(k, result.count)]) <= kMergeConvexity)
            return false;
    merged = result;
    return true;
}

void MergeConvex(DynamicArray<CarvePiece>& pieces)
{
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        CarvePiece current = pieces[i];
        // Going from the back keeps the indices still to visit valid after an erase. A piece
        // refused here is not tried again once current has grown, so the order of the pieces
        // shapes the result.
        for (size_t j = pieces.size() - 1; j > i; --j)
        {
            CarvePiece merged;
            if (TryMerge(current, pieces[j], merged))
            {
                current = merged;
                pieces.erase(pieces.begin() + j);
            }
        }
        pieces[i] = current;
    }
}
