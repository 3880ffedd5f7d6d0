// Paths and loading through the navigation manager beside Detour on the
// entrance as the data builder bakes it: the content is read and filled as
// the builder fills it, the entrance's bake is run once, and Detour gets its
// own tiles of the same Recast tiles. Rows: CalculatePath plus
// CalculatePathCorners for 10,000 point pairs against Detour's two
// findNearestPoly, findPath and findStraightPath; loading the asset into
// the manager (and unloading it) against a Detour mesh taking its tiles.
// The floor row adds to Detour's side what the manager does beyond the
// search: copying the area costs into the filter and writing the path
// record.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DetourTiles.h"
#include "RatioReporter.h"
#include "Runtime/Navigation/NavMeshPath.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/Object.h"
#include "Tools/DataBuilder/BuildScriptManager.h"
#include "Tools/DataBuilder/BuilderRuntime.h"
#include "Tools/DataBuilder/ContentNavMeshes.h"
#include "Tools/DataBuilder/ContentObjects.h"

namespace nav = MoxelNav;

namespace
{
// Pairs handled per benchmark iteration. kCorners bounds the corner output on both sides, so
// neither writes a longer path than the other.
constexpr int kPairs = 10000;
constexpr int kCorners = 64;
constexpr int kMaxPath = 256;
constexpr int kDetourNodes = 2048;

// The baked entrance for both sides plus the shared point pairs. TheLevel builds one and keeps it
// for the life of the process.
struct Level
{
    NavMeshData* asset = nullptr;
    RecastBakeSettings settings;
    // The Recast tiles handed out by the asset's own bake. Detour's tiles are made from them, so
    // both sides hold the same polygons without a second bake.
    std::vector<std::unique_ptr<RecastTile>> recast;
    std::vector<std::pair<unsigned char*, int>> detour;
    ::dtNavMesh* detourMesh = nullptr;
    ::dtNavMeshQuery* detourQuery = nullptr;
    std::vector<Vector3f> from, to;
};

::dtNavMesh* DetourMeshOf(const Level& level)
{
    ::dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = level.settings.tileCells * level.settings.cellSize;
    // With 32-bit references, 128 tiles take 7 bits and 1 << 14 polygons take 14, leaving 11 for
    // the salt, just above the 10 that dtNavMesh::init requires. Doubling both counts would make
    // it fail.
    params.maxTiles = 128;
    params.maxPolys = 1 << 14;
    mesh->init(&params);
    for (const auto& [data, size] : level.detour)
    {
        if (data != nullptr)
            mesh->addTile(data, size, 0, 0, nullptr);
    }
    return mesh;
}

// The entrance's bake as the builder runs it.
bool BakeEntrance(Level& level)
{
    // Reads the bake's geometry and settings out of the content first, then bakes them into a new
    // asset. It returns false if the content does not load, no bake can be read or the bake fails.
    std::map<std::string, ContentFile> content;
    if (!LoadContentFolder(MOXEL_CONTENT_FOLDER, content))
        return false;
    const ContentIndex index = IndexContent(content);
    const BuildScriptManager scripts(content, index);
    // at() throws if the content has no mainData, so the reference is valid from here on.
    const ContentFile& mainData = content.at("mainData");
    BuiltFile file;
    file.name = mainData.name;
    ContentNavMeshBake bake;
    bool read = false;
    {
        // The mapping exists for this block only. Filling, reading and destroying the objects all
        // happen inside it, and only bake and read carry results out.
        ScopedReferenceMapping mapping(file.references);
        if (FillFromContent(mainData, index, file))
        {
            // If several objects have this class, the last one decides whether the read counts as
            // successful.
            for (const ContentObject& object : mainData.objects)
            {
                if (object.className == "NavMeshSettings")
                    read = ReadContentNavMeshBake(mainData, object, file, bake);
            }
        }
        // Runs even when filling failed, so objects built up to that point are released too.
        DestroyBuiltObjects(file);
    }
    // Covers three cases at once: the fill failed, no settings object was found, or its bake could
    // not be read.
    if (!read)
        return false;
    level.settings = bake.settings.recast;
    level.asset =
        static_cast<NavMeshData*>(Object::Produce(NavMeshData::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    std::string failure;
    // The last argument collects the Recast tiles during the bake that fills the asset. MakeLevel
    // needs them afterwards.
    if (!BakeNavMesh(bake.geometry, bake.settings, *level.asset, failure, &level.recast))
    {
        std::fprintf(stderr, "the entrance does not bake: %s\n", failure.c_str());
        return false;
    }
    return true;
}

Level* MakeLevel()
{
    // The runtime is started before BakeEntrance, which produces an engine object. Without a baked
    // level no row can run, so a failed bake aborts the program.
    StartBuilderRuntime();
    auto* level = new Level;
    if (!BakeEntrance(*level))
        std::abort();
    for (const std::unique_ptr<RecastTile>& tile : level->recast)
        level->detour.push_back(DetourTile(*tile, level->settings));
    level->detourMesh = DetourMeshOf(*level);
    level->detourQuery = dtAllocNavMeshQuery();
    level->detourQuery->init(level->detourMesh, kDetourNodes);
    // Pairs over the floor both sides find polygons for.
    const float extents[3] = {level->settings.agentRadius, level->settings.agentHeight, level->settings.agentRadius};
    ::dtQueryFilter filter;
    std::mt19937 random(7);
    // Draws from a floor area of 19 by 39 units centred on the origin. The search box reaches only
    // one agent radius sideways, so a point further than that from walkable floor is rejected.
    std::uniform_real_distribution<float> alongX(-9.5f, 9.5f), alongZ(-19.5f, 19.5f);
    while (static_cast<int>(level->from.size()) < kPairs)
    {
        const Vector3f a(alongX(random), 0.0f, alongZ(random)), b(alongX(random), 0.0f, alongZ(random));
        dtPolyRef ra = 0, rb = 0;
        float pa[3], pb[3];
        // Detour wants a pointer to three floats; the address of x works because y and z follow it
        // in Vector3f.
        level->detourQuery->findNearestPoly(&a.x, extents, &filter, &ra, pa);
        level->detourQuery->findNearestPoly(&b.x, extents, &filter, &rb, pb);
        if (ra == 0 || rb == 0)
            continue;
        // The raw points are stored, not the snapped pa and pb, because finding the nearest
        // polygons is part of the timed work on both sides.
        level->from.push_back(a);
        level->to.push_back(b);
    }
    return level;
}

// The static is initialised by the first call, before that row's timing loop starts, and later
// rows get the same level.
Level& TheLevel()
{
    static Level* level = MakeLevel();
    return *level;
}

nav::dtQueryFilter ManagerFilter() { return nav::MakeUniformQueryFilter(0xFFFFFFFFu); }

void BM_ManagerPath(benchmark::State& state)
{
    Level& level = TheLevel();
    NavigationManager& manager = *GetNavigationManager();
    // Loading stays outside the loop, so this row times paths alone. The benchmark library may
    // call the function several times, and the unload at the end keeps surfaces from piling up
    // between calls.
    const uint32_t surface = manager.LoadData(*level.asset);
    const nav::dtQueryFilter filter = ManagerFilter();
    NavMeshPath path;
    Vector3f corners[kCorners];
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            manager.CalculatePath(path, level.from[i], level.to[i], filter);
            benchmark::DoNotOptimize(manager.CalculatePathCorners(corners, kCorners, path));
        }
    }
    manager.UnloadData(surface);
}

// Detour's search, optionally with the manager's extra work around it.
template <bool kWithManagerWork> void DetourPath(benchmark::State& state)
{
    Level& level = TheLevel();
    const float extents[3] = {level.settings.agentRadius, level.settings.agentHeight, level.settings.agentRadius};
    // Only the first three areas are given; the rest of the array is zero. The copy below turns a
    // cost that is not positive into 1, so area 2 costs 2 and area 3 costs 1. Without the
    // manager's work the filter keeps Detour's default of 1 for each area.
    const float costs[nav::kNavAreaCount] = {1.0f, 1.0f, 2.0f};
    ::dtQueryFilter filter;
    dtPolyRef polygons[kMaxPath];
    float straight[kCorners * 3];
    NavMeshPath record;
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            // Decided at compile time, so the plain row carries no trace of the extra work, not
            // even a branch.
            if constexpr (kWithManagerWork)
            {
                for (int area = 0; area < nav::kNavAreaCount; ++area)
                    filter.setAreaCost(area, costs[area] > 0.0f ? costs[area] : 1.0f);
            }
            // Both lookups succeed for the stored pairs, since MakeLevel accepted them with the
            // same box size.
            dtPolyRef ra = 0, rb = 0;
            float pa[3], pb[3];
            level.detourQuery->findNearestPoly(&level.from[i].x, extents, &filter, &ra, pa);
            level.detourQuery->findNearestPoly(&level.to[i].x, extents, &filter, &rb, pb);
            int count = 0;
            level.detourQuery->findPath(ra, rb, pa, pb, &filter, polygons, &count, kMaxPath);
            if constexpr (kWithManagerWork)
            {
                // assign reuses the record's storage from the previous pair once it has grown
                // large enough, so allocation soon drops out of the time.
                record.GetPolygons().assign(polygons, polygons + count);
                record.SetSourcePosition(Vector3f(pa[0], pa[1], pa[2]));
                record.SetTargetPosition(Vector3f(pb[0], pb[1], pb[2]));
                record.SetStatus(kPathComplete);
            }
            int corners = 0;
            // Detour accepts null for the flags and references of the corners, so only positions
            // are written. The ends are the snapped points, which lie on the first and last
            // polygon.
            level.detourQuery->findStraightPath(pa, pb, polygons, count, straight, nullptr, nullptr, &corners,
                                                kCorners);
            benchmark::DoNotOptimize(corners);
        }
    }
}

