// The navigation bake over world-space triangles: tiles through Recast and
// the tile writer, the height mesh's tree, and drop links found on a
// scratch mesh of the baked tiles.
#include "Tools/DataBuilder/NavMeshBake.h"

#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Tools/NavTileWriter/NavTileWriter.h"

namespace
{
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr int kScratchQueryNodes = 64;

// The index is widened before it is multiplied, so 3 * index cannot overflow an int on large
// geometry.
Vector3f VertexAt(const std::vector<float>& verts, int index)
{
    return Vector3f(verts[3 * static_cast<size_t>(index)], verts[3 * static_cast<size_t>(index) + 1],
                    verts[3 * static_cast<size_t>(index) + 2]);
}

// The cross product is left unnormalised: its length is twice the triangle's area, and 0 for a
// degenerate one, which callers must test before dividing by it.
Vector3f TriangleNormal(const NavMeshBakeGeometry& geometry, int triangle)
{
    const int* t = &geometry.tris[3 * static_cast<size_t>(triangle)];
    const Vector3f a = VertexAt(geometry.verts, t[0]);
    return Cross(VertexAt(geometry.verts, t[1]) - a, VertexAt(geometry.verts, t[2]) - a);
}

// Tile addresses are inclusive at both ends, so a single tile has minX equal to maxX. The tiles' y
// runs along world z; the heights are world y.
struct TileRange
{
    int minX, minY, maxX, maxY;
    float minHeight, maxHeight;
};

// The tiles the geometry's bounds cover; false, with the failure, for
// geometry that is not finite or would take too many tiles or cells.
bool TilesOver(const std::vector<float>& verts, const RecastBakeSettings& settings, TileRange& range,
               std::string& failure)
{
    float lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        lo[axis] = std::numeric_limits<float>::max();
        hi[axis] = std::numeric_limits<float>::lowest();
    }
    for (size_t i = 0; i < verts.size(); ++i)
    {
        if (!std::isfinite(verts[i]))
        {
            failure = "a vertex of the geometry is not finite";
            return false;
        }
        lo[i % 3] = std::min(lo[i % 3], verts[i]);
        hi[i % 3] = std::max(hi[i % 3], verts[i]);
    }
    // Tile addresses are worked out in double and checked before the cast, because converting an
    // out-of-range value to int is undefined. With 64 cells of 0.25 a tile is 16 units wide, so x
    // from -1 to 33 covers tiles -1 to 2.
    const double tileWorld = static_cast<double>(settings.tileCells) * settings.cellSize;
    const double minX = std::floor(lo[0] / tileWorld), maxX = std::floor(hi[0] / tileWorld);
    const double minY = std::floor(lo[2] / tileWorld), maxY = std::floor(hi[2] / tileWorld);
    if (std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)}) >
        std::numeric_limits<int>::max())
    {
        failure = "the geometry lies beyond the tiles' coordinates";
        return false;
    }
    // The +1 counts both end tiles: -1 to 2 is 4 tiles. In double the product cannot wrap round
    // and slip under the limit.
    const double tiles = (maxX - minX + 1.0) * (maxY - minY + 1.0);
    if (tiles > kMaxBakeTiles)
    {
        failure = FormatString("the geometry covers %.0f tiles, more than %d", tiles, kMaxBakeTiles);
        return false;
    }
    // The border on each side is the agent's radius in whole cells plus 3. With 64 cells of 0.25
    // and a radius of 0.5 that is 64 + 2 * (2 + 3) = 74 cells.
    const double cellsPerSide = settings.tileCells + 2.0 * (std::ceil(settings.agentRadius / settings.cellSize) + 3.0);
    if (cellsPerSide > kMaxTileCellsPerSide)
    {
        failure = FormatString("a tile of %.0f cells a side is more than %d", cellsPerSide, kMaxTileCellsPerSide);
        return false;
    }
    range = TileRange{
        static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX), static_cast<int>(maxY), lo[1], hi[1]};
    return true;
}

