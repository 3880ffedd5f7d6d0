// Linking polygons: inside a tile by its neighbour codes, across tile
// borders by matching the detail polylines of portal edges that face each
// other on the same slab.
#include <cmath>

#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"

namespace MoxelNav
{
namespace
{
// Builds the links that lead from one polygon to the next. Links within a tile come straight from
// the neighbour codes. Across a border, each portal edge is refined into a polyline, projected to
// position along the border and height, and compared with the target's edges that face it; a match
// becomes a link carrying the shared stretch of the edge. Links are added to the tile passed as
// the first argument alone, so joining two tiles both ways takes a call with each of them in that
// role.
constexpr int kMaxPolylinePoints = 16;
// Candidates are gathered up to this larger number before the line is thinned to
// kMaxPolylinePoints, the size of the arrays in Projected.
constexpr int kMaxHeldPoints = 64;
constexpr int kMaxBorderMatches = 4;

// Points stay sorted by t, the fraction of the way along the edge. The caller keeps count below
// kMaxHeldPoints before inserting.
struct Polyline
{
    float points[kMaxHeldPoints][3];
    float t[kMaxHeldPoints];
    int count = 0;
};

void InsertPoint(Polyline& line, const float* point, float t)
{
    // Finds the first entry whose t is not smaller: inserting 0.4 into {0, 1} stops at 1, and the
    // end point moves up by one. An equal t goes in front of the existing entry.
    int at = 0;
    while (at < line.count && line.t[at] < t)
        ++at;
    for (int i = line.count; i > at; --i)
    {
        Copy3(line.points[i], line.points[i - 1]);
        line.t[i] = line.t[i - 1];
    }
    Copy3(line.points[at], point);
    line.t[at] = t;
    ++line.count;
}

// Closes the gap by shifting, which keeps the remaining points sorted by t.
void RemovePoint(Polyline& line, int at)
{
    for (int i = at; i + 1 < line.count; ++i)
    {
        Copy3(line.points[i], line.points[i + 1]);
        line.t[i] = line.t[i + 1];
    }
    --line.count;
}

// The edge va -> vb refined by the polygon's extra detail vertices on it.
void EdgeDetailPolyline(const dtMeshTile& tile, int p, int edge, Polyline& line)
{
    const NavPoly& poly = tile.polys[p];
    const float* va = &tile.verts[poly.verts[edge] * 3];
    const float* vb = &tile.verts[poly.verts[(edge + 1) % poly.vertCount] * 3];
    line.count = 0;
    InsertPoint(line, va, 0.0f);
    InsertPoint(line, vb, 1.0f);
    const float dx = vb[0] - va[0], dz = vb[2] - va[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    // An edge without horizontal length gets 0 here, so every t below becomes 0, fails the range
    // test, and the line keeps just its two end points.
    const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
    const NavPolyDetail& detail = tile.detailMeshes[p];
    for (int i = 0; i < detail.vertCount && line.count < kMaxHeldPoints; ++i)
    {
        const float* v = &tile.detailVerts[(detail.vertBase + i) * 3];
        float segmentT;
        // The squared limit 1e-4 is a distance of 0.01 in the ground plane; vertices farther away
        // belong to the polygon's interior or to another edge.
        if (SegmentDistanceSq2D(v, va, vb, segmentT) >= 1e-4f)
            continue;
        const float ex = v[0] - va[0], ez = v[2] - va[2];
        const float t = std::sqrt(ex * ex + ez * ez) * inverse;
        // Leaves out detail vertices that coincide with an end of the edge, which is already in
        // the line.
        if (t >= 1e-4f && t <= 0.9999f)
            InsertPoint(line, v, t);
    }
    // Thins the line one point at a time, dropping the inner point closest to the segment between
    // its neighbours, so the height profile changes least. Distances are recomputed on each pass
    // because a removal changes the neighbours. The loop covers inner points alone, so both ends
    // survive.
    while (line.count > kMaxPolylinePoints)
    {
        int weakest = 1;
        float weakestDistance = 0.0f;
        for (int i = 1; i + 1 < line.count; ++i)
        {
            float t;
            const float d = SegmentDistanceSq3D(line.points[i], line.points[i - 1], line.points[i + 1], t);
            if (i == 1 || d < weakestDistance)
            {
                weakest = i;
                weakestDistance = d;
            }
        }
        RemovePoint(line, weakest);
    }
}

// The coordinate along the border of a side: z for sides 0 and 4, x for 2
// and 6, 0 for the diagonals.
float BorderU(const float* point, int side)
{
    if (side == 0 || side == 4)
        return point[2];
    if (side == 2 || side == 6)
        return point[0];
    return 0.0f;
}

struct Projected
{
    float u[kMaxPolylinePoints];
    float v[kMaxPolylinePoints];
    int count;
};

// (u along the border, v = height), ordered so that u grows.
void Project(const Polyline& line, int side, Projected& out)
{
    out.count = line.count;
    const bool diagonal = (side & 1) != 0;
    for (int i = 0; i < line.count; ++i)
    {
        out.u[i] = BorderU(line.points[i], side);
        out.v[i] = diagonal ? 0.0f : line.points[i][1];
    }
    // Facing edges usually run in opposite directions along their border. Reversing one that
    // starts at its larger u gives both the same direction, which the overlap test and the range
    // ends taken from the first and last points rely on.
    if (out.count > 0 && !(out.u[0] < out.u[out.count - 1]))
    {
        for (int i = 0, j = out.count - 1; i < j; ++i, --j)
        {
            std::swap(out.u[i], out.u[j]);
            std::swap(out.v[i], out.v[j]);
        }
    }
}

// The coordinate across the border, x for sides 0 and 4 and z for 2 and 6. Edges lying on the same
// border line agree in it.
float SlabCoordinate(const float* point, int side)
{
    if (side == 0 || side == 4)
        return point[0];
    if (side == 2 || side == 6)
        return point[2];
    return 0.0f;
}

// Linear interpolation of height: from (0, 1) to (4, 3), u = 1 gives 1.5. A segment without extent
// along the border yields its first height instead of dividing by zero.
float HeightAt(float u0, float v0, float u1, float v1, float u)
{
    const float span = u1 - u0;
    return span != 0.0f ? v0 + (u - u0) / span * (v1 - v0) : v0;
}

bool SegmentsOverlap(const Projected& a, int i, const Projected& b, int j, float threshold)
{
    constexpr float kPad = 0.01f;
    // The padding demands a real common stretch, so segments that merely touch are refused: 0 to 1
    // against 1 to 2 gives lo = 1.01 and hi = 0.99.
    const float lo = std::fmax(a.u[i] + kPad, b.u[j] + kPad);
    const float hi = std::fmin(a.u[i + 1] - kPad, b.u[j + 1] - kPad);
    if (lo > hi)
        return false;
    const float dmin =
        HeightAt(b.u[j], b.v[j], b.u[j + 1], b.v[j + 1], lo) - HeightAt(a.u[i], a.v[i], a.u[i + 1], a.v[i + 1], lo);
    const float dmax =
        HeightAt(b.u[j], b.v[j], b.u[j + 1], b.v[j + 1], hi) - HeightAt(a.u[i], a.v[i], a.u[i + 1], a.v[i + 1], hi);
    // The heights meet if the difference changes sign between the two ends, meaning the segments
    // cross, or if it is small at either end. The threshold is already squared: a cell size of 0.2
    // gives 0.04, and a gap of 0.15 passes with 0.0225.
    return dmin * dmax < 0.0f || dmax * dmax <= threshold || dmin * dmin <= threshold;
}

// A target polygon and the stretch of the border, in border coordinates, that it shares with the
// source edge.
struct BorderMatch
{
    NavPolyRef ref;
    float umin;
    float umax;
};

// The target's portal edges on one side, in polygon and edge order.
struct FacingEdges
{
    static constexpr int kCapacity = 256;
    int side = -1;
    int count = 0;
    // Turns false when the target has more matching edges than fit; the list is then ignored and
    // the target's polygons are scanned instead.
    bool complete = true;
    int32_t poly[kCapacity];
    uint8_t edge[kCapacity];
};

// Packs a fraction of the edge into a byte, clamped at both ends and rounded down: 0.5 becomes
// 127.
uint8_t EdgeFraction(float t)
{
    if (t < 0.0f)
        return 0;
    if (t > 1.0f)
        return 255;
    return static_cast<uint8_t>(t * 255.0f);
}
}  // namespace

void dtNavMesh::linkInternalEdges(dtMeshTile& tile)
{
    const NavPolyRef base = tileRefBase(&tile);
    for (int32_t p = 0; p < tile.header->polyCount; ++p)
    {
        const NavPoly& poly = tile.polys[p];
        for (int j = poly.vertCount - 1; j >= 0; --j)
        {
            const uint16_t nei = poly.neis[j];
            if (nei == 0 || (nei & kNavPortalFlag) != 0)
                continue;
            // The stored code is the index plus one, because 0 marks a wall: code 5 links to
            // polygon 4. The link goes to polygon p alone; the opposite one is made when the loop
            // reaches the neighbour and finds its own code.
            pushLink(tile.firstLinks[p], base | static_cast<NavPolyRef>(nei - 1), static_cast<uint8_t>(j),
                     kNavLinkNoSide, 0, 0);
        }
    }
}

void dtNavMesh::linkBorders(dtMeshTile& tile, const dtMeshTile* target, int side)
{
    if (target == nullptr || target->surfaceId != tile.surfaceId)
        return;
    const NavPolyRef targetBase = tileRefBase(target);
    // Squared once here because SegmentsOverlap compares squared height differences.
    const float threshold = m_Params.cellSize * m_Params.cellSize;
    // Linking to one side faces one side of the target: its edges there are
    // listed once (while they fit) instead of scanned for every edge here.
    FacingEdges facingEdges;
    if (side != -1)
    {
        facingEdges.side = OppositeSide(side);
        for (int32_t q = 0; q < target->header->polyCount && facingEdges.complete; ++q)
        {
            const NavPoly& candidate = target->polys[q];
            for (int k = 0; k < candidate.vertCount; ++k)
            {
                // The whole code is compared, not just the side: for side 0 the target's edges
                // must hold 0x8004.
                if (candidate.neis[k] != (kNavPortalFlag | facingEdges.side))
                    continue;
                if (facingEdges.count == FacingEdges::kCapacity)
                {
                    facingEdges.complete = false;
                    break;
                }
                facingEdges.poly[facingEdges.count] = q;
                facingEdges.edge[facingEdges.count] = static_cast<uint8_t>(k);
                ++facingEdges.count;
            }
        }
        // With a complete and empty list no edge of this tile can match. An incomplete list proves
        // nothing, so it must not end the call.
        if (facingEdges.complete && facingEdges.count == 0)
            return;
    }
    Polyline source, other;
    Projected sourceUV, otherUV;
    for (int32_t p = 0; p < tile.header->polyCount; ++p)
    {
        const NavPoly& poly = tile.polys[p];
        for (int j = 0; j < poly.vertCount; ++j)
        {
            const uint16_t nei = poly.neis[j];
            // A side of -1 accepts portals of every side; any other value restricts the work to
            // that side's edges.
            if ((nei & kNavPortalFlag) == 0 || (side != -1 && (nei & 0xFF) != side))
                continue;
            const int d = nei & 0xFF;
            const int facing = OppositeSide(d);
            EdgeDetailPolyline(tile, p, j, source);
            // Both edges are projected with the same side number, so their coordinates can be
            // compared directly.
            Project(source, facing, sourceUV);
            const float slab = SlabCoordinate(source.points[0], facing);
            const float sourceU0 = BorderU(&tile.verts[poly.verts[j] * 3], facing);
            const float sourceU1 = BorderU(&tile.verts[poly.verts[(j + 1) % poly.vertCount] * 3], facing);
            const float sourceMin = std::fmin(sourceU0, sourceU1), sourceMax = std::fmax(sourceU0, sourceU1);

            BorderMatch matches[kMaxBorderMatches];
            int matchCount = 0;
            // Whether target edge k of polygon q overlaps this edge; records it.
            auto matchEdge = [&](int32_t q, int k) {
                // This writes to matches without testing for room. Both loops that call it check
                // matchCount first, and they must keep doing so.
                const NavPoly& candidate = target->polys[q];
                const float* ta = &target->verts[candidate.verts[k] * 3];
                if (std::fabs(SlabCoordinate(ta, facing) - slab) > 0.01f)
                    return false;
                // Polyline points lie within 0.01 of their straight edge and
                // overlaps need 0.01 of padding at both ends, so edges whose
                // ranges along the border are apart can never match.
                const float* tb = &target->verts[candidate.verts[(k + 1) % candidate.vertCount] * 3];
                if (std::fmin(BorderU(ta, facing), BorderU(tb, facing)) > sourceMax ||
                    std::fmax(BorderU(ta, facing), BorderU(tb, facing)) < sourceMin)
                    return false;
                EdgeDetailPolyline(*target, q, k, other);
                Project(other, facing, otherUV);
                bool matched = false;
                for (int a = 0; a + 1 < sourceUV.count && !matched; ++a)
                {
                    for (int b = 0; b + 1 < otherUV.count && !matched; ++b)
                        matched = SegmentsOverlap(sourceUV, a, otherUV, b, threshold);
                }
                if (matched)
                {
                    matches[matchCount].ref = targetBase | static_cast<NavPolyRef>(q);
                    // The later start and the earlier end bound the common stretch: 0 to 4 against
                    // 1 to 6 gives 1 to 4.
                    matches[matchCount].umin = std::fmax(sourceUV.u[0], otherUV.u[0]);
                    matches[matchCount].umax = std::fmin(sourceUV.u[sourceUV.count - 1], otherUV.u[otherUV.count - 1]);
                    ++matchCount;
                }
                return matched;
            };
            if (facingEdges.complete && facing == facingEdges.side)
            {
                // A target polygon is linked at most once per source edge. The list is grouped by
                // polygon, so remembering the last match is enough; the scan below gets the same
                // effect from its break.
                int32_t matchedPoly = -1;
                for (int e = 0; e < facingEdges.count && matchCount < kMaxBorderMatches; ++e)
                {
                    if (facingEdges.poly[e] != matchedPoly && matchEdge(facingEdges.poly[e], facingEdges.edge[e]))
                        matchedPoly = facingEdges.poly[e];
                }
            }
            else
            {
                for (int32_t q = 0; q < target->header->polyCount && matchCount < kMaxBorderMatches; ++q)
                {
                    const NavPoly& candidate = target->polys[q];
                    for (int k = 0; k < candidate.vertCount; ++k)
                    {
                        if (candidate.neis[k] == (kNavPortalFlag | facing) && matchEdge(q, k))
                            break;
                    }
                }
            }

            const float* va = &tile.verts[poly.verts[j] * 3];
            const float* vb = &tile.verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            // The component of a vertex that runs along the border: index 2 is z, index 0 is x.
            const int axis = (d == 0 || d == 4) ? 2 : ((d == 2 || d == 6) ? 0 : -1);
            for (int m = 0; m < matchCount; ++m)
            {
                // The full range stands when no fraction can be computed, and the test below also
                // avoids dividing by zero.
                uint8_t bmin = 0, bmax = 255;
                if (axis >= 0 && vb[axis] != va[axis])
                {
                    float tmin = (matches[m].umin - va[axis]) / (vb[axis] - va[axis]);
                    float tmax = (matches[m].umax - va[axis]) / (vb[axis] - va[axis]);
                    // An edge that runs against the axis gives its fractions in reverse. From z =
                    // 10 to z = 0 with a shared stretch of 2 to 6, they are 0.8 and 0.4; swapped
                    // and packed, they become 102 and 204.
                    if (tmin > tmax)
                        std::swap(tmin, tmax);
                    bmin = EdgeFraction(tmin);
                    bmax = EdgeFraction(tmax);
                }
                pushLink(tile.firstLinks[p], matches[m].ref, static_cast<uint8_t>(j), static_cast<uint8_t>(d), bmin,
                         bmax);
            }
        }
    }
}
}  // namespace MoxelNav