// The template needs two plain functions because BENCHMARK registers a row under the function's
// name, and main looks rows up by it.
void BM_DetourPath(benchmark::State& state) { DetourPath<false>(state); }
void BM_DetourPathPlusManagerWorkFloor(benchmark::State& state) { DetourPath<true>(state); }

// Each iteration unloads what it loaded, so the manager is in the same state at the start of the
// next one.
void BM_ManagerLoad(benchmark::State& state)
{
    Level& level = TheLevel();
    NavigationManager& manager = *GetNavigationManager();
    for (auto _ : state)
    {
        const uint32_t surface = manager.LoadData(*level.asset);
        benchmark::DoNotOptimize(surface);
        manager.UnloadData(surface);
    }
}

void BM_DetourLoad(benchmark::State& state)
{
    Level& level = TheLevel();
    for (auto _ : state)
    {
        // Added without the free flag: the tiles stay the level's.
        ::dtNavMesh* mesh = DetourMeshOf(level);
        benchmark::DoNotOptimize(mesh);
        dtFreeNavMesh(mesh);
    }
}

// A path iteration covers 10,000 pairs, so 50 milliseconds mean 5 microseconds per pair. A load
// iteration is a single load, hence the smaller unit.
BENCHMARK(BM_ManagerPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetourPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetourPathPlusManagerWorkFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManagerLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourLoad)->Unit(benchmark::kMicrosecond);
}  // namespace

// These rows take no argument, so their names carry no suffix. The manager's path row is listed
// twice, against plain Detour and against Detour with the extra work.
int main(int argc, char** argv)
{
    const std::vector<RatioReporter::Pair> pairs = {
        {"CalculatePath + corners / Detour nearest, findPath, findStraightPath (entrance)", "BM_ManagerPath",
         "BM_DetourPath"},
        {"CalculatePath + corners / Detour + area costs and path record (floor)", "BM_ManagerPath",
         "BM_DetourPathPlusManagerWorkFloor"},
        {"LoadData + UnloadData / Detour init + addTile (entrance)", "BM_ManagerLoad", "BM_DetourLoad"},
    };
    return RatioReporter::RunAll(argc, argv, pairs);
}
