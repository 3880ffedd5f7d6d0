// Carving beside its peers. CarveTile of a 32 x 32 m level tile baked by
// Recast (cells of 0.2 m) under four boxes (two rotated 45 degrees) and two
// upright capsules, against DetourTileCache rebuilding the same tile from
// the same geometry's heightfield layer with the same obstacles
// (buildNavMeshTile: decompress, mark the obstacles, regions, contours,
// polygons, the tile's bytes and addTile). The tile cache does not grow
// obstacles by the agent radius as carving does, so its boxes and
// cylinders are given grown by it; its layers are stored uncompressed.
// The floor row is the same carve without clipping detail meshes and
// writing the tile (CutTilePolygons), which the tile cache has no
// counterpart of. Then a frame's PrepareCarving with 200 resting carving
// obstacles over 64 tiles of which one moved, against a flat loop over
// 200 entries comparing their versions.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "RatioReporter.h"
#include "RecastFloors.h"
#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Navigation/ObstacleShapes.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Support/NavTestTiles.h"

namespace nav = MoxelNav;

namespace
{
constexpr float kTileSize = 32.0f;
// Pi / 4 in radians, which is 45 degrees.
constexpr float kQuarterTurn = 0.78539816f;

// A request for zero bytes becomes one byte, because malloc(0) may return null and a null result
// should mean that the allocation failed.
void* BenchAlloc(size_t size) { return std::malloc(size > 0 ? size : 1); }
void BenchFree(void* pointer) { std::free(pointer); }
void* BenchRealloc(void* pointer, size_t size) { return std::realloc(pointer, size); }

RecastBakeSettings LevelSettings()
{
    RecastBakeSettings settings;
    settings.cellSize = 0.2f;
    // 32 / 0.2 gives 160 cells along a side. The cast truncates, so a tile size that is not a
    // whole number of cells would lose its last part.
    settings.tileCells = static_cast<int>(kTileSize / settings.cellSize);
    return settings;
}

// One flat quad spans the tile, so its heightfield has a single layer, which AddLayers insists on.
Soup LevelSoup()
{
    Soup soup;
    soup.quad(0, 0, kTileSize, kTileSize, 0);
    return soup;
}

// One description feeds both contestants: ShapeOf turns it into a carve shape and TheLevel into a
// tile cache obstacle. Extents are half sizes; for a capsule, x is the radius and y is half the
// full height. The yaw is in radians about the vertical axis.
struct Obstacle
{
    int32_t shape;
    Vector3f center;
    Vector3f extents;
    float yaw;
};

// Each center lies extents.y above the ground, so the obstacles stand on height 0. The two turned
// boxes are square in plan, so their footprint is the same whichever way the yaw turns, and the
// two libraries cannot disagree about it.
const Obstacle kObstacles[] = {
    {NavMeshObstacle::kShapeBox, Vector3f(8.0f, 0.5f, 8.0f), Vector3f(1.5f, 0.5f, 0.5f), 0.0f},
    {NavMeshObstacle::kShapeBox, Vector3f(24.0f, 0.5f, 8.0f), Vector3f(0.75f, 0.5f, 0.75f), kQuarterTurn},
    {NavMeshObstacle::kShapeBox, Vector3f(8.0f, 0.5f, 24.0f), Vector3f(1.0f, 0.5f, 1.0f), kQuarterTurn},
    {NavMeshObstacle::kShapeBox, Vector3f(24.0f, 0.5f, 24.0f), Vector3f(0.5f, 0.5f, 2.0f), 0.0f},
    {NavMeshObstacle::kShapeCapsule, Vector3f(16.0f, 1.0f, 16.0f), Vector3f(0.5f, 1.0f, 0.5f), 0.0f},
    {NavMeshObstacle::kShapeCapsule, Vector3f(16.0f, 1.0f, 6.0f), Vector3f(0.4f, 1.0f, 0.4f), 0.0f},
};

CarveShape ShapeOf(const Obstacle& obstacle)
{
    // Value-initialized, so fields not assigned below start at zero.
    CarveShape shape{};
    shape.shape = obstacle.shape;
    shape.center = obstacle.center;
    shape.extents = obstacle.extents;
    // The unit axes of the obstacle in world space. At 45 degrees axisX is about (0.707, 0,
    // -0.707) and axisZ about (0.707, 0, 0.707), still at right angles to each other.
    shape.axisX = Vector3f(std::cos(obstacle.yaw), 0.0f, -std::sin(obstacle.yaw));
    shape.axisY = Vector3f(0.0f, 1.0f, 0.0f);
    shape.axisZ = Vector3f(std::sin(obstacle.yaw), 0.0f, std::cos(obstacle.yaw));
    // The bounds are axis-aligned, so they have to grow with the rotation: a box with half sizes
    // of 0.75 turned by 45 degrees reaches about 1.06 along world x and z. Capsules need their own
    // formula because their ends are round.
    const Vector3f half = obstacle.shape == NavMeshObstacle::kShapeBox
                              ? BoxWorldHalfExtents(shape.extents, shape.axisX, shape.axisY, shape.axisZ)
                              : CapsuleWorldHalfExtents(shape.extents, shape.axisX, shape.axisY, shape.axisZ);
    shape.bounds.min = shape.center - half;
    shape.bounds.max = shape.center + half;
    return shape;
}

// The layers are kept as they are: a copy each way.
struct StoredCompressor : dtTileCacheCompressor
{
    // A copy cannot grow, so the input size is already the upper bound. The tile cache sizes its
    // output buffer from this.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override
    {
        // Refuses instead of writing past the buffer. The tile cache passes the failure on to its
        // caller, where it ends up in AddLayers' result.
        if (bufferSize > maxCompressedSize)
            return DT_FAILURE;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override
    {
        // The stored size is also the decompressed size, so it is the one to compare with the room
        // in the buffer.
        if (compressedSize > maxBufferSize)
            return DT_FAILURE;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every walkable polygon gets flag 1, as the Detour tiles of the benchmarks do.
struct WalkableFlags : dtTileCacheMeshProcess
{
    // The tile cache calls this while it builds a tile, after the polygons are known and before
    // the tile's bytes are made, so the flags end up in the tile.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override
    {
        // Polygons of another area get flag 0, which Detour's default query filter does not let
        // through.
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? 1 : 0;
    }
};

// The cache keeps pointers to the compressor, allocator and flags members given to its init, so a
// Level must stay at one address while the cache is in use. TheLevel therefore creates it on the
// heap and hands out references.
struct Level
{
    RecastBakeSettings settings = LevelSettings();
    BakedFloor baked;
    std::vector<CarveShape> shapes;
    StoredCompressor compressor;
    dtTileCacheAlloc allocator;
    WalkableFlags flags;
    dtTileCache* cache = nullptr;
    ::dtNavMesh* detourMesh = nullptr;
    // Reference that addTile returned for the stored layer, which BM_DetourTileCacheRebuild passes
    // back to rebuild that tile.
    dtCompressedTileRef layer = 0;
};

// The soup's heightfield layers of tile (0, 0) as the tile cache stores them.
bool AddLayers(Level& level, const Soup& soup)
{
    const RecastBakeSettings& s = level.settings;
    rcContext context(false);
    // Recast wants these in whole cells. Height and radius round up and the climb rounds down, so
    // rounding never makes the agent smaller or a better climber than the settings say.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Extra cells around the tile give the filters and the erosion room beyond its edge. The layer
    // builder cuts the border off again, leaving layers of s.tileCells cells a side.
    const int border = walkableRadius + 3;
    const int side = s.tileCells + 2 * border;
    // The same border in metres. Bounds and cell counts must grow together, otherwise the grid
    // would not cover the box it is given.
    const float pad = border * s.cellSize;
    const float bmin[3] = {-pad, s.tileOriginY, -pad};
    const float bmax[3] = {kTileSize + pad, s.tileTopY, kTileSize + pad};
    const int vertCount = static_cast<int>(soup.verts.size() / 3);
    const int triCount = static_cast<int>(soup.tris.size() / 3);
    // Zero is Recast's null area. Marking changes just the triangles that are flat enough, so the
    // rest stay unwalkable.
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
    rcHeightfield* field = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    // From here on, built carries the outcome: after a failure the later stages are skipped, but
    // control still reaches the frees at the end.
    bool built = rcCreateHeightfield(&context, *field, side, side, bmin, bmax, s.cellSize, s.cellHeight);
    if (built)
    {
        rcMarkWalkableTriangles(&context, s.maxSlopeDegrees, soup.verts.data(), vertCount, soup.tris.data(), triCount,
                                areas.data());
        built = rcRasterizeTriangles(&context, soup.verts.data(), vertCount, soup.tris.data(), areas.data(), triCount,
                                     *field, walkableClimb);
    }
    if (built)
    {
        // These filters change the walkability of spans, so they must run before the compact
        // heightfield is built, because that keeps walkable spans alone.
        rcFilterLowHangingWalkableObstacles(&context, walkableClimb, *field);
        rcFilterLedgeSpans(&context, walkableHeight, walkableClimb, *field);
        rcFilterWalkableLowHeightSpans(&context, walkableHeight, *field);
        // Each step reads what the one before it produced, and the && stops at the first failure.
        // Erosion comes before the layers so that they already leave out the cells too close to an
        // edge.
        built = rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *field, *compact) &&
                rcErodeWalkableArea(&context, walkableRadius, *compact) &&
                rcBuildHeightfieldLayers(&context, *compact, border, walkableHeight, *layers);
    }
    for (int i = 0; built && i < layers->nlayers; ++i)
    {
        const rcHeightfieldLayer& layer = layers->layers[i];
        // Tile x and y stay zero from the initialization, which places the layer in tile (0, 0).
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tlayer = i;
        std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
        std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
        // The header stores these in single bytes. At 160 cells a side they fit; a tile of more
        // than 255 cells would wrap here.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        // The builder allocates the layer's bytes through the compressor's size bound. With
        // DT_COMPRESSEDTILE_FREE_DATA the cache takes them over on a successful addTile and
        // releases them itself, so they are not freed here.
        built = dtStatusSucceed(dtBuildTileCacheLayer(&level.compressor, &header, layer.heights, layer.areas,
                                                      layer.cons, &data, &size)) &&
                dtStatusSucceed(level.cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, &level.layer));
    }
    // Exactly one layer is required because level.layer holds a single reference, and a rebuild of
    // it must stand for the whole tile. With no layers the loop would not run and built would
    // still be true, so the count has to be tested.
    built = built && layers->nlayers == 1;
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightField(field);
    return built;
}

// Builds the level on the first call and returns the same one afterwards, so the benchmarks that
// use it work on the same tile and obstacles. Failure ends the program, so callers need not check.
Level& TheLevel()
{
    static Level* level = nullptr;
    if (level != nullptr)
        return *level;
    // Installed before the bake and the first carve, so that memory obtained through the hooks is
    // also released through them.
    nav::SetNavAllocHooks({&BenchAlloc, &BenchFree, &BenchAlloc, &BenchFree, &BenchRealloc});
    level = new Level;
    const Soup soup = LevelSoup();
    BakeFloor(soup, level->settings, 1, level->baked);
    for (const Obstacle& obstacle : kObstacles)
        level->shapes.push_back(ShapeOf(obstacle));

    const RecastBakeSettings& s = level->settings;
    dtTileCacheParams params{};
    // Agent sizes are given in metres here, and the cache converts them to cells itself. Width and
    // height are in cells and must match the layers that AddLayers stores. The origin stays at
    // zero, where the tile begins.
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.width = params.height = s.tileCells;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.maxSimplificationError = 1.3f;
    params.maxTiles = 4;
    // Room for the six obstacles of the table, with some to spare.
    params.maxObstacles = 16;
    level->cache = dtAllocTileCache();
    level->detourMesh = dtAllocNavMesh();
    dtNavMeshParams meshParams{};
    meshParams.tileWidth = meshParams.tileHeight = kTileSize;
    meshParams.maxTiles = 4;
    // Two bits for four tiles and 14 bits for polygons leave 16 bits of a 32-bit reference for the
    // salt. Detour's init fails if fewer than 10 remain.
    meshParams.maxPolys = 1 << 14;
    // The order matters because the && chain also does the work: the cache is initialized before
    // AddLayers adds to it, and the mesh before a tile is built into it. The first two tests
    // confirm that the bake gave one non-empty tile for carving.
    bool ready = level->baked.ours.size() == 1 && !level->baked.ours[0].empty() &&
                 dtStatusSucceed(level->cache->init(&params, &level->allocator, &level->compressor, &level->flags)) &&
                 dtStatusSucceed(level->detourMesh->init(&meshParams)) && AddLayers(*level, soup) &&
                 dtStatusSucceed(level->cache->buildNavMeshTilesAt(0, 0, level->detourMesh));
    for (const Obstacle& obstacle : kObstacles)
    {
        const float grow = s.agentRadius;
        if (obstacle.shape == NavMeshObstacle::kShapeBox)
        {
            const float center[3] = {obstacle.center.x, obstacle.center.y, obstacle.center.z};
            // Grown sideways and not in height: the first box goes from a half width of 1.5 to 1.5
            // plus the agent radius. The growth is along the box's own axes, before the yaw is
            // applied.
            const float half[3] = {obstacle.extents.x + grow, obstacle.extents.y, obstacle.extents.z + grow};
            ready = ready && dtStatusSucceed(level->cache->addBoxObstacle(center, half, obstacle.yaw, nullptr));
        }
        else
        {
            // A cylinder is placed by the center of its base, so half the height is taken off. The
            // first capsule, centered at height 1 with extents.y of 1, becomes a cylinder from 0
            // to 2.
            const float bottom[3] = {obstacle.center.x, obstacle.center.y - obstacle.extents.y, obstacle.center.z};
            ready = ready && dtStatusSucceed(level->cache->addObstacle(bottom, obstacle.extents.x + grow,
                                                                       2.0f * obstacle.extents.y, nullptr));
        }
    }
    // Adding an obstacle just queues a request. An update call handles the queue but rebuilds at
    // most one tile, so it is repeated until the cache reports that nothing is left. After that
    // the obstacles count as present in the rebuilds being timed.
    for (bool upToDate = false; ready && !upToDate;)
        ready = dtStatusSucceed(level->cache->update(0.0f, level->detourMesh, &upToDate));
    if (!ready)
    {
        std::fprintf(stderr, "the level tile did not bake\n");
        std::exit(1);
    }
    return *level;
}

// Carves from the same baked bytes in each iteration, so the result of one carve is not the input
// of the next. The new tile's allocation and release are inside the timing.
void BM_CarveTile(benchmark::State& state)
{
    Level& level = TheLevel();
    const std::vector<unsigned char>& baked = level.baked.ours[0];
    const RecastBakeSettings& s = level.settings;
    int polygons = 0;
    for (auto _ : state)
    {
        unsigned char* data = nullptr;
        int size = 0;
        const CarveStatus status =
            CarveTile(data, size, baked.data(), static_cast<int>(baked.size()), static_cast<int>(level.shapes.size()),
                      level.shapes.data(), s.agentHeight, s.agentRadius, kTileSize);
        // Any other outcome would time a shorter path, so the run is marked as an error instead of
        // reporting a misleadingly fast figure.
        if (status != kCarveWritten || data == nullptr)
        {
            state.SkipWithError("the tile was not carved");
            break;
        }
        // The header lies inside the carved bytes, so the count is read before they are freed.
        polygons = nav::SectionsOf(data).header->polyCount;
        nav::NavFree(data);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_CarveTile)->Unit(benchmark::kMicrosecond);

// Each rebuild removes the tile at this place and adds the new one, so the mesh does not fill up
// over the iterations and nothing has to be reset.
void BM_DetourTileCacheRebuild(benchmark::State& state)
{
    Level& level = TheLevel();
    int polygons = 0;
    for (auto _ : state)
    {
        if (dtStatusFailed(level.cache->buildNavMeshTile(level.layer, level.detourMesh)))
        {
            state.SkipWithError("the tile cache did not rebuild the tile");
            break;
        }
    }
    // The last tile is still in the mesh after the loop, so its count is read outside the timing.
    // The cache adds no tile when no polygons remain, hence the null tests.
    const ::dtNavMesh& mesh = *level.detourMesh;
    const ::dtMeshTile* tile = mesh.getTileAt(0, 0, 0);
    polygons = tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_DetourTileCacheRebuild)->Unit(benchmark::kMicrosecond);

void BM_CarveTileWithoutDetailFloor(benchmark::State& state)
{
    Level& level = TheLevel();
    const std::vector<unsigned char>& baked = level.baked.ours[0];
    const RecastBakeSettings& s = level.settings;
    for (auto _ : state)
    {
        // A fresh object for each iteration, because the cut is done in place. Its construction
        // and destruction are part of the measured time.
        CutTile cut(kTileSize);
        const CarveStatus status =
            CutTilePolygons(cut, baked.data(), static_cast<int>(baked.size()), static_cast<int>(level.shapes.size()),
                            level.shapes.data(), s.agentHeight, s.agentRadius);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(cut.mesh.GetPolygons().data());
    }
}
BENCHMARK(BM_CarveTileWithoutDetailFloor)->Unit(benchmark::kMicrosecond);

constexpr int kRestingObstacles = 200;
constexpr int kGridTiles = 8;
constexpr float kFrame = 1.0f / 30.0f;

// The navigation manager over 8 x 8 grid tiles of 4 m with 200 carving
// obstacles at rest and carved; the last one carves while it moves.
struct CarvingFrame
{
    // The steps depend on each other: the object model must be running before the manager and the
    // objects are created, and the navmesh must be loaded before the obstacles that carve it are
    // added.
    CarvingFrame()
    {
        CreateJobQueue();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<NavMeshData>();
        RegisterClassCallbacksOf<NavMeshObstacle>(&NavMeshObstacle::InitializeClass);
        StartObjectModel();
        // The program's own registration of classes no module list names.
        if (Object::ClassIDToClassInfo(NavMeshData::kClassID) == nullptr)
        {
            RegisterClassInfoOf<NavMeshData>();
            Object::RunClassRegistration();
        }
        NavigationManager::Create();
        asset = ProduceObject<NavMeshData>();
        // The tile size of 4 m makes the 8 x 8 grid 32 m wide, which the crates' positions below
        // rely on.
        asset->SetNavMeshParams(TestNavParams(4.0f));
        for (int y = 0; y < kGridTiles; ++y)
        {
            for (int x = 0; x < kGridTiles; ++x)
            {
                GridTileLayout layout;
                layout.tileX = x;
                layout.tileY = y;
                NavMeshTileData tile;
                const std::vector<unsigned char> blob = GridTile(layout);
                tile.m_MeshData.assign(blob.begin(), blob.end());
                asset->GetNavMeshTiles().push_back(std::move(tile));
            }
        }
        NavigationManager& manager = *GetNavigationManager();
        // A zero result means that the data was not added. Without a carving object there would be
        // nothing to measure.
        if (manager.LoadData(*asset) == 0 || manager.GetCarving() == nullptr)
        {
            std::fprintf(stderr, "the grid navmesh did not load\n");
            std::exit(1);
        }
        for (int i = 0; i < kRestingObstacles; ++i)
        {
            Moxel::GameObject& crate = CreateGameObject("Crate", "Transform", nullptr);
            // Rows of 14 crates, 2.2 m apart, standing on the ground. Crate 199 is in column 3 of
            // row 14, at x = 7.6 and z = 31.8, so the centers all stay within the 32 m grid.
            crate.QueryTransform()->SetPosition(Vector3f(1.0f + 2.2f * (i % 14), 0.25f, 1.0f + 2.2f * (i / 14)));
            auto* obstacle = static_cast<NavMeshObstacle*>(AddComponent(crate, NavMeshObstacle::kClassID, nullptr));
            if (obstacle == nullptr)
            {
                std::fprintf(stderr, "crate %d has no obstacle\n", i);
                std::exit(1);
            }
            obstacle->SetExtents(Vector3f(0.25f, 0.25f, 0.25f));
            obstacle->SetCarving(true);
            obstacles.push_back(obstacle);
        }
        moved = obstacles.back();
        // Lets the last obstacle carve while it is moving, so a step made by MoveOne matters in
        // the same frame.
        moved->SetCarveOnlyStationary(false);
        // Several frames run here so that the first carve of the 200 obstacles is over before
        // timing begins. What remains per iteration is one change among resting obstacles.
        for (int frame = 0; frame < 3; ++frame)
        {
            manager.Update(kFrame);
            manager.UpdateObstacles(kFrame);
        }
        manager.Update(kFrame);
    }

    // Moves the last obstacle by 0.3 m, beyond its move threshold, back and
    // forth, and lets it notice: its version changes. The obstacle hears of
    // the move directly, as the transform's change message tells it.
    void MoveOne()
    {
        Transform& transform = *moved->GetGameObject().QueryTransform();
        const Vector3f position = transform.GetPosition();
        // The sign flips before the move, so the first step is -0.3 m and the next +0.3 m. The
        // obstacle swings between two places and does not drift off the grid, however many
        // iterations run.
        step = -step;
        transform.SetPosition(Vector3f(position.x + step, position.y, position.z));
        moved->TransformChanged(kPositionChanged);
        // Comes after the change message, because the obstacle has to know of the new position
        // before it can judge the distance.
        moved->UpdateMoveState(kFrame);
    }

    NavMeshData* asset = nullptr;
    // Plain pointers to components of the crates; this struct does not delete them.
    std::vector<NavMeshObstacle*> obstacles;
    NavMeshObstacle* moved = nullptr;
    float step = 0.3f;
};

// Shared by both frame benchmarks and built on first use. The moved obstacle's place and the sign
// of step carry over from one run to the next, which does no harm because either place is a valid
// start.
CarvingFrame& Frame()
{
    static CarvingFrame frame;
    return frame;
}

using Clock = std::chrono::steady_clock;

// Times PrepareCarving by hand, so that moving the obstacle before it and applying the results
// after it stay out of the figure.
void BM_PrepareCarving(benchmark::State& state)
{
    CarvingFrame& frame = Frame();
    NavMeshCarving& carving = *GetNavigationManager()->GetCarving();
    size_t jobs = 0;
    for (auto _ : state)
    {
        frame.MoveOne();
        const Clock::time_point start = Clock::now();
        carving.PrepareCarving();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // Counted before the results are applied, while the jobs of this frame are still listed.
        jobs = carving.GetJobs().size();
        // Dropped uncarved: the live tiles they stand for do not matter here.
        carving.ApplyCarveResults();
    }
    state.counters["jobs"] = static_cast<double>(jobs);
}
BENCHMARK(BM_PrepareCarving)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FlatVersionLoop(benchmark::State& state)
{
    CarvingFrame& frame = Frame();
    // An obstacle with the version last seen for it, the least a change check has to remember.
    struct Seen
    {
        const NavMeshObstacle* obstacle;
        int32_t version;
    };
    std::vector<Seen> entries;
    // Starts from the current versions, so the first iteration does not count the resting
    // obstacles as changed.
    for (const NavMeshObstacle* obstacle : frame.obstacles)
        entries.push_back({obstacle, obstacle->GetVersion()});
    int changed = 0;
    for (auto _ : state)
    {
        frame.MoveOne();
        const Clock::time_point start = Clock::now();
        for (Seen& entry : entries)
        {
            const int32_t version = entry.obstacle->GetVersion();
            // Storing the new version makes a change count once. Without it the moved obstacle
            // would keep counting even in a frame where it stood still.
            if (version != entry.version)
            {
                entry.version = version;
                ++changed;
            }
        }
        // Inside the timed span, so the comparisons cannot be removed as unused work.
        benchmark::DoNotOptimize(changed);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // The average number of changes per frame. It should come to 1, as one obstacle moves in each
    // iteration; another value would mean that the loop measures something else.
    state.counters["changed"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FlatVersionLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // The first two ratios share the tile cache rebuild as their divisor, so they can be compared
    // directly: the gap between them is the cost of the detail meshes and of writing the tile. The
    // strings must match the names of the registered benchmarks.
    return RatioReporter::RunAll(argc, argv,
                                 {{"CarveTile / tile cache rebuild", "BM_CarveTile", "BM_DetourTileCacheRebuild"},
                                  {"CarveTile without detail (floor) / tile cache rebuild",
                                   "BM_CarveTileWithoutDetailFloor", "BM_DetourTileCacheRebuild"},
                                  {"PrepareCarving / flat version loop", "BM_PrepareCarving", "BM_FlatVersionLoop"}});
}
