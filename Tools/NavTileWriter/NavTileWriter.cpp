// Writing tile blobs: sections in order, the bounding-volume tree depth
// first with negative skips, and Recast's tiles converted to the engine's
// units and codes.
#include "Tools/NavTileWriter/NavTileWriter.h"

#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/NavMesh/NavMeshTileFormat.h"

using namespace MoxelNav;

namespace
{
// One polygon's box in quantised units from the tile's low corner, with the polygon's index, which
// ends up in its leaf.
struct TreeItem
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t poly;
};

// Counts steps of 1 / factor above the origin and drops the fraction: with factor 2 and origin 10,
// 11.3 gives 2.6, stored as 2. The clamp is needed because converting a float outside the range of
// uint16_t is undefined.
uint16_t Quantise(float value, float origin, float factor)
{
    const float q = (value - origin) * factor;
    return static_cast<uint16_t>(std::clamp(q, 0.0f, 65535.0f));
}

// Depth first: a leaf for one item, else a node over its items, then the
// halves split at the median of the longest axis.
void Subdivide(std::vector<TreeItem>& items, int begin, int end, std::vector<NavBVNode>& nodes)
{
    // The index is kept because the recursive calls grow the vector and may move it, which leaves
    // 'node' dangling; after them the node is reached through nodes[at]. The range must hold at
    // least one item, or the recursion would not end.
    const size_t at = nodes.size();
    nodes.push_back(NavBVNode{});
    NavBVNode& node = nodes[at];
    if (end - begin == 1)
    {
        std::copy(items[begin].bmin, items[begin].bmin + 3, node.bmin);
        std::copy(items[begin].bmax, items[begin].bmax + 3, node.bmax);
        // A leaf's index is zero or more, which tells it from an inner node, whose i is negative.
        node.i = items[begin].poly;
        return;
    }
    uint16_t bmin[3] = {0xFFFF, 0xFFFF, 0xFFFF}, bmax[3] = {0, 0, 0};
    for (int i = begin; i < end; ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            bmin[k] = std::min(bmin[k], items[i].bmin[k]);
            bmax[k] = std::max(bmax[k], items[i].bmax[k]);
        }
    }
    std::copy(bmin, bmin + 3, node.bmin);
    std::copy(bmax, bmax + 3, node.bmax);
    int axis = 0;
    for (int k = 1; k < 3; ++k)
    {
        // Only a strictly longer axis takes over, so ties keep the lower one: extents 8, 3, 8
        // split on axis 0.
        if (bmax[k] - bmin[k] > bmax[axis] - bmin[axis])
            axis = k;
    }
    // Sorts by the low edge of the boxes, and only within this call's range, so the other half of
    // an outer split keeps its items.
    std::sort(items.begin() + begin, items.begin() + end,
              [axis](const TreeItem& a, const TreeItem& b) { return a.bmin[axis] < b.bmin[axis]; });
    // Two or more items leave at least one on each side; five split into two and three.
    const int middle = begin + (end - begin) / 2;
    Subdivide(items, begin, middle, nodes);
    Subdivide(items, middle, end, nodes);
    // The size of the subtree, this node included, is how far a reader moves on to pass it when
    // its box is missed. Three items give a root at 0 with -5, a leaf at 1 and an inner node at 2
    // with -3 over leaves 3 and 4.
    nodes[at].i = -static_cast<int32_t>(nodes.size() - at);
}

// Copies the values as they lie in memory, so T must be trivially copyable and its layout is the
// layout of the blob.
template <class T> void Append(std::vector<unsigned char>& out, const T* values, size_t count)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T) * count);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (count > 0)
        std::memcpy(out.data() + at, values, sizeof(T) * count);
}
}  // namespace

