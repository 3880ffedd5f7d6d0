// The navigation runtime beside Detour on the same polygons: both meshes
// are baked by Recast here, then written by the tile writer (ours) and by
// dtCreateNavMeshData (Detour's). Two meshes: a shop floor with shelves
// (one tile) and a synthetic floor of 64 tiles with pillars. Rows: the
// nearest polygon at 10,000 points, the sliced path search (begin, one step
// of 65,535, end, copy) against Detour's sliced search, the funnel against
// findStraightPath, castRay against raycast, slideOnSurface against
// moveAlongSurface, and adding all tiles against dtNavMesh::addTile.
// Floor rows where Detour does less: its one-shot findPath beside the
// sliced search, and its addTile plus our soundness pass alone.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "RatioReporter.h"
#include "RecastFloors.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Tools/NavTileWriter/NavTileWriter.h"
#include "Tools/NavTileWriter/RecastBake.h"

namespace nav = MoxelNav;

namespace
{
// One benchmark iteration runs a whole batch: kPoints lookups, or kPairs searches, rays or moves.
// kMaxPath caps the polygons a single path or ray may report.
constexpr int kPoints = 10000;
constexpr int kPairs = 256;
constexpr int kMaxPath = 1024;

// malloc(0) may return null, which a caller could take for running out of memory, so a zero size
// is raised to one byte.
void* BenchAlloc(size_t size) { return std::malloc(size > 0 ? size : 1); }
void BenchFree(void* pointer) { std::free(pointer); }
void* BenchRealloc(void* pointer, size_t size) { return std::realloc(pointer, size); }

// One baked floor held twice, as our mesh and as Detour's, with the query inputs both sides share.
// MakeScene fills it and SceneOf keeps it until the process ends, so rows may hold references into
// it.
struct Scene
{
    // tileCells * cellSize is the tile width, and both mesh builders derive it from here. The two
    // meshes would cut the floor differently if one used another value.
    RecastBakeSettings settings;
    // The floor's length along x and along z, measured from the origin. Random positions are drawn
    // between 0 and these values.
    float size[2];
    // Holds the tile bytes of both sides. It has to outlive the Detour mesh, which points into its
    // bytes instead of copying them.
    BakedFloor floor;
    nav::dtNavMesh* ourMesh = nullptr;
    nav::dtNavMeshQuery* ourQuery = nullptr;
    ::dtNavMesh* detourMesh = nullptr;
    ::dtNavMeshQuery* detourQuery = nullptr;
    std::vector<float> points;  // kPoints query points
    // Path ends found by both sides: positions and each side's references.
    std::vector<float> from, to;
    // A reference means something only to the mesh that issued it, so the same end of a path is
    // stored once per side and the two are never exchanged.
    std::vector<nav::NavPolyRef> ourFrom, ourTo;
    std::vector<dtPolyRef> detourFrom, detourTo;
    // Polygon paths found during setup, so the straight path rows time the funnel without the
    // search before it. An entry may be empty.
    std::vector<std::vector<nav::NavPolyRef>> ourPaths;
    std::vector<std::vector<dtPolyRef>> detourPaths;
};

// Half sizes of the search box around a point. The query points lie at height 0.5, so the box
// covers heights from -3.5 to 4.5 and 2 units to either side along x and z.
const float kExtent[3] = {2.0f, 4.0f, 2.0f};

nav::dtQueryFilter OurFilter() { return nav::MakeUniformQueryFilter(0xFFFFFFFFu); }

::dtQueryFilter DetourFilter()
{
    ::dtQueryFilter filter;
    // Polygon flags in Detour are 16 bits wide, so this mask accepts any set flag. A polygon whose
    // flags are zero still fails, because the test needs at least one common bit.
    filter.setIncludeFlags(0xFFFF);
    return filter;
}

// Builds a mesh from the written blobs. Both the setup and BM_OursAddTiles call it, so anything
// added here is also timed. The vectors keep owning the bytes and the caller destroys the mesh.
nav::dtNavMesh* OurMeshOf(const Scene& scene, std::vector<std::vector<unsigned char>>& blobs)
{
    nav::dtNavMesh* mesh = nav::dtNavMesh::create();
    const RecastBakeSettings& s = scene.settings;
    mesh->init({s.tileCells * s.cellSize, s.agentHeight, s.agentRadius, s.agentClimb, s.cellSize});
    for (std::vector<unsigned char>& blob : blobs)
    {
        // An empty blob has no bytes to hand over, so its tile is left out and the mesh simply has
        // a gap there.
        if (!blob.empty())
            mesh->addTile(blob.data(), static_cast<int>(blob.size()), 0, 1, nullptr);
    }
    return mesh;
}

::dtNavMesh* DetourMeshOf(const Scene& scene)
{
    ::dtNavMesh* mesh = dtAllocNavMesh();
    // The braces zero the origin, so the tile grid starts at the same corner as the random
    // positions.
    dtNavMeshParams params{};
    // Detour's tileHeight is the extent along z, not the vertical one. Tiles are square, so both
    // fields take the same width.
    params.tileWidth = params.tileHeight = scene.settings.tileCells * scene.settings.cellSize;
    // These two counts decide how a polygon reference is split into bits. With 32-bit references,
    // 64 tiles take 6 bits and 1 << 14 polygons take 14, which leaves 12 for the salt;
    // dtNavMesh::init refuses fewer than 10. Raising either count eats into that margin.
    params.maxTiles = 64;
    params.maxPolys = 1 << 14;
    mesh->init(&params);
    for (const auto& [data, size] : scene.floor.detour)
    {
        // A null entry is skipped. The flags argument of 0 leaves out DT_TILE_FREE_DATA, so
        // freeing the mesh does not free the bytes and the same tiles can be added again in the
        // next iteration.
        if (data != nullptr)
            mesh->addTile(data, size, 0, 0, nullptr);
    }
    return mesh;
}

// Bakes the floor, builds both meshes and queries from that bake, then draws the inputs. The order
// matters: the queries need their meshes, and the pairs are accepted by asking both queries.
// SceneOf installs the allocation hooks before it calls this.
Scene* MakeScene(bool shop)
{
    auto* scene = new Scene;
    Soup soup;
    int tilesPerSide = 1;
    if (shop)
    {
        scene->settings.tileCells = 256;
        scene->size[0] = 24.0f;
        scene->size[1] = 16.0f;
        soup.quad(0, 0, 24, 16, 0);
        // Five shelves one unit wide stand at x = 3, 7, 11, 15 and 19. Even ones span z from 0 to
        // 12 and odd ones from 4 to 16, so the gaps alternate between the two ends and a path
        // across the shop has to zigzag.
        for (int shelf = 0; shelf < 5; ++shelf)
        {
            const float x = 3.0f + shelf * 4.0f;
            if (shelf % 2 == 0)
                soup.box(x, 0, x + 1, 12, 2);
            else
                soup.box(x, 4, x + 1, 16, 2);
        }
        soup.box(1, 13, 2.5f, 15, 1);  // the counter
    }
    else
    {
        tilesPerSide = kPillarFloorTilesPerSide;
        scene->size[0] = scene->size[1] = kPillarFloorSize;
        soup = PillarFloorSoup();
    }
    BakeFloor(soup, scene->settings, tilesPerSide, scene->floor);
    scene->ourMesh = OurMeshOf(*scene, scene->floor.ours);
    // Both queries are created with the same 4096. For Detour this is the size of the node pool; a
    // search that needs more nodes gives a partial path, so unequal values would compare searches
    // of different reach.
    scene->ourQuery = nav::dtNavMeshQuery::create(scene->ourMesh, 4096);
    scene->detourMesh = DetourMeshOf(*scene);
    scene->detourQuery = dtAllocNavMeshQuery();
    scene->detourQuery->init(scene->detourMesh, 4096);

    // The fixed seed repeats the same inputs from run to run with a given standard library, so
    // timings of two builds can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> alongX(0.0f, scene->size[0]), alongZ(0.0f, scene->size[1]);
    // Appends x, y, z triples, which the rows read back at i * 3. Inside braces the draws happen
    // from left to right, so x is drawn before z.
    for (int i = 0; i < kPoints; ++i)
        scene->points.insert(scene->points.end(), {alongX(random), 0.5f, alongZ(random)});
    const nav::dtQueryFilter ours = OurFilter();
    const ::dtQueryFilter theirs = DetourFilter();
    // Draws until kPairs pairs were accepted, not kPairs times. A floor without polygons would
    // keep this loop running forever, so the bake has to have produced some.
    while (static_cast<int>(scene->ourFrom.size()) < kPairs)
    {
        const float a[3] = {alongX(random), 0.5f, alongZ(random)}, b[3] = {alongX(random), 0.5f, alongZ(random)};
        float pa[3], pb[3], da[3], db[3];
        nav::NavPolyRef oa = 0, ob = 0;
        dtPolyRef ta = 0, tb = 0;
        scene->ourQuery->findNearestPoly(a, kExtent, ours, &oa, pa);
        scene->ourQuery->findNearestPoly(b, kExtent, ours, &ob, pb);
        scene->detourQuery->findNearestPoly(a, kExtent, &theirs, &ta, da);
        scene->detourQuery->findNearestPoly(b, kExtent, &theirs, &tb, db);
        // A reference of 0 means no polygon was found in the box. The pair is dropped if either
        // side misses either end, which keeps index i the same pair in all the arrays.
        if (oa == 0 || ob == 0 || ta == 0 || tb == 0)
            continue;
        // Our snapped positions are stored for both sides, so both libraries search, cast and move
        // between identical points. Detour's own da and db are dropped.
        scene->from.insert(scene->from.end(), pa, pa + 3);
        scene->to.insert(scene->to.end(), pb, pb + 3);
        scene->ourFrom.push_back(oa);
        scene->ourTo.push_back(ob);
        scene->detourFrom.push_back(ta);
        scene->detourTo.push_back(tb);
        std::vector<nav::NavPolyRef> path(kMaxPath);
        int count = 0;
        // The calls depend on each other: begin sets up the search inside the query, step advances
        // it, end closes it and copy reads the result out. The count used below is the one the
        // copy leaves.
        scene->ourQuery->beginPathSearch(oa, ob, pa, pb, ours);
        scene->ourQuery->stepPathSearch(65535, nullptr);
        scene->ourQuery->endPathSearch(&count);
        scene->ourQuery->copyPathSearchResult(path.data(), &count, kMaxPath);
        path.resize(static_cast<size_t>(count));
        scene->ourPaths.push_back(path);
        std::vector<dtPolyRef> theirPath(kMaxPath);
        int theirCount = 0;
        // Detour's polygon path comes from its one-shot search and feeds only its straight path
        // row. Each funnel row thus walks a path of its own library, and the two may differ in
        // polygons.
        scene->detourQuery->findPath(ta, tb, pa, pb, &theirs, theirPath.data(), &theirCount, kMaxPath);
        theirPath.resize(static_cast<size_t>(theirCount));
        scene->detourPaths.push_back(theirPath);
    }
    return scene;
}

// Builds a scene at first use and returns the cached one afterwards. The rows call it before their
// timing loop, so the bake is not measured, and repeated runs of a row do not bake again. Index 0
// is the shop, 1 the tiled floor.
Scene& SceneOf(int index)
{
    static Scene* scenes[2] = {nullptr, nullptr};
    if (scenes[index] == nullptr)
    {
        // The hooks have to be in place before MakeScene creates our first mesh. The second scene
        // sets the same functions again, so memory from the first can still be released through
        // them.
        nav::SetNavAllocHooks({&BenchAlloc, &BenchFree, &BenchAlloc, &BenchFree, &BenchRealloc});
        scenes[index] = MakeScene(index == 0);
    }
    return *scenes[index];
}

// The reported time is for the whole batch: 2,000 microseconds would be 0.2 per point. The
// argument picks the scene.
void BM_OursNearest(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    const nav::dtQueryFilter filter = OurFilter();
    for (auto _ : state)
    {
        for (int i = 0; i < kPoints; ++i)
        {
            nav::NavPolyRef ref;
            float point[3];
            scene.ourQuery->findNearestPoly(&scene.points[i * 3], kExtent, filter, &ref, point);
            // Marks the result as used; otherwise the compiler could drop work whose outcome
            // nobody reads.
            benchmark::DoNotOptimize(ref);
        }
    }
}

// Uses the same points and box as BM_OursNearest. Change one row only together with the other, or
// their ratio stops meaning anything.
void BM_DetourNearest(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    const ::dtQueryFilter filter = DetourFilter();
    for (auto _ : state)
    {
        for (int i = 0; i < kPoints; ++i)
        {
            dtPolyRef ref;
            float point[3];
            scene.detourQuery->findNearestPoly(&scene.points[i * 3], kExtent, &filter, &ref, point);
            benchmark::DoNotOptimize(ref);
        }
    }
}

// Times begin, step, end and copy for each pair. The query carries the search between these calls,
// so one pair must be finished before the next begins.
void BM_OursSlicedSearch(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    const nav::dtQueryFilter filter = OurFilter();
    std::vector<nav::NavPolyRef> path(kMaxPath);
    int64_t iterations = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            int count = 0, done = 0;
            scene.ourQuery->beginPathSearch(scene.ourFrom[i], scene.ourTo[i], &scene.from[i * 3], &scene.to[i * 3],
                                            filter);
            // One call with this limit is meant to carry the search to its end; done receives the
            // iterations it took.
            scene.ourQuery->stepPathSearch(65535, &done);
            iterations += done;
            scene.ourQuery->endPathSearch(&count);
            scene.ourQuery->copyPathSearchResult(path.data(), &count, kMaxPath);
            benchmark::DoNotOptimize(count);
        }
    }
    // Mean iterations per pair. With 10 benchmark iterations, 2,560 searches run, so a total of
    // 512,000 gives 200. Compared with Detour's counter, it tells whether a time difference comes
    // from more work or from slower work.
    state.counters["iterations"] = static_cast<double>(iterations) / static_cast<double>(state.iterations() * kPairs);
}

