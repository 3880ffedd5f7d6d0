// Navigation tile blobs made of fuzz input for the navigation targets: the
// input's bytes as they are, or shaped into a tile with a believable header
// whose numbers can be brought into the ranges addTile accepts.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Navigation/NavMesh/NavMeshTileFormat.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"

namespace FuzzNavTileBytes
{
using namespace MoxelNav;

// The navigation runtime's allocations go to malloc, so that the sanitizers
// see them.
inline void InstallMallocHooks()
{
    // A request for zero bytes is raised to one, as malloc may answer null for zero and that would
    // read as a failed allocation.
    const auto alloc = [](size_t size) {
        return std::malloc(size > 0 ? size : 1);
    };
    const auto release = [](void* pointer) {
        std::free(pointer);
    };
    const auto realloc = [](void* pointer, size_t size) {
        return std::realloc(pointer, size);
    };
    // The same pair goes in twice, so memory from either allocator slot comes from the heap that
    // realloc works on.
    SetNavAllocHooks({alloc, release, alloc, release, realloc});
}

// A cursor over borrowed input, passed by reference so that each consumer goes on where the last
// one stopped.
struct Reader
{
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;

    // Past the end it yields 0 and at stays equal to size, so short input still builds a complete
    // tile, the same one each time.
    uint8_t byte() { return at < size ? bytes[at++] : 0; }
    void fill(unsigned char* out, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = byte();
    }
};

// A blob with a believable header: counts below 8, bounds from the input.
inline std::vector<uint32_t> ShapedTile(Reader& in, int tileX)
{
    NavMeshTileHeader header{};
    header.magic = kNavTileMagic;
    header.version = kNavTileVersion;
    header.x = tileX;
    header.y = 0;
    header.polyCount = in.byte() % 8;
    header.vertCount = in.byte() % 12;
    // Repair indexes the detail meshes by polygon, so the two counts must stay equal.
    header.detailMeshCount = header.polyCount;
    header.detailVertCount = in.byte() % 8;
    header.detailTriCount = in.byte() % 16;
    header.bvNodeCount = in.byte() % 8;
    // Tiles adjoin along x: tile 0 spans 0 to 4 and tile 1 spans 4 to 8.
    header.bmin[0] = static_cast<float>(tileX) * 4.0f;
    header.bmax[0] = header.bmin[0] + 4.0f;
    header.bmax[1] = static_cast<float>(in.byte() % 4);
    header.bmax[2] = 4.0f;
    header.bvQuantFactor = 10.0f;
    // The size follows from the counts, so they must all be set before this.
    const size_t size = static_cast<size_t>(NavTileDataSize(header));
    // Whole words keep the header and floats aligned; rounding up leaves fill room for the last
    // bytes.
    std::vector<uint32_t> words((size + 3) / 4);
    auto* blob = reinterpret_cast<unsigned char*>(words.data());
    std::memcpy(blob, &header, sizeof(header));
    in.fill(blob + sizeof(header), size - sizeof(header));
    words.resize(size / 4);
    return words;
}

inline float Finite(float value, float low, float high)
{
    // The finite test sends positive infinity to low; the clamp alone would give high.
    return std::isfinite(value) ? std::fmin(std::fmax(value, low), high) : low;
}

// Brings every number of a shaped tile into the ranges the soundness checks
// accept, keeping the geometry and the links arbitrary, so that the queries
// run on it.
inline void Repair(std::vector<uint32_t>& words)
{
    // Works in place and checks no sizes: the words must hold a header and every section it
    // counts, as ShapedTile lays them out.
    auto* blob = reinterpret_cast<unsigned char*>(words.data());
    NavMeshTileHeader h;
    std::memcpy(&h, blob, sizeof(h));
    unsigned char* cursor = blob + sizeof(h);
    // The sections lie packed in this order, so each start depends on the counts before it.
    auto* verts = reinterpret_cast<float*>(cursor);
    cursor += 12 * static_cast<size_t>(h.vertCount);
    auto* polys = reinterpret_cast<NavPoly*>(cursor);
    cursor += sizeof(NavPoly) * static_cast<size_t>(h.polyCount);
    auto* details = reinterpret_cast<NavPolyDetail*>(cursor);
    cursor += sizeof(NavPolyDetail) * static_cast<size_t>(h.detailMeshCount);
    auto* detailVerts = reinterpret_cast<float*>(cursor);
    cursor += 12 * static_cast<size_t>(h.detailVertCount);
    auto* tris = reinterpret_cast<NavDetailTri*>(cursor);
    cursor += sizeof(NavDetailTri) * static_cast<size_t>(h.detailTriCount);
    auto* nodes = reinterpret_cast<NavBVNode*>(cursor);
    auto repairVerts = [&h](float* v, int count) {
        for (int i = 0; i < count; ++i)
        {
            for (int k = 0; k < 3; ++k)
                v[i * 3 + k] = Finite(v[i * 3 + k], h.bmin[k], h.bmax[k]);
        }
    };
    repairVerts(verts, h.vertCount);
    repairVerts(detailVerts, h.detailVertCount);
    for (int p = 0; p < h.polyCount; ++p)
    {
        NavPoly& poly = polys[p];
        poly.vertCount = static_cast<uint8_t>(3 + poly.vertCount % 4);
        poly.area %= kNavAreaCount;
        for (int j = 0; j < kNavMaxPolyVerts; ++j)
        {
            poly.verts[j] = h.vertCount > 0 ? static_cast<uint16_t>(poly.verts[j] % h.vertCount) : 0;
            // A portal edge keeps its flag and a side from 0 to 7. Other edges get 0 to polyCount,
            // as neighbours are numbered from one: with 5 polygons, 17 becomes 5.
            poly.neis[j] = (poly.neis[j] & kNavPortalFlag) != 0
                               ? static_cast<uint16_t>(kNavPortalFlag | (poly.neis[j] & 7))
                               : static_cast<uint16_t>(poly.neis[j] % (h.polyCount + 1));
        }
        NavPolyDetail& detail = details[p];
        detail.vertBase = h.detailVertCount > 0 ? detail.vertBase % static_cast<uint32_t>(h.detailVertCount) : 0;
        // The count is cut to what remains after the base, so the base must be repaired first:
        // with 7 vertices and base 5 it is at most 2.
        detail.vertCount = static_cast<uint16_t>(detail.vertCount % (h.detailVertCount - detail.vertBase + 1));
        detail.triBase = h.detailTriCount > 0 ? detail.triBase % static_cast<uint32_t>(h.detailTriCount) : 0;
        detail.triCount = static_cast<uint16_t>(detail.triCount % (h.detailTriCount - detail.triBase + 1));
        // Indices run through the polygon's corners and then its detail vertices, so 4 corners and
        // 2 detail vertices allow 0 to 5.
        const int limit = poly.vertCount + detail.vertCount;
        for (int t = 0; t < detail.triCount; ++t)
        {
            for (int k = 0; k < 3; ++k)
                tris[detail.triBase + t].v[k] %= static_cast<uint16_t>(limit);
        }
    }
    for (int n = 0; n < h.bvNodeCount; ++n)
    {
        int32_t& i = nodes[n].i;
        if (i >= 0)
            i = h.polyCount > 0 ? i % h.polyCount : -1;
        // A negative i steps -i nodes ahead, here at least one and at most just past the last
        // node: with 7 nodes, -9 at node 4 becomes -3 and lands on 7. This is no else branch, as a
        // leaf without polygons has just become -1.
        if (i < 0)
            i = -1 - static_cast<int32_t>((static_cast<uint32_t>(-(i + 1))) % static_cast<uint32_t>(h.bvNodeCount - n));
    }
}

inline std::vector<uint32_t> RawTile(Reader& in, size_t size)
{
    // A size of 10 takes three words, the last two bytes staying zero.
    std::vector<uint32_t> words((size + 3) / 4);
    in.fill(reinterpret_cast<unsigned char*>(words.data()), size);
    return words;
}
}  // namespace FuzzNavTileBytes