// Refused input gives an empty blob. The order of the passes matters: the detail vertices settle
// the height range, the tree is quantised from the header's final bmin, and the counts are set
// before the size is computed.
std::vector<unsigned char> WriteNavTile(const NavTileSource& source)
{
    const size_t vertCount = source.verts.size() / 3;
    // Up to 0x7FFF polygons, a neighbour stored as index + 1 leaves the top bit of 16 free. The
    // negated comparison also refuses a NaN cell size, which '<= 0' would let through.
    if (vertCount > 0xFFFF || source.polys.size() > 0x7FFF || !(source.cellSize > 0.0f))
        return {};
    std::vector<NavPoly> polys(source.polys.size());
    std::vector<NavPolyDetail> details(source.polys.size());
    std::vector<float> detailVerts;
    std::vector<NavDetailTri> detailTris;
    for (size_t p = 0; p < source.polys.size(); ++p)
    {
        const NavTileSource::Polygon& in = source.polys[p];
        const size_t n = in.verts.size();
        if (n < 3 || n > kNavMaxPolyVerts || in.neis.size() != n || in.area >= kNavAreaCount)
            return {};
        NavPoly& poly = polys[p];
        poly = NavPoly{};
        for (size_t j = 0; j < n; ++j)
        {
            if (in.verts[j] >= vertCount)
                return {};
            poly.verts[j] = in.verts[j];
            poly.neis[j] = in.neis[j];
        }
        poly.vertCount = static_cast<uint8_t>(n);
        poly.area = in.area;
        // One bit for each area: area 3 gives 8.
        poly.flags = 1u << in.area;

        NavPolyDetail& detail = details[p];
        // Taken before this polygon's own data is appended, so both bases point at its first
        // entry.
        detail.vertBase = static_cast<uint32_t>(detailVerts.size() / 3);
        detail.triBase = static_cast<uint32_t>(detailTris.size());
        if (p < source.details.size())
        {
            const NavTileSource::Detail& d = source.details[p];
            detail.vertCount = static_cast<uint16_t>(d.verts.size() / 3);
            detail.triCount = static_cast<uint16_t>(d.tris.size());
            detailVerts.insert(detailVerts.end(), d.verts.begin(), d.verts.end());
            for (const auto& tri : d.tris)
                detailTris.push_back(NavDetailTri{{tri[0], tri[1], tri[2], 0}});
        }
        else
        {
            // Without a detail mesh the polygon becomes a fan around corner 0: five corners give
            // (0,1,2), (0,2,3) and (0,3,4), with no added vertices.
            detail.triCount = static_cast<uint16_t>(n - 2);
            for (size_t j = 1; j + 1 < n; ++j)
                detailTris.push_back(NavDetailTri{{0, static_cast<uint16_t>(j), static_cast<uint16_t>(j + 1), 0}});
        }
    }

    NavMeshTileHeader header{};
    header.magic = kNavTileMagic;
    header.version = kNavTileVersion;
    header.x = source.tileX;
    header.y = source.tileY;
    std::copy(source.bmin, source.bmin + 3, header.bmin);
    std::copy(source.bmax, source.bmax + 3, header.bmax);
    // The vertical bounds are measured, replacing the source's; x and z stay as given. Starting
    // from a real vertex keeps the source's own y bounds from widening the range.
    float ymin = vertCount > 0 ? source.verts[1] : source.bmin[1], ymax = ymin;
    auto widen = [&](const std::vector<float>& verts) {
        for (size_t i = 1; i < verts.size(); i += 3)
        {
            ymin = std::min(ymin, verts[i]);
            ymax = std::max(ymax, verts[i]);
        }
    };
    widen(source.verts);
    widen(detailVerts);
    header.bmin[1] = ymin;
    header.bmax[1] = ymax;
    header.bvQuantFactor = 1.0f / source.cellSize;

    std::vector<NavBVNode> nodes;
    if (source.withTree && !polys.empty())
    {
        std::vector<TreeItem> items(polys.size());
        for (size_t p = 0; p < polys.size(); ++p)
        {
            float lo[3], hi[3];
            const float* first = &source.verts[polys[p].verts[0] * 3];
            std::copy(first, first + 3, lo);
            std::copy(first, first + 3, hi);
            for (int j = 1; j < polys[p].vertCount; ++j)
            {
                const float* v = &source.verts[polys[p].verts[j] * 3];
                for (int k = 0; k < 3; ++k)
                {
                    lo[k] = std::min(lo[k], v[k]);
                    hi[k] = std::max(hi[k], v[k]);
                }
            }
            // Detail vertices widen the box in height alone; x and z come from the corners.
            for (int t = 0; t < details[p].vertCount; ++t)
            {
                const float* v = &detailVerts[(details[p].vertBase + t) * 3];
                lo[1] = std::min(lo[1], v[1]);
                hi[1] = std::max(hi[1], v[1]);
            }
            for (int k = 0; k < 3; ++k)
            {
                // Both ends count from header.bmin, whose y is by now the lowest vertex of all, so
                // no height falls below zero.
                items[p].bmin[k] = Quantise(lo[k], header.bmin[k], header.bvQuantFactor);
                items[p].bmax[k] = Quantise(hi[k], header.bmin[k], header.bvQuantFactor);
            }
            items[p].poly = static_cast<int32_t>(p);
        }
        Subdivide(items, 0, static_cast<int>(items.size()), nodes);
    }

    header.polyCount = static_cast<int32_t>(polys.size());
    header.vertCount = static_cast<int32_t>(vertCount);
    header.detailMeshCount = static_cast<int32_t>(details.size());
    header.detailVertCount = static_cast<int32_t>(detailVerts.size() / 3);
    header.detailTriCount = static_cast<int32_t>(detailTris.size());
    header.bvNodeCount = static_cast<int32_t>(nodes.size());

    std::vector<unsigned char> blob;
    // NavTileDataSize works from the header, so every count has to be filled in by now.
    blob.reserve(static_cast<size_t>(NavTileDataSize(header)));
    Append(blob, &header, 1);
    Append(blob, source.verts.data(), source.verts.size());
    Append(blob, polys.data(), polys.size());
    Append(blob, details.data(), details.size());
    Append(blob, detailVerts.data(), detailVerts.size());
    Append(blob, detailTris.data(), detailTris.size());
    Append(blob, nodes.data(), nodes.size());
    return blob;
}

