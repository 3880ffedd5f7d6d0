// The terrain's quad tree: which patches a view selects, the one-level
// constraint inside a terrain and across neighbours, the stitch masks and
// patch renderers a frame queues, and the patch buffers drawn, kept,
// reused and retried when the device refuses one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "TerrainFixtures.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"

namespace
{
// These tests drive the terrain quad tree by hand through the steps of a frame: select levels for
// a view, constrain neighbouring levels, collect patch renderers into the scene's queue, then
// render that queue on a recording device. The terrains are flat, and patch errors written into
// the heightmap decide what splits; an infinite error splits a patch at whatever distance the view
// is. Node states, stitch masks and recorded draws are then compared with small trees worked out
// by hand. The scene queue is shared by all terrains, so it has to be emptied between frames and
// after each test.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A terrain data asset of the given levels whose patches have error 0
// except those listed with theirs.
class QuadTreeTest : public testing::Test
{
protected:
    // A patch's place in the tree, counted in patches of its own level, with level 0 the finest.
    struct PatchError
    {
        int x, y, level;
        float error;
    };

    // The order matters. Queued patch renderers point back to their terrains, so the queue is
    // emptied first; the terrains then go before the data they were built on, and before the
    // device on which their buffers were made is taken away.
    void TearDown() override
    {
        GetSceneIntermediateRenderers().Resize(0);
        m_Renderers.clear();
        for (TerrainData* data : m_Data)
            DestroySingleObject(data);
        if (m_Device != nullptr)
            SetGfxDevice(nullptr);
    }

    // Builds a terrain of 16 × 2^levels units a side, so 32 for one level and 64 for two. The
    // returned reference stays valid when further terrains are made, because the vector holds
    // pointers and only those move when it grows.
    TerrainRenderer& MakeTerrain(int levels, const std::vector<PatchError>& errors,
                                 const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        auto* data = ProduceObject<TerrainData>();
        data->SetName("Verge");
        Heightmap& heightmap = data->GetHeightmap();
        // Has to come before the loop below, since it resets every patch error to 0.
        FillHeightmap(heightmap, levels, FlatSample);
        for (const PatchError& patch : errors)
            heightmap.m_PrecomputedError[static_cast<size_t>(heightmap.GetPatchIndex(patch.x, patch.y, patch.level))] =
                patch.error;
        m_Data.push_back(data);
        m_Renderers.push_back(std::make_unique<TerrainRenderer>(PPtr<TerrainData>(data->GetInstanceID()), position));
        return *m_Renderers.back();
    }

    // Called before a terrain is made, so that its buffers come from this device. Setting m_Device
    // also tells TearDown to remove the device again.
    RecordingDevice& UseRecordingDevice()
    {
        m_Device = LabelNewObject<RecordingDevice>(kMemGfxDeviceId);
        SetGfxDevice(m_Device);
        return *m_Device;
    }

    static TerrainLODView ViewAt(float x, float z)
    {
        TerrainLODView view;
        // Height 0.5 lies within the 0 to 1 span that the fixture gives each patch, so only x and
        // z put the camera outside a patch.
        view.position = Vector3f(x, 0.5f, z);
        view.pixelHeight = 128.0f;
        return view;
    }

    // The patch must exist: the lookup's result is used without a null check.
    static int StateOf(TerrainRenderer& terrain, int x, int y, int level)
    {
        return terrain.FindNode(x, y, level)->state;
    }

    // The levels of the drawn patches, which must tile the terrain once.
    static std::multiset<int> DrawnLevels(const TerrainRenderer& terrain)
    {
        // Only levels are kept, not positions, so equal results mean equal numbers of patches per
        // level and not the same patches.
        std::multiset<int> levels;
        for (const QuadTreeNode& node : terrain.GetNodes())
            if (node.state == kQuadTreeNodeDrawn)
                levels.insert(node.level);
        return levels;
    }