void BM_DetourSlicedSearch(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    const ::dtQueryFilter filter = DetourFilter();
    std::vector<dtPolyRef> path(kMaxPath);
    int64_t iterations = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            int done = 0, count = 0;
            // Detour keeps the pointer to the filter until the search is finalized, so the filter
            // has to live across all three calls. It does, since it is declared outside the loop.
            scene.detourQuery->initSlicedFindPath(scene.detourFrom[i], scene.detourTo[i], &scene.from[i * 3],
                                                  &scene.to[i * 3], &filter);
            scene.detourQuery->updateSlicedFindPath(65535, &done);
            iterations += done;
            scene.detourQuery->finalizeSlicedFindPath(path.data(), &count, kMaxPath);
            benchmark::DoNotOptimize(count);
        }
    }
    state.counters["iterations"] = static_cast<double>(iterations) / static_cast<double>(state.iterations() * kPairs);
}

// Runs the pairs of the sliced rows through a single call, so the batch times compare directly. It
// has no iteration counter, since findPath does not report one.
void BM_DetourOneShotSearchFloor(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    const ::dtQueryFilter filter = DetourFilter();
    std::vector<dtPolyRef> path(kMaxPath);
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            int count = 0;
            scene.detourQuery->findPath(scene.detourFrom[i], scene.detourTo[i], &scene.from[i * 3], &scene.to[i * 3],
                                        &filter, path.data(), &count, kMaxPath);
            benchmark::DoNotOptimize(count);
        }
    }
}