// Depth first over triangles [begin, end) of the order: a leaf for few
// triangles, else a node over them and the halves split at the median of
// the longest axis of their centres.
void SubdivideHeightMesh(const HeightMeshData& mesh, std::vector<int>& order, int begin, int end,
                         std::vector<HeightMeshBVNode>& nodes)
{
    // The node is kept by index, not by reference, because the recursion grows the vector and may
    // move its storage.
    const size_t at = nodes.size();
    nodes.push_back(HeightMeshBVNode{});
    Vector3f lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max());
    Vector3f hi = -lo;
    for (int k = begin; k < end; ++k)
    {
        for (int corner = 0; corner < 3; ++corner)
        {
            const Vector3f& v = mesh.m_Vertices[mesh.m_Indices[3 * static_cast<size_t>(order[k]) + corner]];
            lo = Vector3f(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
            hi = Vector3f(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
        }
    }
    nodes[at].min = lo;
    nodes[at].max = hi;
    if (end - begin <= kHeightMeshLeafTriangles)
    {
        // A leaf names a run of positions in the order, counted in triangles and not in indices.
        // It matches the mesh only once BuildHeightMesh has rewritten the indices in that order.
        nodes[at].i = begin;
        nodes[at].n = end - begin;
        return;
    }
    const Vector3f extent = hi - lo;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    // Returns the sum of the three corners, three times the centre, which sorts the same way
    // without a division.
    auto centre = [&mesh, axis](int triangle) {
        float sum = 0.0f;
        for (int corner = 0; corner < 3; ++corner)
            sum += (&mesh.m_Vertices[mesh.m_Indices[3 * static_cast<size_t>(triangle) + corner]].x)[axis];
        return sum;
    };
    // Stable, so triangles with equal centres keep their order and the same input gives the same
    // tree.
    std::stable_sort(order.begin() + begin, order.begin() + end,
                     [&centre](int a, int b) { return centre(a) < centre(b); });
    // Splitting by count leaves both halves non-empty even when all the centres coincide, so the
    // recursion ends.
    const int middle = begin + (end - begin) / 2;
    SubdivideHeightMesh(mesh, order, begin, middle, nodes);
    SubdivideHeightMesh(mesh, order, middle, end, nodes);
    // Set after both halves are in, when the size of the subtree is known: minus that size, itself
    // included. For 10 triangles the halves of 5 each split into 2 and 3, which makes 7 nodes, so
    // the root holds -7 and its two children -3. A count of 0 marks an inner node, as a leaf has
    // at least one triangle.
    nodes[at].i = -static_cast<int32_t>(nodes.size() - at);
    nodes[at].n = 0;
}

// A scratch live mesh over the baked tiles: it refuses what the player's
// would, and finds where ledges land.
class ScratchNavMesh
{
public:
    explicit ScratchNavMesh(const MoxelNav::NavMeshParams& params) : m_Mesh(MoxelNav::dtNavMesh::create())
    {
        // The query doubles as the sign that set-up worked. If the mesh cannot be made or
        // initialised it stays null, and Add then reports failure and Nearest finds nothing.
        if (m_Mesh != nullptr && !MoxelNav::NavStatusFailed(m_Mesh->init(params)))
            m_Query = MoxelNav::dtNavMeshQuery::create(m_Mesh, kScratchQueryNodes);
    }
    ~ScratchNavMesh()
    {
        // The query was created over the mesh, so it goes first.
        MoxelNav::dtNavMeshQuery::destroy(m_Query);
        MoxelNav::dtNavMesh::destroy(m_Mesh);
    }
    // The object owns both pointers, and a copy would destroy them a second time.
    ScratchNavMesh(const ScratchNavMesh&) = delete;
    ScratchNavMesh& operator=(const ScratchNavMesh&) = delete;

    // The mesh uses the bytes in place; they outlive it.
    MoxelNav::NavStatus Add(DynamicArray<uint8_t>& bytes)
    {
        if (m_Query == nullptr)
            return MoxelNav::NavStatusFailure | MoxelNav::NavStatusOutOfMemory;
        return m_Mesh->addTile(bytes.data(), static_cast<int>(bytes.size()), 0, 1, nullptr);
    }

    // The nearest point of a polygon within the box, if there is one.
    bool Nearest(const Vector3f& centre, const Vector3f& halfExtents, Vector3f& nearest) const
    {
        if (m_Query == nullptr)
            return false;
        const MoxelNav::dtQueryFilter filter = MoxelNav::MakeUniformQueryFilter(0xFFFFFFFFu);
        // Left at 0 when no polygon is found, which is what the result rests on. The query's
        // status is not looked at.
        MoxelNav::NavPolyRef ref = 0;
        m_Query->findNearestPoly(&centre.x, &halfExtents.x, filter, &ref, &nearest.x);
        return ref != 0;
    }

private:
    MoxelNav::dtNavMesh* m_Mesh;
    MoxelNav::dtNavMeshQuery* m_Query = nullptr;
};

// Per polygon, its longest wall edge beyond which the ground lies lower
// than the climb and no lower than the drop.
void AddDropLinks(const std::vector<NavTileSource>& sources, const NavMeshBakeSettings& settings,
                  const ScratchNavMesh& scratch, std::vector<AutoOffMeshLinkData>& links)
{
    const RecastBakeSettings& recast = settings.recast;
    // How far past the edge to look for ground, measured level from the edge's middle.
    const float reach = 2.0f * recast.agentRadius + 2.0f * recast.cellSize;
    // Half the height between the climb and the deepest drop. The probe sits in the middle of that
    // band and the search box reaches this far up and down. With climb 0.4, drop 2.4 and a ledge
    // at height 5, the span is 1, the probe is at 3.6 and the box covers 2.6 to 4.6.
    const float span = 0.5f * (settings.maxDrop - recast.agentClimb);
    for (const NavTileSource& source : sources)
    {
        for (const NavTileSource::Polygon& polygon : source.polys)
        {
            const int n = static_cast<int>(polygon.verts.size());
            Vector3f centroid(0.0f, 0.0f, 0.0f);
            for (uint16_t v : polygon.verts)
                centroid = centroid + VertexAt(source.verts, v) / static_cast<float>(n);
            float longest = 0.0f;
            AutoOffMeshLinkData best{};
            for (int j = 0; j < n; ++j)
            {
                // Only an edge with neighbour value 0 is a wall; one that joins another polygon is
                // no ledge.
                if (polygon.neis[j] != 0)
                    continue;
                const Vector3f a = VertexAt(source.verts, polygon.verts[j]);
                const Vector3f b = VertexAt(source.verts, polygon.verts[(j + 1) % n]);
                const Vector3f middle = (a + b) * 0.5f;
                // The edge turned a quarter in the ground plane, so its length is the edge's level
                // length. An edge from (0,0,0) to (4,0,0) gives (0,0,-4). The sign depends on the
                // winding and is settled below.
                Vector3f outward(b.z - a.z, 0.0f, a.x - b.x);
                const float length = Magnitude(outward);
                // Tested before the search to spare queries that could not win. It also drops an
                // edge of no level length, which could not be normalised below.
                if (length <= longest)
                    continue;
                outward = outward / length;
                // Away from the centroid is outwards, whichever way the polygon is wound.
                if (Dot(outward, middle - centroid) < 0.0f)
                    outward = -outward;
                const Vector3f probe(middle.x + outward.x * reach, middle.y - recast.agentClimb - span,
                                     middle.z + outward.z * reach);
                Vector3f landing;
                if (!scratch.Nearest(probe, Vector3f(recast.cellSize, span, recast.cellSize), landing))
                    continue;
                const float drop = middle.y - landing.y;
                // Measured at the landing itself. A drop equal to the climb is left out, one equal
                // to maxDrop is kept.
                if (drop <= recast.agentClimb || drop > settings.maxDrop)
                    continue;
                // Raised only once a landing is found, so a long edge over nothing does not shut
                // out a shorter one with ground below.
                longest = length;
                best = AutoOffMeshLinkData{middle, landing, recast.agentRadius, kDropLinkType, settings.dropArea, 0};
            }
            if (longest > 0.0f)
                links.push_back(best);
        }
    }
}
}  // namespace