    // Every drawn patch's side neighbour at its level is drawn, split, or
    // lies in a drawn patch one level coarser.
    static void ExpectNeighboursWithinOneLevel(TerrainRenderer& terrain)
    {
        for (const QuadTreeNode& node : terrain.GetNodes())
        {
            if (node.state != kQuadTreeNodeDrawn)
                continue;
            const int steps[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps)
            {
                TerrainRenderer* owner = nullptr;
                // The lookup may cross the border into another terrain. It then returns that
                // terrain as the owner, and the node's x and y count from the owner's corner.
                const QuadTreeNode* neighbor = terrain.FindNode(node.x + step[0], node.y + step[1], node.level, &owner);
                // No neighbour means the outer edge. A drawn neighbour is the same size and a
                // split one is finer, which is checked from the finer patch's own side.
                if (neighbor == nullptr || neighbor->state != kQuadTreeNodeUnselected)
                    continue;
                // An unselected neighbour is covered by something coarser, which may be at most
                // its direct parent. The parent is looked up in the owner, because the neighbour's
                // coordinates mean nothing in the terrain the walk started from.
                const QuadTreeNode* parent = owner->FindNode(neighbor->x / 2, neighbor->y / 2, neighbor->level + 1);
                ASSERT_NE(parent, nullptr);
                EXPECT_EQ(parent->state, kQuadTreeNodeDrawn)
                    << "patch " << node.x << "," << node.y << " level " << node.level << " meets a coarser step";
            }
        }
    }

    static std::vector<QuadTreeNodeRenderer*> QueuedPatchRenderers()
    {
        std::vector<QuadTreeNodeRenderer*> renderers;
        const IntermediateRenderers& queue = GetSceneIntermediateRenderers();
        // The cast is unchecked, so these tests must put nothing but patch renderers into the
        // scene queue.
        for (int i = 0; i < queue.GetCount(); ++i)
            renderers.push_back(static_cast<QuadTreeNodeRenderer*>(queue.GetNodes()[i].renderer));
        return renderers;
    }

    // Stands in for the render loop. The queue is emptied at the end; otherwise the next frame
    // would draw this frame's patches again.
    static void DrawQueued()
    {
        VertexChannelMap channels;
        channels.channelMask = TerrainRenderer::kPatchChannelMask;
        for (QuadTreeNodeRenderer* renderer : QueuedPatchRenderers())
            renderer->Render(0, channels);
        GetSceneIntermediateRenderers().Resize(0);
    }

    // Raw pointers to assets that the fixture destroys itself in TearDown.
    std::vector<TerrainData*> m_Data;
    std::vector<std::unique_ptr<TerrainRenderer>> m_Renderers;
    // Stays null in tests that only look at the tree and never draw.
    RecordingDevice* m_Device = nullptr;
};

// All errors are 0 here, so the splits come only from the camera standing inside patch (0, 0) at
// each level. The maximum level is clamped to the tree's range: -1 gives 0, and both 3 and 99 give
// 2.
TEST_F(QuadTreeTest, ACameraInsideAPatchSplitsDownToTheMaximumLevelUnderIt)
{
    TerrainRenderer& terrain = MakeTerrain(2, {});
    struct Case
    {
        int maximumLOD;
        int expectedMaximumLevel;
    };
    for (const Case& row : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{99, 2}})
    {
        SCOPED_TRACE(row.maximumLOD);
        terrain.SelectLOD(ViewAt(5.0f, 5.0f), row.maximumLOD, 5.0f, 0.0f);
        EXPECT_EQ(terrain.GetMaximumLevel(), row.expectedMaximumLevel);
        const int finest = row.expectedMaximumLevel;
        EXPECT_EQ(StateOf(terrain, 0, 0, finest), kQuadTreeNodeDrawn);
        for (int level = finest + 1; level <= 2; ++level)
            EXPECT_EQ(StateOf(terrain, 0, 0, level), kQuadTreeNodeSplit);
        for (int level = 0; level < finest; ++level)
            EXPECT_EQ(StateOf(terrain, 0, 0, level), kQuadTreeNodeUnselected);
        // Flat patches away from the camera stay as coarse as their parents allow.
        const std::multiset<int> drawn = DrawnLevels(terrain);
        // Limited to level 2 the root is the only patch, and limited to level 1 it has four
        // children. At level 0 only the child under the camera splits again, which gives four fine
        // patches beside three of level 1.
        EXPECT_EQ(drawn.count(finest), finest == 2 ? 1u : 4u);
    }
}