// Turns cell coordinates into world units and neighbour codes into the writer's: 0 for none, index
// + 1 for a polygon, kNavPortalFlag with a side for a tile border. When it returns false, the
// source is left partly filled.
bool NavTileSourceFromRecast(const rcPolyMesh& mesh, const rcPolyMeshDetail& detail, int tileX, int tileY,
                             NavTileSource& source)
{
    source = NavTileSource{};
    source.tileX = tileX;
    source.tileY = tileY;
    std::copy(mesh.bmin, mesh.bmin + 3, source.bmin);
    std::copy(mesh.bmax, mesh.bmax + 3, source.bmax);
    source.cellSize = mesh.cs;
    source.verts.resize(static_cast<size_t>(mesh.nverts) * 3);
    for (int i = 0; i < mesh.nverts; ++i)
    {
        // Heights scale by ch, x and z by cs: with bmin 10 and cs 0.25, x cell 8 lies at 12.
        const unsigned short* v = &mesh.verts[i * 3];
        source.verts[i * 3 + 0] = mesh.bmin[0] + v[0] * mesh.cs;
        source.verts[i * 3 + 1] = mesh.bmin[1] + v[1] * mesh.ch;
        source.verts[i * 3 + 2] = mesh.bmin[2] + v[2] * mesh.cs;
    }
    // Recast's border directions: 0 x-, 1 z+, 2 x+, 3 z-, 0xF outer wall.
    static constexpr uint16_t kSideOfDirection[4] = {4, 2, 0, 6};
    source.polys.resize(static_cast<size_t>(mesh.npolys));
    source.details.resize(static_cast<size_t>(mesh.npolys));
    for (int p = 0; p < mesh.npolys; ++p)
    {
        // A polygon takes nvp corner indices, then nvp edge codes. With nvp 6, polygon 2 starts at
        // entry 24 and its edge codes at 30.
        const unsigned short* in = &mesh.polys[p * 2 * mesh.nvp];
        NavTileSource::Polygon& poly = source.polys[p];
        const unsigned char area = mesh.areas[p];
        if (area == RC_WALKABLE_AREA)
            poly.area = 0;
        else if (area < kNavAreaCount)
            poly.area = area;
        else
            return false;
        // Polygons with fewer than nvp corners are padded with RC_MESH_NULL_IDX, so the first one
        // ends the list.
        for (int j = 0; j < mesh.nvp && in[j] != RC_MESH_NULL_IDX; ++j)
        {
            poly.verts.push_back(in[j]);
            const unsigned short nei = in[mesh.nvp + j];
            // The null index is tested first because it has the 0x8000 bit set too. Then 0x8001,
            // direction 1, becomes kNavPortalFlag | 2, 0x800F becomes 0, and polygon 0 becomes 1.
            if (nei == RC_MESH_NULL_IDX)
                poly.neis.push_back(0);
            else if ((nei & 0x8000) != 0)
                poly.neis.push_back((nei & 0xF) < 4 ? (kNavPortalFlag | kSideOfDirection[nei & 0xF]) : 0);
            else
                poly.neis.push_back(static_cast<uint16_t>(nei + 1));
        }
        const unsigned int* sub = &detail.meshes[p * 4];
        const unsigned int vertBase = sub[0], vertCount = sub[1], triBase = sub[2], triCount = sub[3];
        const size_t own = poly.verts.size();
        NavTileSource::Detail& d = source.details[p];
        // Recast lists the polygon's own corners first, so only the vertices after them are
        // copied. Triangle indices stay valid: for four corners, 4 is the first copied vertex.
        for (unsigned int v = static_cast<unsigned int>(own); v < vertCount; ++v)
            d.verts.insert(d.verts.end(), &detail.verts[(vertBase + v) * 3], &detail.verts[(vertBase + v) * 3 + 3]);
        for (unsigned int t = 0; t < triCount; ++t)
        {
            // Recast keeps four bytes a triangle; the fourth, its edge flags, is not carried over.
            const unsigned char* tri = &detail.tris[(triBase + t) * 4];
            d.tris.push_back({tri[0], tri[1], tri[2]});
        }
    }
    return true;
}