void NavMeshBakeGeometry::AddBox(const Matrix4x4f& localToWorld, const Vector3f& center, const Vector3f& size,
                                 unsigned char mark)
{
    // Corner numbers are local to the box; adding the vertices already present lets several boxes
    // share the arrays.
    const int base = static_cast<int>(verts.size() / 3);
    Vector3f corners[8];
    for (int k = 0; k < 8; ++k)
    {
        // Bits 0, 1 and 2 of the corner number choose the side in x, y and z, so corner 5 is at
        // +x, -y, +z.
        const Vector3f local(center.x + size.x * ((k & 1) ? 0.5f : -0.5f), center.y + size.y * ((k & 2) ? 0.5f : -0.5f),
                             center.z + size.z * ((k & 4) ? 0.5f : -0.5f));
        corners[k] = localToWorld.MultiplyPoint3(local);
        verts.insert(verts.end(), {corners[k].x, corners[k].y, corners[k].z});
    }
    const Vector3f middle = localToWorld.MultiplyPoint3(center);
    // Each face as two triangles of corner numbers (bit 0 x, bit 1 y, bit 2 z).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& face : kFaces)
    {
        const int halves[2][3] = {{face[0], face[1], face[2]}, {face[0], face[2], face[3]}};
        for (const auto& half : halves)
        {
            int a = half[0], b = half[1], c = half[2];
            const Vector3f normal = Cross(corners[b] - corners[a], corners[c] - corners[a]);
            // A normal pointing back at the box's middle means the triangle is wound inwards, and
            // swapping two corners turns it. Testing after the transform also covers a matrix that
            // mirrors.
            if (Dot(normal, (corners[a] + corners[b] + corners[c]) / 3.0f - middle) < 0.0f)
                std::swap(b, c);
            tris.insert(tris.end(), {base + a, base + b, base + c});
            // One mark per triangle, 12 for a box, keeps marks in step with tris as BakeNavMesh
            // asserts.
            marks.push_back(mark);
        }
    }
}