void BM_OursStraightPath(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    // Room for 256 corners of three floats, with one flag and one reference per corner. The
    // buffers are allocated before timing starts and reused for each pair.
    std::vector<float> points(3 * 256);
    std::vector<uint8_t> flags(256);
    std::vector<nav::NavPolyRef> refs(256);
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            const std::vector<nav::NavPolyRef>& path = scene.ourPaths[i];
            int n = 0;
            // An empty path has no first polygon to start the funnel in, so the call is skipped
            // and n stays 0.
            if (!path.empty())
                scene.ourQuery->buildStraightPath(&scene.from[i * 3], &scene.to[i * 3], path.data(),
                                                  static_cast<int>(path.size()), points.data(), flags.data(),
                                                  refs.data(), &n, 256);
            benchmark::DoNotOptimize(n);
        }
    }
}

// The ends are our snapped points while the polygons are Detour's. This works because
// findStraightPath first clamps both ends to the first and last polygon of the path.
void BM_DetourStraightPath(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    std::vector<float> points(3 * 256);
    std::vector<unsigned char> flags(256);
    std::vector<dtPolyRef> refs(256);
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            const std::vector<dtPolyRef>& path = scene.detourPaths[i];
            int n = 0;
            if (!path.empty())
                scene.detourQuery->findStraightPath(&scene.from[i * 3], &scene.to[i * 3], path.data(),
                                                    static_cast<int>(path.size()), points.data(), flags.data(),
                                                    refs.data(), &n, 256);
            benchmark::DoNotOptimize(n);
        }
    }
}

