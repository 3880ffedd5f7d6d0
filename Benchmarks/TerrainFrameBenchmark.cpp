// One camera's terrain frame on a 1025 × 1025 terrain with four neighbours
// of the same size: SelectLOD of all five, their neighbour links,
// ConstrainNeighbourLevels and CollectPatchRenderers of all five (with the
// queue emptied, as the end of a frame does), beside a floor row that walks
// the same five quad trees with the distance test alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
constexpr int kLevels = 6;
// 16 quads * 64 + 1 = 1025 samples along a side.
constexpr int kSide = Heightmap::kPatchQuads * (1 << kLevels) + 1;
// Samples are one unit apart in x and z, so a side is 1024 units long, and terrains offset by that
// amount meet edge to edge.
constexpr float kTerrainSize = static_cast<float>(kSide - 1);
constexpr float kPixelError = 5.0f;
constexpr float kSplatDistance = 20.0f;

// Patch errors that grow with the level, varied by a hash of the patch.
float PatchError(int x, int y, int level)
{
    // The factor after 2^level lies between 0.05 and 0.2498. Patch (0, 0) of level 0 hashes to 98
    // and gets 0.0696. Errors grow with the level as a trend only: a level 1 patch can have 0.1
    // while one below it has 0.24.
    uint32_t state = static_cast<uint32_t>(x * 7919 + y * 104729 + level * 31 + 17);
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(1 << level) * (0.05f + static_cast<float>((state >> 8) % 1000) * 0.0002f);
}

void FillTerrain(TerrainData& data)
{
    Heightmap& heightmap = data.GetHeightmap();
    heightmap.m_Width = heightmap.m_Height = kSide;
    heightmap.m_Levels = kLevels;
    heightmap.m_Scale = Vector3f(1.0f, 30.0f, 1.0f);
    // The ground is flat; the errors and height bounds that shape the quad tree are written by
    // hand below.
    heightmap.m_Heights.resize_initialized(static_cast<size_t>(kSide) * kSide, 0);
    const auto patches = static_cast<size_t>(Heightmap::PatchCountForLevels(kLevels));
    heightmap.m_PrecomputedError.resize_initialized(patches, 0.0f);
    heightmap.m_MinMaxPatchHeights.resize_initialized(2 * patches, 0.0f);
    // Level 0 is the finest with 64 by 64 patches, and each level above halves the side down to
    // one patch at level 6: 5461 patches in all.
    for (int level = 0; level <= kLevels; ++level)
        for (int y = 0; y < (1 << (kLevels - level)); ++y)
            for (int x = 0; x < (1 << (kLevels - level)); ++x)
            {
                const auto index = static_cast<size_t>(heightmap.GetPatchIndex(x, y, level));
                heightmap.m_PrecomputedError[index] = PatchError(x, y, level);
                heightmap.m_MinMaxPatchHeights[2 * index + 1] = 0.2f;
            }
}

// Five renderers share one TerrainData and differ only in their offset, so their trees have the
// same errors and the camera's distance makes the difference.
struct Environment
{
    Environment()
    {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<TerrainData>();
        StartObjectModel();
        data = ProduceObject<TerrainData>();
        FillTerrain(*data);
        // The order matters: BM_TerrainCameraFrame links the terrains by these indices.
        const Vector3f offsets[5] = {{0.0f, 0.0f, 0.0f},
                                     {-kTerrainSize, 0.0f, 0.0f},
                                     {0.0f, 0.0f, kTerrainSize},
                                     {kTerrainSize, 0.0f, 0.0f},
                                     {0.0f, 0.0f, -kTerrainSize}};
        for (const Vector3f& offset : offsets)
            terrains.push_back(std::make_unique<TerrainRenderer>(PPtr<TerrainData>(data->GetInstanceID()), offset));
        // In x and z the camera lies between 0 and 1024, over the centre terrain and off its
        // middle, so the four neighbours are at different distances.
        view.position = Vector3f(300.0f, 20.0f, 420.0f);
        view.pixelHeight = 720.0f;
    }

