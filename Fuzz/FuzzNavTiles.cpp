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
#include "Fuzz/FuzzNavTileBytes.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"

namespace
{
void NavTilesQuery(MoxelNav::dtNavMesh& mesh, MoxelNav::dtNavMeshQuery& query, const float* a, const float* b)
{
    const MoxelNav::dtQueryFilter filter = MoxelNav::MakeUniformQueryFilter(0xFFFFFFFFu);
    const float extent[] = {2, 4, 2};
    MoxelNav::NavPolyRef start = 0, end = 0;
    float pa[3], pb[3];
    query.findNearestPoly(a, extent, filter, &start, pa);
    query.findNearestPoly(b, extent, filter, &end, pb);
    mesh.findNearestPoly(a, extent, nullptr);
    query.beginPathSearch(start, end, pa, pb, filter);
    query.stepPathSearch(65535, nullptr);
    int count = 0;
    query.endPathSearch(&count);
    MoxelNav::NavPolyRef path[64];
    query.copyPathSearchResult(path, &count, 64);
    if (count > 0)
    {
        float points[3 * 32];
        uint8_t flags[32];
        MoxelNav::NavPolyRef refs[32];
        int n = 0;
        query.buildStraightPath(pa, pb, path, count, points, flags, refs, &n, 32);
    }
    if (start == 0)
        return;
    MoxelNav::NavRaycastHit hit;
    MoxelNav::NavPolyRef visited[32];
    int n = 0;
    query.castRay(start, pa, pb, filter, &hit, visited, &n, 32);
    float result[3];
    query.slideOnSurface(start, pa, pb, filter, result, visited, &n, 32);
    MoxelNav::NavPolyRef parents[32];
    query.collectLocalPolygons(start, pa, 3.0f, filter, visited, parents, &n, 32);
    float segments[6 * 32];
    query.collectWallSegments(start, filter, segments, visited, &n, 32);
    query.collectWallSegments(start, filter, segments, nullptr, &n, 32);
}
}  // namespace

void FuzzSetUp() { FuzzNavTileBytes::InstallMallocHooks(); }

void FuzzOneInput(const FuzzInput& input)
{
    FuzzNavTileBytes::Reader in{input.bytes, input.size};
    const bool swapped = (input.selector & 1) != 0;
    const int tileCount = (input.selector & 2) != 0 ? 2 : 1;
    const bool raw = (input.selector & 4) != 0;

    MoxelNav::dtNavMesh* mesh = MoxelNav::dtNavMesh::create();
    if (MoxelNav::NavStatusFailed(mesh->init({4.0f, 2.0f, 0.5f, 0.4f, 0.1f})))
    {
        MoxelNav::dtNavMesh::destroy(mesh);
        return;
    }
    std::vector<std::vector<uint32_t>> blobs;
    std::vector<MoxelNav::NavPolyRef> refs;
    for (int t = 0; t < tileCount; ++t)
    {
        std::vector<uint32_t> words = raw ? FuzzNavTileBytes::RawTile(in, input.size / static_cast<size_t>(tileCount))
                                          : FuzzNavTileBytes::ShapedTile(in, t);
        if (!raw && (input.selector & 8) != 0)
            FuzzNavTileBytes::Repair(words);
        auto* data = reinterpret_cast<unsigned char*>(words.data());
        const int size = static_cast<int>(words.size() * 4);
        // Shaped blobs are native; they travel to the other order first.
        if (!raw || !swapped)
        {
            MoxelNav::dtNavMeshDataSwapEndian(data, size);
            MoxelNav::dtNavMeshHeaderSwapEndian(data, size);
        }
        if (swapped || !raw)
        {
            if (MoxelNav::dtNavMeshHeaderSwapEndian(data, size))
                MoxelNav::dtNavMeshDataSwapEndian(data, size);
        }
        if (!swapped && raw)
        {
            // Raw native bytes travel there and back.
            if (MoxelNav::dtNavMeshHeaderSwapEndian(data, size))
                MoxelNav::dtNavMeshDataSwapEndian(data, size);
        }
        MoxelNav::NavPolyRef ref = 0;
        if (MoxelNav::NavStatusSucceeded(mesh->addTile(data, size, 0, 1, &ref)))
            refs.push_back(ref);
        blobs.push_back(std::move(words));
    }
    const float start[] = {0.5f, 0.0f, 0.5f}, end[] = {static_cast<float>(4 * tileCount) - 0.5f, 1.0f, 3.5f};
    MoxelNav::NavOffMeshConnectionParams link{};
    std::memcpy(link.startPos, start, sizeof(start));
    std::memcpy(link.endPos, end, sizeof(end));
    link.costOverride = -1.0f;
    link.directionFlags = in.byte() & 1;
    link.polyFlags = 1;
    mesh->addOffMeshConnection(link);

    MoxelNav::dtNavMeshQuery* query = MoxelNav::dtNavMeshQuery::create(mesh, 128);
    if (query != nullptr)
    {
        const float outside[] = {-7.0f, 30.0f, 9.0f};
        const float nan[] = {std::nanf(""), 0.0f, 0.0f};
        NavTilesQuery(*mesh, *query, start, end);
        NavTilesQuery(*mesh, *query, end, outside);
        NavTilesQuery(*mesh, *query, nan, start);
        MoxelNav::dtNavMeshQuery::destroy(query);
    }
    for (MoxelNav::NavPolyRef ref : refs)
        FuzzCheck(MoxelNav::NavStatusSucceeded(mesh->removeTile(ref, nullptr, nullptr)));
    MoxelNav::dtNavMesh::destroy(mesh);
}