// Casts from each path start straight toward its end, so a ray can stop at a shelf or pillar that
// the path goes around.
void BM_OursCastRay(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    const nav::dtQueryFilter filter = OurFilter();
    nav::NavPolyRef visited[kMaxPath];
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            nav::NavRaycastHit hit;
            int n = 0;
            scene.ourQuery->castRay(scene.ourFrom[i], &scene.from[i * 3], &scene.to[i * 3], filter, &hit, visited, &n,
                                    kMaxPath);
            benchmark::DoNotOptimize(hit.t);
        }
    }
}

void BM_DetourRaycast(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    const ::dtQueryFilter filter = DetourFilter();
    dtPolyRef visited[kMaxPath];
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            // Detour returns FLT_MAX in t when the ray reaches its end without a wall, and
            // otherwise the fraction of the way to the hit.
            float t = 0, normal[3];
            int n = 0;
            scene.detourQuery->raycast(scene.detourFrom[i], &scene.from[i * 3], &scene.to[i * 3], &filter, &t, normal,
                                       visited, &n, kMaxPath);
            benchmark::DoNotOptimize(t);
        }
    }
}

// Moves of at most 1.5 units from each path start toward its end.
void ShortMove(const Scene& scene, int i, float* target)
{
    const float* a = &scene.from[i * 3];
    const float* b = &scene.to[i * 3];
    // The vertical part is zeroed, so the length is measured on the floor plane and the target
    // keeps the start's height.
    float d[3] = {b[0] - a[0], 0.0f, b[2] - a[2]};
    const float length = std::sqrt(d[0] * d[0] + d[2] * d[2]);
    // A distance of 6 gives a scale of 0.25 and so a move of 1.5; a distance of 1 keeps scale 1
    // and ends on the path end. Equal points take the second branch too, which avoids dividing by
    // zero.
    const float scale = length > 1.5f ? 1.5f / length : 1.0f;
    target[0] = a[0] + d[0] * scale;
    target[1] = a[1];
    target[2] = a[2] + d[2] * scale;
}