TEST_F(QuadTreeTest, ErrorsFarAwayDrawCoarseAndNearSplit)
{
    // The far corner's patch has an error: seen from far it stays whole,
    // seen from close by it splits.
    TerrainRenderer& terrain = MakeTerrain(2, {{0, 0, 2, 0.1f}, {1, 1, 1, 0.1f}});
    terrain.SelectLOD(ViewAt(-2000.0f, -2000.0f), -1, 5.0f, 0.0f);
    EXPECT_EQ(StateOf(terrain, 0, 0, 2), kQuadTreeNodeDrawn);
    // 60 degrees, 128 pixels, 5 pixels of error: 1 / tan(30 degrees) / (10 / 128).
    EXPECT_NEAR(terrain.GetDistanceFactor(), 22.170250f, 1e-4f);
    // This point lies in the quarter that starts at (32, 32), so both patches with an error split.
    // The other three quarters have error 0 and stay whole: four patches of level 0 and three of
    // level 1.
    terrain.SelectLOD(ViewAt(40.0f, 40.0f), -1, 5.0f, 0.0f);
    EXPECT_EQ(StateOf(terrain, 0, 0, 2), kQuadTreeNodeSplit);
    EXPECT_EQ(StateOf(terrain, 1, 1, 1), kQuadTreeNodeSplit);
    EXPECT_EQ(StateOf(terrain, 0, 0, 1), kQuadTreeNodeDrawn);
    EXPECT_EQ(DrawnLevels(terrain), (std::multiset<int>{0, 0, 0, 0, 1, 1, 1}));
}

// Zero, negative and NaN pixel errors are all taken as a demand for full detail. The 64-unit
// terrain then has 4 × 4 = 16 patches of level 0, even where the patch error is 0, and the
// distance factor must not become NaN.
TEST_F(QuadTreeTest, APixelErrorOfZeroSplitsEveryPatchToTheFinestLevel)
{
    TerrainRenderer& terrain = MakeTerrain(2, {{0, 0, 2, 0.5f}});
    const std::vector<int> finest(16, 0);
    for (float pixelError : {0.0f, -1.0f, std::nanf("")})
    {
        terrain.SelectLOD(ViewAt(-500.0f, -500.0f), -1, pixelError, 0.0f);
        EXPECT_FALSE(std::isnan(terrain.GetDistanceFactor()));
        EXPECT_EQ(DrawnLevels(terrain), std::multiset<int>(finest.begin(), finest.end()));
    }
}

TEST_F(QuadTreeTest, TheBaseMapDistanceDecidesWhichDrawnPatchesAreNear)
{
    TerrainRenderer& terrain = MakeTerrain(2, {{0, 0, 2, kInfinity}});
    // Counts drawn nodes only, so a near flag on a split or unselected node does not matter.
    const auto nearCount = [&] {
        int count = 0;
        for (const QuadTreeNode& node : terrain.GetNodes())
            if (node.state == kQuadTreeNodeDrawn && (node.flags & kQuadTreeNodeNear) != 0)
                ++count;
        return count;
    };
    // The camera's quarter splits to four patches of level 0, the other
    // three stay at level 1. 1e30 squared overflows to infinity: every
    // drawn patch is near.
    terrain.SelectLOD(ViewAt(5.0f, 5.0f), -1, 5.0f, 1e30f);
    EXPECT_EQ(DrawnLevels(terrain).size(), 7u);
    EXPECT_EQ(nearCount(), 7);
    // A distance of 0 makes no patch near, not even the one the camera stands in.
    terrain.SelectLOD(ViewAt(5.0f, 5.0f), -1, 5.0f, 0.0f);
    EXPECT_EQ(nearCount(), 0);
    // The camera stands in patch (0, 0); the patches beside it start 11 away.
    terrain.SelectLOD(ViewAt(5.0f, 5.0f), -1, 5.0f, 10.0f);
    EXPECT_EQ(nearCount(), 1);
}

