/*
 * Cuts obstacle shapes out of a baked navigation tile and writes what is left as a new tile.
 * CutTilePolygons turns each shape into hull planes, lets BuildDetailHulls find the connected
 * polygons it touches and outline the cut, then clips the polygon mesh with all hulls together and
 * sets the heights. CarveTile then has ClipDetailMeshes rebuild the detail surface of new
 * polygons, checks the 16-bit limits and calls WriteTile. Geometry stays relative to the tile
 * center until ClipDetailMeshes and WriteTile add the center back at the end.
 */
#include "Runtime/Navigation/Carving/CarveTile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Navigation/Carving/CarveHull.h"
#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Runtime/Navigation/ObstacleShapes.h"

using namespace MoxelNav;

namespace
{
constexpr float kDetailWeldTolerance = 0.01f;
// A little more than the weld tolerance, so growing the outline by it makes up for a point that
// simplifying dropped from within 0.01 of its neighbours' segment.
constexpr float kDetailOutlineOffset = 0.011f;
constexpr int kSmallWelderBuckets = 64;
// Just above the square root of 2, the reach of a mitred right-angle corner: growing by 0.5 moves
// such a corner by 0.7071, and the query box grows by 0.7075.
constexpr float kQueryGrowth = 1.415f;
constexpr float kPortalTolerance = 0.01f;
constexpr float kEdgeMaskDistanceSq = 0.0001f;
// Internal neighbour codes stop below the portal flag.
constexpr size_t kMaxTilePolygons = 0x7fff;
constexpr size_t kMaxIndex = 0xffff;
// The cut mesh's tolerance as a share of the tile size.
constexpr float kToleranceShare = 1.0f / 16384.0f;

bool BoxesOverlap(const Vector3f& aMin, const Vector3f& aMax, const Vector3f& bMin, const Vector3f& bMax)
{
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

// Leaves the part of the triangle inside all planes in scratchPolygon, which is empty when nothing
// is inside. Both arrays belong to the caller, so their storage can serve the next triangle.
void ClipTriangle(const DetailMesh& mesh, const DetailPolygonRecord& polygon, int32_t triangle,
                  const DynamicArray<Plane>& planes, DynamicArray<Vector3f>& scratchPolygon,
                  DynamicArray<Vector3f>& scratch)
{
    scratchPolygon.clear();
    for (int k = 0; k < 3; ++k)
        scratchPolygon.push_back(mesh.vertices[static_cast<size_t>(
            polygon.vertexStart + mesh.triangles[static_cast<size_t>(triangle)].v[k])]);
    ClipPolygonToPlanes(scratchPolygon, planes.data(), static_cast<int>(planes.size()), scratch);
}

// Gathers the corners of the clipped triangles in the welder's vertex array and records whether
// any part of them lay inside the planes.
class HullClipCallback : public QueryDetailBVTreeCallback
{
public:
    HullClipCallback(const DynamicArray<Plane>& planes, VertexWelder& welder) : m_Planes(planes), m_Welder(welder) {}

    void Process(const DetailMesh& mesh, const DetailPolygonRecord& polygon, const int32_t* triangles,
                 int count) override
    {
        for (int n = 0; n < count; ++n)
        {
            ClipTriangle(mesh, polygon, triangles[n], m_Planes, m_Polygon, m_Scratch);
            for (const Vector3f& v : m_Polygon)
                m_Welder.FindOrAdd(v);
            // Stays set across triangles and batches, so the caller has to reset it before each
            // polygon.
            hit = hit || !m_Polygon.empty();
        }
    }

    bool hit = false;

private:
    const DynamicArray<Plane>& m_Planes;
    VertexWelder& m_Welder;
    DynamicArray<Vector3f> m_Polygon{kMemTempAllocId};
    DynamicArray<Vector3f> m_Scratch{kMemTempAllocId};
};

// Clips triangles to a new polygon's edge planes and turns the remains into an indexed mesh. One
// welder serves the whole query, so neighbouring triangles share vertices even across batches.
class DetailClipCallback : public QueryDetailBVTreeCallback
{
public:
    DetailClipCallback(const DynamicArray<Plane>& planes, ClippedDetailMesh& out, float tolerance)
        : m_Planes(planes), m_Out(out), m_Welder(out.vertices, tolerance, kSmallWelderBuckets)
    {}

    void Process(const DetailMesh& mesh, const DetailPolygonRecord& polygon, const int32_t* triangles,
                 int count) override
    {
        for (int n = 0; n < count; ++n)
        {
            ClipTriangle(mesh, polygon, triangles[n], m_Planes, m_Polygon, m_Scratch);
            if (m_Polygon.size() < 2)
                continue;
            const int i0 = m_Welder.FindOrAdd(m_Polygon[0]);
            int i1 = m_Welder.FindOrAdd(m_Polygon[1]);
            // A clipped triangle is convex, so a fan around its first corner covers it: five
            // corners give 0-1-2, 0-2-3 and 0-3-4.
            for (size_t k = 2; k < m_Polygon.size(); ++k)
            {
                const int i2 = m_Welder.FindOrAdd(m_Polygon[k]);
                // Welding can merge the corners of a sliver; a triangle with two equal indices has
                // no area and is dropped.
                if (i0 != i1 && i1 != i2 && i0 != i2)
                {
                    // An index beyond 16 bits only raises a flag here; CarveTile then gives up on
                    // the whole tile.
                    if (static_cast<size_t>(std::max({i0, i1, i2})) > kMaxIndex)
                        m_Out.indexOverflow = true;
                    else
                        for (int index : {i0, i1, i2})
                            m_Out.triangles.push_back(static_cast<uint16_t>(index));
                }
                i1 = i2;
            }
        }
    }

private:
    const DynamicArray<Plane>& m_Planes;
    ClippedDetailMesh& m_Out;
    VertexWelder m_Welder;
    DynamicArray<Vector3f> m_Polygon{kMemTempAllocId};
    DynamicArray<Vector3f> m_Scratch{kMemTempAllocId};
};

// The outward vertical planes of a polygon's edges.
void EdgePlanes(const DynamicMesh& mesh, const DynamicMesh::Poly& poly, DynamicArray<Plane>& planes)
{
    DynamicArray<Vector2f> outline(kMemTempAllocId);
    for (int k = 0; k < poly.vertexCount; ++k)
    {
        const Vector3f& v = mesh.GetVertices()[poly.vertices[k]];
        outline.push_back(Vector2f(v.x, v.z));
    }
    // AppendOutlinePlanes only appends, so the previous polygon's planes have to go first.
    planes.clear();
    AppendOutlinePlanes(outline, planes);
}

// Gives the portal code of an edge on the tile's border, or 0 for any other edge. The direction
// tells which side the edge faces under the winding: one running toward lower z faces +x. In a
// sliver along the border both long edges can lie within 0.01 of it, and only the one facing out
// becomes a portal. a and b are world positions, like the header's bounds.
uint16_t BorderCode(const Vector3f& a, const Vector3f& b, const NavMeshTileHeader& header)
{
    const auto near = [](float p, float q, float border) {
        // Both ends must be close, so an edge that merely starts at the border does not count.
        return std::max(std::fabs(p - border), std::fabs(q - border)) < kPortalTolerance;
    };
    if (b.z - a.z < 0.0f && near(a.x, b.x, header.bmax[0]))
        return kNavPortalFlag | 0;
    if (b.x - a.x > 0.0f && near(a.z, b.z, header.bmax[2]))
        return kNavPortalFlag | 2;
    if (b.z - a.z > 0.0f && near(a.x, b.x, header.bmin[0]))
        return kNavPortalFlag | 4;
    if (b.x - a.x < 0.0f && near(a.z, b.z, header.bmin[2]))
        return kNavPortalFlag | 6;
    return 0;
}

// Null when ClipDetailMeshes made no entry for the polygon; WriteTile then gives a new polygon a
// plain fan.
const ClippedDetailMesh* FindClipped(const DynamicArray<ClippedDetailMesh>& clipped, size_t polygon)
{
    for (const ClippedDetailMesh& c : clipped)
        if (c.polygon == static_cast<int32_t>(polygon))
            return &c;
    return nullptr;
}

// Writes the cut mesh in the tile format; null when the allocation fails.
unsigned char* WriteTile(int& outSize, const DynamicMesh& mesh, const DynamicArray<ClippedDetailMesh>& clipped,
                         const TileSections& baked, const Vector3f& center)
{
    const DynamicArray<DynamicMesh::Poly>& polygons = mesh.GetPolygons();
    const DynamicArray<int32_t>& sources = mesh.GetPolygonData();
    const size_t polyCount = polygons.size();
    const size_t vertCount = mesh.GetVertices().size();
    size_t detailVerts = 0;
    size_t detailTris = 0;
    for (size_t p = 0; p < polyCount; ++p)
    {
        const DynamicMesh::Poly& poly = polygons[p];
        // These three cases must match those of the writing loop below, or the sections would be
        // sized for other data than they receive.
        if (const ClippedDetailMesh* c = poly.isNew ? FindClipped(clipped, p) : nullptr)
        {
            detailVerts += c->vertices.size();
            detailTris += c->triangles.size() / 3;
        }
        else if (poly.isNew)
            detailTris += static_cast<size_t>(poly.vertexCount - 2);
        else
        {
            detailVerts += baked.details[sources[p]].vertCount;
            detailTris += baked.details[sources[p]].triCount;
        }
    }
    // 12 bytes are the three floats of a vertex. The sections lie in the order of these terms, and
    // the cursor below steps through them by the same sizes.
    const size_t size = sizeof(NavMeshTileHeader) + 12 * vertCount + sizeof(NavPoly) * polyCount +
                        sizeof(NavPolyDetail) * polyCount + 12 * detailVerts + sizeof(NavDetailTri) * detailTris;
    unsigned char* data = static_cast<unsigned char*>(NavAlloc(size));
    if (data == nullptr)
        return nullptr;
    // Also clears the vertex and neighbour slots that polygons with few corners leave unused.
    std::memset(data, 0, size);
    outSize = static_cast<int>(size);

    NavMeshTileHeader& header = *reinterpret_cast<NavMeshTileHeader*>(data);
    // Keeps the baked fields that carving does not change, such as the bounds; the counts are
    // replaced next.
    header = *baked.header;
    header.polyCount = static_cast<int32_t>(polyCount);
    header.vertCount = static_cast<int32_t>(vertCount);
    header.detailMeshCount = static_cast<int32_t>(polyCount);
    header.detailVertCount = static_cast<int32_t>(detailVerts);
    header.detailTriCount = static_cast<int32_t>(detailTris);
    // No node section is written, so the copied count must not survive.
    header.bvNodeCount = 0;

    unsigned char* cursor = data + sizeof(NavMeshTileHeader);
    float* verts = reinterpret_cast<float*>(cursor);
    cursor += 12 * vertCount;
    NavPoly* polys = reinterpret_cast<NavPoly*>(cursor);
    cursor += sizeof(NavPoly) * polyCount;
    NavPolyDetail* details = reinterpret_cast<NavPolyDetail*>(cursor);
    cursor += sizeof(NavPolyDetail) * polyCount;
    float* dverts = reinterpret_cast<float*>(cursor);
    cursor += 12 * detailVerts;
    NavDetailTri* dtris = reinterpret_cast<NavDetailTri*>(cursor);

    for (size_t v = 0; v < vertCount; ++v)
    {
        const Vector3f world = mesh.GetVertices()[v] + center;
        verts[3 * v] = world.x;
        verts[3 * v + 1] = world.y;
        verts[3 * v + 2] = world.z;
    }
    const auto world = [&](uint16_t index) {
        return mesh.GetVertices()[index] + center;
    };
    uint32_t vertBase = 0;
    uint32_t triBase = 0;
    for (size_t p = 0; p < polyCount; ++p)
    {
        const DynamicMesh::Poly& poly = polygons[p];
        // The baked polygon this one came from; a cut piece takes its area from it.
        const NavPoly& source = baked.polys[sources[p]];
        NavPoly& out = polys[p];
        const int n = poly.vertexCount;
        std::copy(poly.vertices, poly.vertices + n, out.verts);
        std::copy(poly.neighbours, poly.neighbours + n, out.neis);
        // One bit per area: area 3 gives 8.
        out.flags = 1u << source.area;
        out.vertCount = poly.vertexCount;
        out.area = source.area;
        // 0 means no neighbour inside the tile. The baked portal codes were never handed to the
        // mesh, so border edges are recognised afresh here, on uncut polygons too.
        for (int j = 0; j < n; ++j)
            if (out.neis[j] == 0)
                out.neis[j] = BorderCode(world(poly.vertices[j]), world(poly.vertices[(j + 1) % n]), *baked.header);

        NavPolyDetail& detail = details[p];
        const ClippedDetailMesh* c = poly.isNew ? FindClipped(clipped, p) : nullptr;
        if (c != nullptr)
        {
            const size_t m = c->vertices.size();
            detail = NavPolyDetail{vertBase, triBase, static_cast<uint16_t>(m),
                                   static_cast<uint16_t>(c->triangles.size() / 3)};
            // In a vertex's mask, bit j says that it lies within 0.01 of the polygon's edge j in x
            // and z. A vertex at a corner normally has two bits.
            DynamicArray<uint32_t> masks(kMemTempAllocId);
            for (size_t k = 0; k < m; ++k)
            {
                const Vector3f& v = c->vertices[k];
                std::memcpy(dverts + 3 * (vertBase + k), &v.x, 12);
                uint32_t mask = 0;
                for (int j = 0; j < n; ++j)
                {
                    const Vector3f a = world(poly.vertices[j]);
                    const Vector3f b = world(poly.vertices[(j + 1) % n]);
                    float t;
                    if (SegmentDistanceSq2D(&v.x, &a.x, &b.x, t) < kEdgeMaskDistanceSq)
                        mask |= 1u << j;
                }
                masks.push_back(mask);
            }
            for (size_t t = 0; t < c->triangles.size(); t += 3)
            {
                const uint16_t i0 = c->triangles[t], i1 = c->triangles[t + 1], i2 = c->triangles[t + 2];
                // A triangle edge lies on the polygon's outline when its ends share an edge bit:
                // masks 3 and 2 share bit 1, while masks 1 and 2 share none. The flags 1, 4 and 16
                // stand for the edges 0-1, 1-2 and 2-0.
                uint16_t flags = 0;
                flags |= (masks[i0] & masks[i1]) != 0 ? 1 : 0;
                flags |= (masks[i1] & masks[i2]) != 0 ? 4 : 0;
                flags |= (masks[i2] & masks[i0]) != 0 ? 16 : 0;
                // Detail indices count the polygon's own n corners first, so vertex 0 of the
                // clipped mesh becomes index n. These triangles use only the clipped vertices.
                dtris[triBase + t / 3] = NavDetailTri{{static_cast<uint16_t>(n + i0), static_cast<uint16_t>(n + i1),
                                                       static_cast<uint16_t>(n + i2), flags}};
            }
            vertBase += static_cast<uint32_t>(m);
            triBase += static_cast<uint32_t>(c->triangles.size() / 3);
        }
        else if (poly.isNew)
        {
            // No extra vertices are needed, as the fan names only the polygon's own corners.
            detail = NavPolyDetail{0, triBase, 0, static_cast<uint16_t>(n - 2)};
            for (int j = 0; j <= n - 3; ++j)
            {
                // The edge from j + 1 to j + 2 is always on the outline; the first and last
                // triangles add the outline edges that meet at corner 0. A quad gets flags 5 and
                // 20, a single triangle 21.
                uint16_t flags = 4;
                flags |= j == 0 ? 1 : 0;
                flags |= j == n - 3 ? 16 : 0;
                dtris[triBase++] = NavDetailTri{{0, static_cast<uint16_t>(j + 1), static_cast<uint16_t>(j + 2), flags}};
            }
        }
        else
        {
            const NavPolyDetail& bakedDetail = baked.details[sources[p]];
            // Triangle indices are relative to the polygon, so the baked data is copied unchanged
            // and only the two bases differ. The baked detail vertices are already in world space.
            detail = NavPolyDetail{vertBase, triBase, bakedDetail.vertCount, bakedDetail.triCount};
            std::memcpy(dverts + 3 * vertBase, baked.detailVerts + 3 * bakedDetail.vertBase,
                        12u * bakedDetail.vertCount);
            std::copy(baked.detailTris + bakedDetail.triBase,
                      baked.detailTris + bakedDetail.triBase + bakedDetail.triCount, dtris + triBase);
            vertBase += bakedDetail.vertCount;
            triBase += bakedDetail.triCount;
        }
    }
    return data;
}
}  // namespace

// Appends one entry to hulls for each connected group of polygons near the obstacle. Grouping by
// neighbour links keeps stacked floors apart: two floors not linked through marked polygons get an
// outline each instead of one spanning both. Existing entries are kept, so several obstacles can
// collect into the same array.
void BuildDetailHulls(DynamicArray<DynamicMesh::DetailHull>& hulls, const DynamicArray<Plane>& obstaclePlanes,
                      const Vector3f& queryMin, const Vector3f& queryMax, const DetailMesh& detail,
                      const unsigned char* tile)
{
    const TileSections sections = SectionsOf(tile);
    const size_t polyCount = detail.polygons.size();
    DynamicArray<uint8_t> marked(kMemTempAllocId);
    DynamicArray<uint8_t> taken(kMemTempAllocId);
    marked.resize_initialized(polyCount, 0);
    taken.resize_initialized(polyCount, 0);
    for (size_t p = 0; p < polyCount; ++p)
    {
        const DetailPolygonRecord& record = detail.polygons[p];
        if (record.vertexCount == 0)
            continue;
        // The bounds take in the extra detail vertices, so a surface that rises above its flat
        // polygon is still found.
        Vector3f bmin = detail.vertices[static_cast<size_t>(record.vertexStart)];
        Vector3f bmax = bmin;
        for (int32_t k = 1; k < record.vertexCount; ++k)
        {
            const Vector3f& v = detail.vertices[static_cast<size_t>(record.vertexStart + k)];
            bmin = Vector3f(std::min(bmin.x, v.x), std::min(bmin.y, v.y), std::min(bmin.z, v.z));
            bmax = Vector3f(std::max(bmax.x, v.x), std::max(bmax.y, v.y), std::max(bmax.z, v.z));
        }
        marked[p] = BoxesOverlap(bmin, bmax, queryMin, queryMax) ? 1 : 0;
    }

    DynamicArray<int32_t> stack(kMemTempAllocId);
    DynamicArray<Vector3f> points(kMemTempAllocId);
    DynamicArray<Vector2f> footprint(kMemTempAllocId);
    for (size_t s = 0; s < polyCount; ++s)
    {
        if (!marked[s] || taken[s])
            continue;
        DynamicMesh::DetailHull& hull = hulls.emplace_back();
        taken[s] = 1;
        stack.push_back(static_cast<int32_t>(s));
        while (!stack.empty())
        {
            const int32_t p = stack.back();
            stack.pop_back();
            hull.polygons.push_back(p);
            const NavPoly& poly = sections.polys[p];
            for (int j = 0; j < poly.vertCount; ++j)
            {
                const uint16_t nei = poly.neis[j];
                // 0 is an edge without a neighbour and the flag marks a link out of the tile.
                // Other codes are a polygon index plus one, so 5 means polygon 4.
                if (nei == 0 || (nei & kNavPortalFlag) != 0)
                    continue;
                const size_t q = nei - 1u;
                if (marked[q] && !taken[q])
                {
                    // Set when pushed, not when popped, so a polygon reachable through two
                    // neighbours enters the group once.
                    taken[q] = 1;
                    stack.push_back(static_cast<int32_t>(q));
                }
            }
        }

        points.clear();
        VertexWelder welder(points, kDetailWeldTolerance, kSmallWelderBuckets);
        HullClipCallback callback(obstaclePlanes, welder);
        // Drops polygons whose surface does not enter the obstacle's planes by moving the last one
        // into the slot. i then stays, so that the moved polygon is tested as well.
        for (size_t i = 0; i < hull.polygons.size();)
        {
            callback.hit = false;
            QueryDetailBVTree(detail, detail.polygons[static_cast<size_t>(hull.polygons[i])], queryMin, queryMax,
                              callback);
            if (callback.hit)
                ++i;
            else
            {
                hull.polygons[i] = hull.polygons.back();
                hull.polygons.pop_back();
            }
        }
        if (!points.empty())
        {
            footprint.clear();
            for (const Vector3f& p : points)
                footprint.push_back(Vector2f(p.x, p.z));
            DynamicArray<Vector2f> outline(kMemTempAllocId);
            // One outline spans the whole group, so adjoining polygons are cut along the same
            // lines.
            ConvexHull2D(footprint, outline);
            SimplifyOutline(outline, kDetailWeldTolerance);
            // Fewer than three points enclose no area, as when the surface meets the obstacle only
            // along a line.
            if (outline.size() > 2)
            {
                OffsetOutline(outline, kDetailOutlineOffset);
                AppendOutlinePlanes(outline, hull.planes);
                continue;
            }
        }
        // Reached when there is nothing to cut. The entry stays in hulls, with neither polygons
        // nor planes.
        hull.polygons.clear();
    }
}

// Rebuilds the detail surface of cut polygons by clipping the triangles of the baked polygon they
// came from against their new edges. Entries refer to mesh polygons by index, so the mesh must not
// be reordered between this call and WriteTile.
void ClipDetailMeshes(DynamicArray<ClippedDetailMesh>& clipped, const DynamicMesh& mesh, const DetailMesh& detail,
                      const Vector3f& tileCenter, float tolerance)
{
    DynamicArray<Plane> planes(kMemTempAllocId);
    const DynamicArray<DynamicMesh::Poly>& polygons = mesh.GetPolygons();
    for (size_t k = 0; k < polygons.size(); ++k)
    {
        const DynamicMesh::Poly& poly = polygons[k];
        const DetailPolygonRecord& source = detail.polygons[static_cast<size_t>(mesh.GetPolygonData()[k])];
        if (!poly.isNew || source.vertexCount == poly.vertexCount)
            continue;
        EdgePlanes(mesh, poly, planes);
        Vector3f bmin = mesh.GetVertices()[poly.vertices[0]];
        Vector3f bmax = bmin;
        for (int s = 1; s < poly.vertexCount; ++s)
        {
            const Vector3f& v = mesh.GetVertices()[poly.vertices[s]];
            bmin = Vector3f(std::min(bmin.x, v.x), std::min(bmin.y, v.y), std::min(bmin.z, v.z));
            bmax = Vector3f(std::max(bmax.x, v.x), std::max(bmax.y, v.y), std::max(bmax.z, v.z));
        }
        // The margin keeps rounding from missing triangles at the polygon's border. y needs none,
        // as the query compares only x and z.
        const Vector3f grow(2.0f * tolerance, 0.0f, 2.0f * tolerance);
        ClippedDetailMesh& out = clipped.emplace_back();
        out.polygon = static_cast<int32_t>(k);
        // The callback refers to out and its vertices, so clipped must not grow while it is in
        // use.
        DetailClipCallback callback(planes, out, tolerance);
        QueryDetailBVTree(detail, source, bmin - grow, bmax + grow, callback);
        // Moved to world space only after the query, as the welder and the planes work relative to
        // the tile center. WriteTile copies these vertices without adding the center again.
        for (Vector3f& v : out.vertices)
            v = v + tileCenter;
    }
}

// A tile of size 64 gets a tolerance of 64 / 16384 = 0.00390625.
CutTile::CutTile(float tileSize) : mesh(tileSize * kToleranceShare) {}

// Leaves the cut polygons in cut.mesh and the baked detail surface in cut.detail, both relative to
// cut.center. It expects a fresh CutTile, because baked polygon p has to become mesh polygon p.
CarveStatus CutTilePolygons(CutTile& cut, const unsigned char* baked, int bakedSize, int shapeCount,
                            const CarveShape* shapes, float walkableHeight, float walkableRadius)
{
    if (shapeCount <= 0)
        return kCarveUnchanged;
    const NavMeshTileHeader& bakedHeader = *reinterpret_cast<const NavMeshTileHeader*>(baked);
    // The size test comes first, so that magic and version are read only from a buffer large
    // enough for a header.
    if (bakedSize < static_cast<int>(sizeof(NavMeshTileHeader)) || bakedHeader.magic != kNavTileMagic ||
        bakedHeader.version != kNavTileVersion)
        return kCarveFailed;
    // Carving reads only tiles that addTile accepted when their surface
    // loaded; it indexes with their numbers unchecked.
    MOXEL_ASSERT_MSG(NavTileDataIsSound(baked, bakedSize), "carving a tile that addTile would refuse");
    const TileSections sections = SectionsOf(baked);
    const Vector3f center((bakedHeader.bmin[0] + bakedHeader.bmax[0]) * 0.5f,
                          (bakedHeader.bmin[1] + bakedHeader.bmax[1]) * 0.5f,
                          (bakedHeader.bmin[2] + bakedHeader.bmax[2]) * 0.5f);
    cut.center = center;
    DetailMesh& detail = cut.detail;
    BuildDetailMesh(detail, baked, center);

    DynamicArray<DynamicMesh::DetailHull> hulls(kMemTempAllocId);
    DynamicArray<Plane> planes(kMemTempAllocId);
    Vector3f points[kMaxCarvePointCount];
    const Vector3f grow(kQueryGrowth * walkableRadius, kQueryGrowth * walkableHeight, kQueryGrowth * walkableRadius);
    for (int s = 0; s < shapeCount; ++s)
    {
        const CarveShape& shape = shapes[s];
        const int pointCount = CarveShapePoints(shape, center, points);
        // A shape of unknown kind or without a usable footprint is skipped, and the others still
        // cut.
        if (pointCount == 0 ||
            !BuildCarveHull(planes, shape, center, points, pointCount, walkableHeight, walkableRadius))
            continue;
        const Vector3f queryMin = shape.bounds.min - center - grow;
        // The hull reaches below the shape by the agent height but not above it, so only the lower
        // side of the box grows in y.
        const Vector3f queryMax = shape.bounds.max - center + Vector3f(grow.x, 0.0f, grow.z);
        BuildDetailHulls(hulls, planes, queryMin, queryMax, detail, baked);
    }

    DynamicMesh& mesh = cut.mesh;
    mesh.Reserve(static_cast<size_t>(bakedHeader.vertCount) * 2, static_cast<size_t>(bakedHeader.polyCount) * 2);
    for (int32_t v = 0; v < bakedHeader.vertCount; ++v)
        mesh.AddVertex(Vector3f(sections.verts[3 * v], sections.verts[3 * v + 1], sections.verts[3 * v + 2]) - center);
    // Added in baked order, since the hulls name polygons by baked index. The last argument comes
    // back through GetPolygonData and leads to the source's area and detail.
    for (int32_t p = 0; p < bakedHeader.polyCount; ++p)
        mesh.AddPolygonIndices(sections.polys[p].verts, sections.polys[p].vertCount, p);

    if (!mesh.ClipPolys(hulls.data(), hulls.size()))
        return kCarveUnchanged;
    // The obstacles removed every polygon. CarveTile passes this status on with null data and size
    // 0.
    if (mesh.GetPolygons().empty())
        return kCarveWritten;

    // Each vertex takes its height from the detail surface of the last new
    // polygon that uses it.
    DynamicArray<int32_t> heightSource(kMemTempAllocId);
    // -1 marks vertices that no new polygon uses; they keep the height they have.
    heightSource.resize_initialized(mesh.GetVertices().size(), -1);
    for (size_t p = 0; p < mesh.GetPolygons().size(); ++p)
    {
        const DynamicMesh::Poly& poly = mesh.GetPolygons()[p];
        if (poly.isNew)
            for (int s = 0; s < poly.vertexCount; ++s)
                heightSource[poly.vertices[s]] = mesh.GetPolygonData()[p];
    }
    for (size_t v = 0; v < heightSource.size(); ++v)
        if (heightSource[v] >= 0)
            mesh.SetVertexHeight(v, PickDetailPolyHeight(detail, heightSource[v], mesh.GetVertices()[v]));

    mesh.FinalizeMesh();
    // Checked on the final counts. With 32767 polygons the last one has index 32766 and neighbour
    // code 32767, which is 0x7fff.
    if (mesh.IndexOverflow() || mesh.GetPolygons().size() > kMaxTilePolygons)
        return kCarveFailed;
    return kCarveWritten;
}

CarveStatus CarveTile(unsigned char*& outData, int& outSize, const unsigned char* baked, int bakedSize, int shapeCount,
                      const CarveShape* shapes, float walkableHeight, float walkableRadius, float tileSize)
{
    // Set before any return, so a failed or unchanged carve leaves null and 0.
    outData = nullptr;
    outSize = 0;
    CutTile cut(tileSize);
    const CarveStatus status =
        CutTilePolygons(cut, baked, bakedSize, shapeCount, shapes, walkableHeight, walkableRadius);
    if (status != kCarveWritten || cut.mesh.GetPolygons().empty())
        return status;

    DynamicArray<ClippedDetailMesh> clipped(kMemTempAllocId);
    ClipDetailMeshes(clipped, cut.mesh, cut.detail, cut.center, tileSize * kToleranceShare);
    // WriteTile narrows these numbers to 16 bits, so they are checked before it runs. Corners and
    // clipped vertices share one index range: 5 corners leave room for 65531 vertices, the last
    // with index 65535.
    for (const ClippedDetailMesh& c : clipped)
        if (c.indexOverflow || c.triangles.size() / 3 > kMaxIndex ||
            c.vertices.size() + cut.mesh.GetPolygons()[static_cast<size_t>(c.polygon)].vertexCount > kMaxIndex + 1)
            return kCarveFailed;

    outData = WriteTile(outSize, cut.mesh, clipped, SectionsOf(baked), cut.center);
    return kCarveWritten;
}