    TerrainData* data = nullptr;
    // The centre, then its left, top, right and bottom neighbours.
    std::vector<std::unique_ptr<TerrainRenderer>> terrains;
    TerrainLODView view;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_TerrainCameraFrame(benchmark::State& state)
{
    Environment& env = Env();
    std::vector<std::unique_ptr<TerrainRenderer>>& t = env.terrains;
    size_t queued = 0;
    for (auto _ : state)
    {
        // Each stage finishes for all five terrains before the next begins: a terrain is
        // constrained against its neighbours' levels, so those must be selected and linked first,
        // and patches are collected once no level will change.
        for (auto& terrain : t)
            terrain->SelectLOD(env.view, -1, kPixelError, kSplatDistance);
        // The arguments are left, top, right and bottom. Links run both ways: the left terrain has
        // the centre as its right neighbour, the top one has it as its bottom.
        t[0]->SetNeighbors(t[1].get(), t[2].get(), t[3].get(), t[4].get());
        t[1]->SetNeighbors(nullptr, nullptr, t[0].get(), nullptr);
        t[2]->SetNeighbors(nullptr, nullptr, nullptr, t[0].get());
        t[3]->SetNeighbors(t[0].get(), nullptr, nullptr, nullptr);
        t[4]->SetNeighbors(nullptr, t[0].get(), nullptr, nullptr);
        for (auto& terrain : t)
            terrain->ConstrainNeighbourLevels();
        for (auto& terrain : t)
            terrain->CollectPatchRenderers(nullptr, {});
        // Counted before the queue is emptied. Without the reset the queue would grow with each
        // iteration, and the count would no longer be one frame's patches.
        queued = static_cast<size_t>(GetSceneIntermediateRenderers().GetCount());
        GetSceneIntermediateRenderers().Resize(0);
    }
    state.counters["patches"] = static_cast<double>(queued);
}
BENCHMARK(BM_TerrainCameraFrame)->Unit(benchmark::kMicrosecond);

// The floor: the same trees' bounds and errors walked with the distance
// test alone, counting the patches it would draw.
struct FloorNode
{
    AABB bounds;
    float error;
};

// Returns how many patches would be drawn below this node. A node counts as one when it is a leaf
// or lies farther away than factor * error; otherwise its four children decide. Squares are
// compared to avoid a root, which needs allowed to be at least 0. A camera inside the bounds has
// distance 0 and so splits the node down to level 0.
int WalkDistanceOnly(const std::vector<FloorNode>& nodes, int x, int y, int level, const Vector3f& camera, float factor)
{
    const FloorNode& node = nodes[static_cast<size_t>(Heightmap::PatchIndexForLevels(x, y, level, kLevels))];
    const float allowed = factor * node.error;
    if (level == 0 || SqrDistancePointAABB(camera, node.bounds) > allowed * allowed)
        return 1;
    int drawn = 0;
    // The low bit of which picks the column and the high bit the row: patch (3, 5) of level 2
    // splits into (6, 10), (7, 10), (6, 11) and (7, 11) of level 1.
    for (int which = 0; which < 4; ++which)
        drawn += WalkDistanceOnly(nodes, 2 * x + (which & 1), 2 * y + (which >> 1), level - 1, camera, factor);
    return drawn;
}

void BM_DistanceOnlyWalkFloor(benchmark::State& state)
{
    Environment& env = Env();
    std::vector<std::vector<FloorNode>> trees;
    for (const auto& terrain : env.terrains)
    {
        std::vector<FloorNode>& nodes = trees.emplace_back();
        // Copied in the renderer's order, because WalkDistanceOnly finds nodes by patch index. The
        // copying stays outside the timed loop.
        for (const QuadTreeNode& node : terrain->GetNodes())
            nodes.push_back({node.worldBounds, node.error});
    }
    // Run with the frame's view and pixel error before the distance factor is read. One factor
    // serves all five trees, since those inputs are the same for each.
    env.terrains[0]->SelectLOD(env.view, -1, kPixelError, kSplatDistance);
    const float factor = env.terrains[0]->GetDistanceFactor();
    int drawn = 0;
    for (auto _ : state)
    {
        drawn = 0;
        for (const std::vector<FloorNode>& nodes : trees)
            drawn += WalkDistanceOnly(nodes, 0, 0, kLevels, env.view.position, factor);
        benchmark::DoNotOptimize(drawn);
    }
    // Can differ from the frame's count, as this walk ignores the neighbours' levels.
    state.counters["patches"] = static_cast<double>(drawn);
}
BENCHMARK(BM_DistanceOnlyWalkFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // Reports the frame's time over the floor's; both names must match the registered functions.
    return RatioReporter::RunAll(argc, argv,
                                 {{"The terrain frame of five 1025 x 1025 terrains over the distance-only walk",
                                   "BM_TerrainCameraFrame", "BM_DistanceOnlyWalkFloor"}});
}