TEST_F(QuadTreeTest, APatchBesideOneTwoLevelsCoarserMakesThatOneSplit)
{
    // Patch (1, 0) of level 1 splits to level 0, whose right column meets
    // patch (1, 0) of level 2: two levels apart until the constraint.
    TerrainRenderer& terrain = MakeTerrain(3, {{0, 0, 3, kInfinity}, {0, 0, 2, kInfinity}, {1, 0, 1, kInfinity}});
    // The camera is just outside the corner, so no patch splits for containing it. Only the three
    // patches with infinite error split.
    terrain.SelectLOD(ViewAt(-1.0f, -1.0f), -1, 5.0f, 0.0f);
    ASSERT_EQ(StateOf(terrain, 3, 0, 0), kQuadTreeNodeDrawn);
    ASSERT_EQ(StateOf(terrain, 1, 0, 2), kQuadTreeNodeDrawn);
    // Selection judges patches one by one and leaves the two-level step in place, as the
    // assertions above confirm. This separate pass removes it by splitting the coarser patch, not
    // by merging the finer ones.
    terrain.ConstrainNeighbourLevels();
    EXPECT_EQ(StateOf(terrain, 1, 0, 2), kQuadTreeNodeSplit);
    for (const auto& child : {std::pair{2, 0}, std::pair{3, 0}, std::pair{2, 1}, std::pair{3, 1}})
        EXPECT_EQ(StateOf(terrain, child.first, child.second, 1), kQuadTreeNodeDrawn);
    ExpectNeighboursWithinOneLevel(terrain);
    // The drawn patches still cover the terrain once: area in level-0 patches.
    int area = 0;
    for (int level : DrawnLevels(terrain))
        area += 1 << (2 * level);
    EXPECT_EQ(area, 64);
}

TEST_F(QuadTreeTest, AFinePatchAtTheBorderSplitsTheCoarserNeighbourTerrain)
{
    // West's east column is drawn at level 0; East, seen from outside,
    // would be drawn whole at level 2.
    TerrainRenderer& west = MakeTerrain(2, {{0, 0, 2, kInfinity}, {1, 0, 1, kInfinity}, {1, 1, 1, kInfinity}});
    TerrainRenderer& east = MakeTerrain(2, {}, Vector3f(64.0f, 0.0f, 0.0f));
    // The arguments are the left, top, right and bottom neighbours. A link goes one way, so each
    // terrain is told about the other.
    west.SetNeighbors(nullptr, nullptr, &east, nullptr);
    east.SetNeighbors(&west, nullptr, nullptr, nullptr);
    // Both terrains select before either is constrained. Constraining west splits a patch that
    // belongs to east, and a selection in east after that would choose its levels afresh.
    for (TerrainRenderer* terrain : {&west, &east})
        terrain->SelectLOD(ViewAt(60.0f, 5.0f), -1, 5.0f, 0.0f);
    ASSERT_EQ(StateOf(east, 0, 0, 2), kQuadTreeNodeDrawn);
    for (TerrainRenderer* terrain : {&west, &east})
        terrain->ConstrainNeighbourLevels();
    EXPECT_EQ(StateOf(east, 0, 0, 2), kQuadTreeNodeSplit);
    // East only goes down to level 1, since one step beside west's level 0 patches is allowed.
    EXPECT_EQ(DrawnLevels(east), (std::multiset<int>{1, 1, 1, 1}));
    ExpectNeighboursWithinOneLevel(west);
    ExpectNeighboursWithinOneLevel(east);
}

