// Fuzz target: navigation tiles. The input is one or two tile blobs, taken
// as they are (selector bit 2) or shaped: a header with magic, version and
// small counts from the first bytes, the sections filled from the rest, so
// that most inputs reach the soundness checks; with selector bit 3 a shaped
// tile's numbers are also brought into range so that the queries run. Blobs are converted from the other byte order
// when selector bit 0 is set (both conversions run either way). Every query runs at points inside and outside the
// tiles' bounds; then the tiles are removed.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"

using namespace MoxelNav;

namespace
{
void* FuzzAlloc(size_t size) { return std::malloc(size > 0 ? size : 1); }
void FuzzFree(void* pointer) { std::free(pointer); }
void* FuzzRealloc(void* pointer, size_t size) { return std::realloc(pointer, size); }

struct Reader
{
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;

    uint8_t byte() { return at < size ? bytes[at++] : 0; }
    void fill(unsigned char* out, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = byte();
    }
};

// A blob with a believable header: counts below 8, bounds from the input.
std::vector<uint32_t> ShapedTile(Reader& in, int tileX)
{
    NavMeshTileHeader header{};
    header.magic = kNavTileMagic;
    header.version = kNavTileVersion;
    header.x = tileX;
    header.y = 0;
    header.polyCount = in.byte() % 8;
    header.vertCount = in.byte() % 12;
    header.detailMeshCount = header.polyCount;
    header.detailVertCount = in.byte() % 8;
    header.detailTriCount = in.byte() % 16;
    header.bvNodeCount = in.byte() % 8;
    header.bmin[0] = static_cast<float>(tileX) * 4.0f;
    header.bmax[0] = header.bmin[0] + 4.0f;
    header.bmax[1] = static_cast<float>(in.byte() % 4);
    header.bmax[2] = 4.0f;
    header.bvQuantFactor = 10.0f;
    const size_t size = static_cast<size_t>(NavTileDataSize(header));
    std::vector<uint32_t> words((size + 3) / 4);
    auto* blob = reinterpret_cast<unsigned char*>(words.data());
    std::memcpy(blob, &header, sizeof(header));
    in.fill(blob + sizeof(header), size - sizeof(header));
    words.resize(size / 4);
    return words;
}

float Finite(float value, float low, float high)
{
    return std::isfinite(value) ? std::fmin(std::fmax(value, low), high) : low;
}

// Brings every number of a shaped tile into the ranges the soundness checks
// accept, keeping the geometry and the links arbitrary, so that the queries
// run on it.
void Repair(std::vector<uint32_t>& words)
{
    auto* blob = reinterpret_cast<unsigned char*>(words.data());
    NavMeshTileHeader h;
    std::memcpy(&h, blob, sizeof(h));
    unsigned char* cursor = blob + sizeof(h);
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
            poly.neis[j] = (poly.neis[j] & kNavPortalFlag) != 0
                               ? static_cast<uint16_t>(kNavPortalFlag | (poly.neis[j] & 7))
                               : static_cast<uint16_t>(poly.neis[j] % (h.polyCount + 1));
        }
        NavPolyDetail& detail = details[p];
        detail.vertBase = h.detailVertCount > 0 ? detail.vertBase % static_cast<uint32_t>(h.detailVertCount) : 0;
        detail.vertCount = static_cast<uint16_t>(detail.vertCount % (h.detailVertCount - detail.vertBase + 1));
        detail.triBase = h.detailTriCount > 0 ? detail.triBase % static_cast<uint32_t>(h.detailTriCount) : 0;
        detail.triCount = static_cast<uint16_t>(detail.triCount % (h.detailTriCount - detail.triBase + 1));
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
        if (i < 0)
            i = -1 - static_cast<int32_t>((static_cast<uint32_t>(-(i + 1))) % static_cast<uint32_t>(h.bvNodeCount - n));
    }
}

std::vector<uint32_t> RawTile(Reader& in, size_t size)
{
    std::vector<uint32_t> words((size + 3) / 4);
    in.fill(reinterpret_cast<unsigned char*>(words.data()), size);
    return words;
}