HeightMeshData BuildHeightMesh(const NavMeshBakeGeometry& geometry, float maxSlopeDegrees)
{
    HeightMeshData mesh;
    const float threshold = std::cos(maxSlopeDegrees * kDegreesToRadians);
    std::map<int, int32_t> remap;
    for (int k = 0; k < geometry.TriangleCount(); ++k)
    {
        const Vector3f normal = TriangleNormal(geometry, k);
        const float length = Magnitude(normal);
        // The zero-length test comes before the division. For a 45 degree limit the threshold is
        // about 0.707, so a unit normal with y of 0.8 is kept and one with 0.6 dropped. A downward
        // face has a negative y and goes too.
        if (geometry.marks[static_cast<size_t>(k)] == RC_NULL_AREA || length <= 0.0f || normal.y / length <= threshold)
            continue;
        for (int corner = 0; corner < 3; ++corner)
        {
            const int vertex = geometry.tris[3 * static_cast<size_t>(k) + corner];
            // Corners that share a source vertex share the new one, and vertices no kept triangle
            // uses are left out. The value offered is the next free index, and it is stored only
            // when the vertex is new.
            const auto [found, added] = remap.emplace(vertex, static_cast<int32_t>(mesh.m_Vertices.size()));
            if (added)
                mesh.m_Vertices.push_back(VertexAt(geometry.verts, vertex));
            mesh.m_Indices.push_back(found->second);
        }
    }
    const int triangles = static_cast<int>(mesh.m_Indices.size() / 3);
    // With nothing walkable there is no root node for the bounds to be read from, so the mesh is
    // returned empty.
    if (triangles == 0)
        return mesh;
    std::vector<int> order(static_cast<size_t>(triangles));
    for (int k = 0; k < triangles; ++k)
        order[static_cast<size_t>(k)] = k;
    std::vector<HeightMeshBVNode> nodes;
    SubdivideHeightMesh(mesh, order, 0, triangles, nodes);
    // The leaves name runs of the reordered triangles.
    DynamicArray<int32_t> indices(kMemDynamicArrayId);
    // Built apart from the old list, which is still being read. If the order begins with 2, the
    // first three indices are those of old triangle 2.
    for (int triangle : order)
    {
        for (int corner = 0; corner < 3; ++corner)
            indices.push_back(mesh.m_Indices[3 * static_cast<size_t>(triangle) + corner]);
    }
    mesh.m_Indices = std::move(indices);
    mesh.m_Nodes.assign(nodes.begin(), nodes.end());
    mesh.m_Bounds.center = (nodes[0].min + nodes[0].max) * 0.5f;
    mesh.m_Bounds.extents = (nodes[0].max - nodes[0].min) * 0.5f;
    return mesh;
}