// ShortMove runs inside the timed loop here and in Detour's row alike, so its small cost is on
// both sides of the ratio.
void BM_OursSlide(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    const nav::dtQueryFilter filter = OurFilter();
    nav::NavPolyRef visited[16];
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            float target[3], result[3];
            ShortMove(scene, i, target);
            int n = 0;
            scene.ourQuery->slideOnSurface(scene.ourFrom[i], &scene.from[i * 3], target, filter, result, visited, &n,
                                           16);
            benchmark::DoNotOptimize(result[0]);
        }
    }
}

void BM_DetourMoveAlongSurface(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    const ::dtQueryFilter filter = DetourFilter();
    // The capacity of 16 matches the one given to slideOnSurface, so neither side records a longer
    // list of visited polygons.
    dtPolyRef visited[16];
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            float target[3], result[3];
            ShortMove(scene, i, target);
            int n = 0;
            scene.detourQuery->moveAlongSurface(scene.detourFrom[i], &scene.from[i * 3], target, &filter, result,
                                                visited, &n, 16);
            benchmark::DoNotOptimize(result[0]);
        }
    }
}

// Times creating, initialising, filling and destroying a mesh together. The destroy has to stay in
// the loop, or each iteration would leave a whole mesh behind.
void BM_OursAddTiles(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        nav::dtNavMesh* mesh = OurMeshOf(scene, scene.floor.ours);
        benchmark::DoNotOptimize(mesh);
        nav::dtNavMesh::destroy(mesh);
    }
}