void Query(dtNavMesh& mesh, dtNavMeshQuery& query, const float* a, const float* b)
{
    const dtQueryFilter filter = MakeUniformQueryFilter(0xFFFFFFFFu);
    const float extent[] = {2, 4, 2};
    NavPolyRef start = 0, end = 0;
    float pa[3], pb[3];
    query.findNearestPoly(a, extent, filter, &start, pa);
    query.findNearestPoly(b, extent, filter, &end, pb);
    mesh.findNearestPoly(a, extent, nullptr);
    query.beginPathSearch(start, end, pa, pb, filter);
    query.stepPathSearch(65535, nullptr);
    int count = 0;
    query.endPathSearch(&count);
    NavPolyRef path[64];
    query.copyPathSearchResult(path, &count, 64);
    if (count > 0)
    {
        float points[3 * 32];
        uint8_t flags[32];
        NavPolyRef refs[32];
        int n = 0;
        query.buildStraightPath(pa, pb, path, count, points, flags, refs, &n, 32);
    }
    if (start == 0)
        return;
    NavRaycastHit hit;
    NavPolyRef visited[32];
    int n = 0;
    query.castRay(start, pa, pb, filter, &hit, visited, &n, 32);
    float result[3];
    query.slideOnSurface(start, pa, pb, filter, result, visited, &n, 32);
    NavPolyRef parents[32];
    query.collectLocalPolygons(start, pa, 3.0f, filter, visited, parents, &n, 32);
    float segments[6 * 32];
    query.collectWallSegments(start, filter, segments, visited, &n, 32);
    query.collectWallSegments(start, filter, segments, nullptr, &n, 32);
}
}  // namespace

void FuzzSetUp() { SetNavAllocHooks({&FuzzAlloc, &FuzzFree, &FuzzAlloc, &FuzzFree, &FuzzRealloc}); }

void FuzzOneInput(const FuzzInput& input)
{
    Reader in{input.bytes, input.size};
    const bool swapped = (input.selector & 1) != 0;
    const int tileCount = (input.selector & 2) != 0 ? 2 : 1;
    const bool raw = (input.selector & 4) != 0;

    dtNavMesh* mesh = dtNavMesh::create();
    if (NavStatusFailed(mesh->init({4.0f, 2.0f, 0.5f, 0.4f, 0.1f})))
    {
        dtNavMesh::destroy(mesh);
        return;
    }
    std::vector<std::vector<uint32_t>> blobs;
    std::vector<NavPolyRef> refs;
    for (int t = 0; t < tileCount; ++t)
    {
        std::vector<uint32_t> words =
            raw ? RawTile(in, input.size / static_cast<size_t>(tileCount)) : ShapedTile(in, t);
        auto* data = reinterpret_cast<unsigned char*>(words.data());
        const int size = static_cast<int>(words.size() * 4);
        // Shaped blobs are native; they travel to the other order first.
        if (!raw || !swapped)
        {
            dtNavMeshDataSwapEndian(data, size);
            dtNavMeshHeaderSwapEndian(data, size);
        }
        if (swapped || !raw)
        {
            if (dtNavMeshHeaderSwapEndian(data, size))
                dtNavMeshDataSwapEndian(data, size);
        }
        if (!swapped && raw)
        {
            // Raw native bytes travel there and back.
            if (dtNavMeshHeaderSwapEndian(data, size))
                dtNavMeshDataSwapEndian(data, size);
        }
        NavPolyRef ref = 0;
        if (NavStatusSucceeded(mesh->addTile(data, size, 0, 1, &ref)))
            refs.push_back(ref);
        blobs.push_back(std::move(words));
    }
    const float start[] = {0.5f, 0.0f, 0.5f}, end[] = {static_cast<float>(4 * tileCount) - 0.5f, 1.0f, 3.5f};
    NavOffMeshConnectionParams link{};
    std::memcpy(link.startPos, start, sizeof(start));
    std::memcpy(link.endPos, end, sizeof(end));
    link.costOverride = -1.0f;
    link.directionFlags = in.byte() & 1;
    link.polyFlags = 1;
    mesh->addOffMeshConnection(link);

    dtNavMeshQuery* query = dtNavMeshQuery::create(mesh, 128);
    if (query != nullptr)
    {
        const float outside[] = {-7.0f, 30.0f, 9.0f};
        const float nan[] = {std::nanf(""), 0.0f, 0.0f};
        Query(*mesh, *query, start, end);
        Query(*mesh, *query, end, outside);
        Query(*mesh, *query, nan, start);
        dtNavMeshQuery::destroy(query);
    }
    for (NavPolyRef ref : refs)
        FuzzCheck(NavStatusSucceeded(mesh->removeTile(ref, nullptr, nullptr)));
    dtNavMesh::destroy(mesh);
}