bool BakeNavMesh(const NavMeshBakeGeometry& geometry, const NavMeshBakeSettings& settings, NavMeshData& data,
                 std::string& failure, std::vector<std::unique_ptr<RecastTile>>* recastTiles)
{
    MOXEL_ASSERT(geometry.marks.size() == geometry.tris.size() / 3);
    const RecastBakeSettings& base = settings.recast;
    const float tileWorld = static_cast<float>(base.tileCells) * base.cellSize;
    // Set before the scratch mesh is made below, since that is initialised from these same
    // parameters.
    data.SetNavMeshParams({tileWorld, base.agentHeight, base.agentRadius, base.agentClimb, base.cellSize});
    // Clearing first means baking again into the same asset replaces its content. Geometry without
    // triangles then succeeds with the parameters set and no tiles.
    data.GetNavMeshTiles().clear();
    data.GetHeightMeshes().clear();
    data.GetOffMeshLinks().clear();
    if (geometry.tris.empty())
        return true;
    TileRange range{};
    if (!TilesOver(geometry.verts, base, range, failure))
        return false;
    RecastBakeSettings recast = base;
    // All tiles get the same vertical range, taken from the whole geometry with a margin. Heights
    // 0 to 10 and an agent 2 high give -1 to 13.
    recast.tileOriginY = range.minHeight - 1.0f;
    recast.tileTopY = range.maxHeight + base.agentHeight + 1.0f;
    std::vector<NavTileSource> sources;
    ScratchNavMesh scratch(data.GetNavMeshParams());
    for (int y = range.minY; y <= range.maxY; ++y)
    {
        for (int x = range.minX; x <= range.maxX; ++x)
        {
            std::unique_ptr<RecastTile> tile =
                BakeRecastTile(geometry.verts, geometry.tris, recast, x, y, geometry.marks);
            if (tile == nullptr)
            {
                failure = FormatString("Recast could not bake tile (%d, %d)", x, y);
                return false;
            }
            // A tile without polygons is skipped before anything is stored, so entry i of the
            // sources, the stored tiles and this bake's Recast tiles stays the same tile.
            if (tile->mesh->npolys == 0)
                continue;
            NavTileSource source;
            if (!NavTileSourceFromRecast(*tile->mesh, *tile->detail, x, y, source))
            {
                failure = FormatString("tile (%d, %d) has an area mark the engine has no area for", x, y);
                return false;
            }
            const std::vector<unsigned char> blob = WriteNavTile(source);
            if (blob.empty())
            {
                failure = FormatString("tile (%d, %d) does not fit the tile format", x, y);
                return false;
            }
            data.GetNavMeshTiles().emplace_back();
            DynamicArray<uint8_t>& bytes = data.GetNavMeshTiles().back().m_MeshData;
            bytes.assign(blob.begin(), blob.end());
            // The source is moved only after the writer has used it, and is kept because the drop
            // links need its polygons and a refusal its address.
            sources.push_back(std::move(source));
            if (recastTiles != nullptr)
                recastTiles->push_back(std::move(tile));
        }
    }
    // Added once the list no longer grows, so the bytes stay where the mesh sees them.
    for (size_t i = 0; i < sources.size(); ++i)
    {
        const MoxelNav::NavStatus status = scratch.Add(data.GetNavMeshTiles()[i].m_MeshData);
        if (MoxelNav::NavStatusFailed(status))
        {
            failure = FormatString("the navigation mesh refuses tile (%d, %d): status %x", sources[i].tileX,
                                   sources[i].tileY, status);
            return false;
        }
    }
    if (settings.heightMesh)
    {
        // Made from the whole input geometry rather than from the tiles, so there is at most one,
        // and none when no triangle is walkable.
        HeightMeshData heightMesh = BuildHeightMesh(geometry, base.maxSlopeDegrees);
        if (!heightMesh.m_Indices.empty())
            data.GetHeightMeshes().push_back(std::move(heightMesh));
    }
    // Runs once all tiles are in the scratch mesh, so a ledge can land on another tile. A maxDrop
    // no greater than the climb would leave no height to search.
    if (settings.maxDrop > base.agentClimb)
        AddDropLinks(sources, settings, scratch, data.GetOffMeshLinks());
    return true;
}