TEST_F(QuadTreeTest, LookupsCrossToNeighbourTerrainsAndDiagonals)
{
    TerrainRenderer& west = MakeTerrain(1, {});
    TerrainRenderer& east = MakeTerrain(1, {}, Vector3f(32.0f, 0.0f, 0.0f));
    TerrainRenderer& northEast = MakeTerrain(1, {}, Vector3f(32.0f, 0.0f, 32.0f));
    west.SetNeighbors(nullptr, nullptr, &east, nullptr);
    east.SetNeighbors(&west, &northEast, nullptr, nullptr);
    TerrainRenderer* owner = nullptr;
    // Each terrain here is two level-0 patches wide, so column 2 of west is column 0 of east.
    EXPECT_EQ(west.FindNode(2, 1, 0, &owner), east.FindNode(0, 1, 0));
    EXPECT_EQ(owner, &east);
    // West has no top neighbour, so the diagonal is reached through east and then east's top link.
    EXPECT_EQ(west.FindNode(2, 2, 0, &owner), northEast.FindNode(0, 0, 0));
    EXPECT_EQ(owner, &northEast);
    // Null is the answer past an unlinked edge, for a level above the root or below 0, and for a
    // column beyond the linked terrains.
    EXPECT_EQ(west.FindNode(-1, 0, 0), nullptr);
    EXPECT_EQ(west.FindNode(0, 0, 2), nullptr);
    EXPECT_EQ(west.FindNode(0, 0, -1), nullptr);
    EXPECT_EQ(west.FindNode(5, 0, 0), nullptr);
}