// The counterpart covers the same span: allocate, initialise, add and free. The tile bytes survive
// the free and serve the next iteration.
void BM_DetourAddTiles(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        ::dtNavMesh* mesh = DetourMeshOf(scene);
        benchmark::DoNotOptimize(mesh);
        dtFreeNavMesh(mesh);
    }
}

void BM_DetourAddTilesPlusSoundnessFloor(benchmark::State& state)
{
    Scene& scene = SceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        bool sound = true;
        // Empty blobs pass, as OurMeshOf skips them. After a first failure the && stops further
        // checks, so the row measures the full pass only while the blobs are sound.
        for (const std::vector<unsigned char>& blob : scene.floor.ours)
            sound = sound && (blob.empty() || nav::NavTileDataIsSound(blob.data(), static_cast<int>(blob.size())));
        benchmark::DoNotOptimize(sound);
        ::dtNavMesh* mesh = DetourMeshOf(scene);
        benchmark::DoNotOptimize(mesh);
        dtFreeNavMesh(mesh);
    }
}

// Arg(0) and Arg(1) select the scene and are appended to the row's name, as in BM_OursNearest/0.
// The names in main are spelled to match.
BENCHMARK(BM_OursNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursSlicedSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourSlicedSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourOneShotSearchFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursStraightPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourStraightPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursCastRay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourRaycast)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursSlide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourMoveAlongSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursAddTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourAddTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourAddTilesPlusSoundnessFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace

// Lists which rows are set against each other: a label, our row, then Detour's. Rows are found by
// name, so renaming a benchmark function means changing its string here.
int main(int argc, char** argv)
{
    std::vector<RatioReporter::Pair> pairs;
    for (const char* mesh : {"0", "1"})
    {
        // Makes "/0" or "/1", the ending the benchmark library gives a row for its argument.
        const std::string suffix = std::string("/") + mesh;
        const std::string name = mesh[0] == '0' ? " (shop floor)" : " (64 tiles)";
        pairs.push_back({"findNearestPoly / Detour" + name, "BM_OursNearest" + suffix, "BM_DetourNearest" + suffix});
        pairs.push_back(
            {"sliced search / Detour sliced" + name, "BM_OursSlicedSearch" + suffix, "BM_DetourSlicedSearch" + suffix});
        // The same row of ours appears in two pairs, once against the sliced search and once
        // against this floor.
        pairs.push_back({"sliced search / Detour findPath (floor)" + name, "BM_OursSlicedSearch" + suffix,
                         "BM_DetourOneShotSearchFloor" + suffix});
        pairs.push_back({"buildStraightPath / findStraightPath" + name, "BM_OursStraightPath" + suffix,
                         "BM_DetourStraightPath" + suffix});
        pairs.push_back({"castRay / raycast" + name, "BM_OursCastRay" + suffix, "BM_DetourRaycast" + suffix});
        pairs.push_back({"slideOnSurface / moveAlongSurface" + name, "BM_OursSlide" + suffix,
                         "BM_DetourMoveAlongSurface" + suffix});
        pairs.push_back(
            {"addTile all / Detour addTile" + name, "BM_OursAddTiles" + suffix, "BM_DetourAddTiles" + suffix});
        pairs.push_back({"addTile all / Detour addTile + soundness (floor)" + name, "BM_OursAddTiles" + suffix,
                         "BM_DetourAddTilesPlusSoundnessFloor" + suffix});
    }
    return RatioReporter::RunAll(argc, argv, pairs);
}