TEST_F(QuadTreeTest, ABorderPatchIsStitchedTowardsACoarserNeighbourTerrainOnly)
{
    // The infinite error splits west into four patches of level 0, while east has none and is
    // drawn whole at level 1.
    TerrainRenderer& west = MakeTerrain(1, {{0, 0, 1, kInfinity}});
    TerrainRenderer& east = MakeTerrain(1, {}, Vector3f(32.0f, 0.0f, 0.0f));
    const auto masks = [&](bool linked) {
        west.SetNeighbors(nullptr, nullptr, linked ? &east : nullptr, nullptr);
        east.SetNeighbors(linked ? &west : nullptr, nullptr, nullptr, nullptr);
        west.SelectLOD(ViewAt(20.0f, 5.0f), -1, 5.0f, 0.0f);
        east.SelectLOD(ViewAt(20.0f, 5.0f), -1, 5.0f, 0.0f);
        west.ConstrainNeighbourLevels();
        east.ConstrainNeighbourLevels();
        // Collecting is run for the stitch masks it writes into the nodes; the queued renderers
        // are not needed and are thrown away at once.
        west.CollectPatchRenderers(nullptr, {});
        GetSceneIntermediateRenderers().Resize(0);
        std::vector<int> result;
        for (const auto& patch : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
            result.push_back(west.FindNode(patch.first, patch.second, 0)->stitchMask);
        return result;
    };
    // Side 1 (the east edge) is bit 1.
    EXPECT_EQ(masks(false), (std::vector<int>{15, 15, 15, 15}));
    // A set bit is a side drawn in full and a cleared bit one stitched to a coarser patch. The two
    // patches on the east edge lose bit 1, so 15 - 2 = 13. Without the link there is nothing to
    // stitch to and all four keep 15.
    EXPECT_EQ(masks(true), (std::vector<int>{15, 13, 15, 13}));
    EXPECT_EQ(StateOf(east, 0, 0, 1), kQuadTreeNodeDrawn);
}

TEST_F(QuadTreeTest, CollectingQueuesOnePatchRendererPerSplatMaterialNearAndTheBaseMapFar)
{
    TerrainRenderer& terrain = MakeTerrain(1, {{0, 0, 1, kInfinity}});
    terrain.SetLightmapIndex(0, 3);
    terrain.SetLightmapScaleOffset(0, Vector4f(0.5f, 0.5f, 0.25f, 0.0f));
    // A local array that the settings refer to, with its length given separately, so it has to
    // live until collecting is done.
    const PPtr<Material> splats[2] = {PPtr<Material>(11), PPtr<Material>(12)};
    TerrainPatchDrawSettings settings;
    settings.layer = 9;
    settings.castShadows = true;
    settings.reflectionProbeUsage = 1;
    settings.probeAnchor = 77;
    settings.splatMaterials = splats;
    settings.splatMaterialCount = 2;
    settings.baseMapMaterial = PPtr<Material>(13);
    // Only patch (0, 0) lies within 10 of the camera.
    terrain.SelectLOD(ViewAt(5.0f, 5.0f), -1, 5.0f, 10.0f);
    terrain.ConstrainNeighbourLevels();
    terrain.CollectPatchRenderers(nullptr, settings);
    std::multiset<int> materials;
    for (QuadTreeNodeRenderer* renderer : QueuedPatchRenderers())
    {
        materials.insert(renderer->GetMaterial(0).GetInstanceID());
        EXPECT_EQ(renderer->GetTerrainRenderer(), &terrain);
        EXPECT_EQ(renderer->GetLayer(), 9);
        EXPECT_EQ(renderer->GetCastShadows(), 2);
        EXPECT_TRUE(renderer->GetReceiveShadows());
        EXPECT_EQ(renderer->GetReflectionProbeUsage(), 1);
        EXPECT_EQ(renderer->GetProbeAnchorInstanceID(), 77);
        EXPECT_EQ(renderer->GetLightmapIndex(), 3);
        // Only lightmap slot 0 was set, so the realtime index is still at its unset value of -1.
        EXPECT_EQ(renderer->GetRealtimeLightmapIndex(), -1);
        EXPECT_EQ(renderer->GetLightmapST().x, 0.5f);
    }
    // The near patch is queued once for each of the two splat materials, the three far patches
    // once each with the base map: five renderers in all.
    EXPECT_EQ(materials, (std::multiset<int>{11, 12, 13, 13, 13}));
}

TEST_F(QuadTreeTest, PatchBuffersAreKeptWhileDrawnAndReusedAfterASplit)
{
    RecordingDevice& device = UseRecordingDevice();
    TerrainRenderer& terrain = MakeTerrain(1, {{0, 0, 1, 1.0f}});
    // One whole frame in its required order: select, constrain, collect, draw.
    const auto frame = [&](float x) {
        terrain.SelectLOD(ViewAt(x, 5.0f), -1, 5.0f, 0.0f);
        terrain.ConstrainNeighbourLevels();
        terrain.CollectPatchRenderers(nullptr, {});
        DrawQueued();
    };
    frame(-5000.0f);
    // The nodes run from the finest level to the root, which is therefore last. The reference is
    // kept across frames, which works as long as the tree is not rebuilt.
    const QuadTreeNode& root = terrain.GetNodes().back();
    VertexBuffer* first = root.vertexBuffer;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(device.draws.size(), 1u);
    // An unstitched patch has 16 × 16 quads of two triangles, so 512 triangles, on 17 × 17 = 289
    // vertices. The last vertex is number 288.
    EXPECT_EQ(device.draws[0].indices.size(), 512u * 3u);
    EXPECT_EQ(device.draws[0].ranges[0].vertexCount, 289u);
    EXPECT_EQ(device.draws[0].stride, 32u);
    // The patch's far corner vertex sits at the terrain's far corner.
    EXPECT_EQ(RecordingDevice::VertexFloat(device.draws[0], 288, 0), 32.0f);

    frame(-5000.0f);
    EXPECT_EQ(root.vertexBuffer, first);
    // Still one update after two frames: the second draw uses the index buffer that the first one
    // filled.
    EXPECT_EQ(device.indexBufferUpdates, 1);

    frame(5.0f);
    EXPECT_EQ(root.vertexBuffer, nullptr);
    std::set<VertexBuffer*> children;
    for (int i = 0; i < 4; ++i)
        children.insert(terrain.GetNodes()[static_cast<size_t>(i)].vertexBuffer);
    // One child took over the buffer the root gave up and the other three got new ones, so none is
    // left on the free list.
    EXPECT_EQ(children.count(first), 1u);
    EXPECT_EQ(children.size(), 4u);
    EXPECT_EQ(terrain.GetFreeVertexBufferCount(), 0u);
    // One draw in each of the first two frames and four in this one.
    EXPECT_EQ(device.draws.size(), 6u);

    // Back to the whole patch: the four children's buffers are free again.
    frame(-5000.0f);
    // The children return four buffers and the root takes one of them back, so no new buffer is
    // made and three remain free.
    EXPECT_EQ(terrain.GetFreeVertexBufferCount(), 3u);
    EXPECT_EQ(children.count(root.vertexBuffer), 1u);
}

TEST_F(QuadTreeTest, APatchWhoseBuffersTheDeviceRefusesDrawsNothingAndTriesAgain)
{
    RecordingDevice& device = UseRecordingDevice();
    TerrainRenderer& terrain = MakeTerrain(1, {});
    const auto frame = [&] {
        terrain.SelectLOD(ViewAt(-5000.0f, 5.0f), -1, 5.0f, 0.0f);
        terrain.CollectPatchRenderers(nullptr, {});
        DrawQueued();
    };
    // The device refuses from the first frame, so the patch has no earlier buffers to fall back
    // on.
    device.refuseBuffers = true;
    frame();
    const QuadTreeNode& root = terrain.GetNodes().back();
    EXPECT_TRUE(device.draws.empty());
    // The stale flags must survive the failed attempt, because they are what makes the next frame
    // try again. They are cleared only once the buffers are filled.
    EXPECT_NE(root.flags & kQuadTreeNodeVerticesStale, 0);
    EXPECT_NE(root.flags & kQuadTreeNodeIndicesStale, 0);
    device.refuseBuffers = false;
    frame();
    EXPECT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(root.flags & (kQuadTreeNodeVerticesStale | kQuadTreeNodeIndicesStale), 0);
}

TEST_F(QuadTreeTest, MasksShareOneIndexBufferByTheirLowFourBits)
{
    UseRecordingDevice();
    TerrainRenderer& terrain = MakeTerrain(1, {});
    uint32_t zero = 0;
    uint32_t sixteen = 0;
    uint32_t full = 0;
    IndexBuffer* maskZero = terrain.GetPatchIndexBuffer(0, zero);
    // 16 has none of its low four bits set, so it shares the buffer of mask 0. The second argument
    // receives the index count, also when the buffer already exists.
    EXPECT_EQ(terrain.GetPatchIndexBuffer(16, sixteen), maskZero);
    EXPECT_NE(terrain.GetPatchIndexBuffer(15, full), maskZero);
    // All four sides are stitched here and each costs 8 triangles: 512 - 4 × 8 = 480.
    EXPECT_EQ(zero, 480u * 3u);
    EXPECT_EQ(sixteen, zero);
    EXPECT_EQ(full, 512u * 3u);
    EXPECT_EQ(terrain.GetVertexFormat()->GetChannelMask(), TerrainRenderer::kPatchChannelMask);
}

TEST_F(QuadTreeTest, ReleasingBuffersMarksDrawnPatchesStaleAndRebuildingKeepsTheTree)
{
    UseRecordingDevice();
    TerrainRenderer& terrain = MakeTerrain(1, {});
    terrain.SelectLOD(ViewAt(-5000.0f, 5.0f), -1, 5.0f, 0.0f);
    terrain.CollectPatchRenderers(nullptr, {});
    DrawQueued();
    // Releasing drops the buffers in use as well as the free list, and marks the patch stale so
    // that it would be filled again when next drawn.
    terrain.ReleaseBuffers();
    const QuadTreeNode& root = terrain.GetNodes().back();
    EXPECT_EQ(root.vertexBuffer, nullptr);
    EXPECT_EQ(terrain.GetFreeVertexBufferCount(), 0u);
    EXPECT_NE(root.flags & kQuadTreeNodeVerticesStale, 0);
    terrain.RebuildQuadTree();
    // Four patches of level 0 and the root. The nodes are fetched anew from here on, since a
    // rebuild may replace those that earlier references point to.
    EXPECT_EQ(terrain.GetNodes().size(), 5u);
    EXPECT_EQ(terrain.GetNodes().back().level, 1);
    terrain.RefreshPatchErrors();
    for (const QuadTreeNode& node : terrain.GetNodes())
        EXPECT_NE(node.flags & kQuadTreeNodeVerticesStale, 0);
}
}  // namespace
