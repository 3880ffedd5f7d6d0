// The scene culling pass: which nodes each test culls, lists in node order
// whatever the number of workers, the callbacks after culling, the visible
// renderers with their refreshed transform information, the will-render
// list and the wait for running jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Renderers/Renderer.h"
#include "Tests/Runtime/Camera/SceneTestRenderer.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
// Culls small scenes inside a cube-shaped room and compares the visible indices, renderers and
// callbacks with expected ones. Most tests add stub renderers, take the scene's node lists as
// parameters, run CullScene and read the results. Those lists point into the renderer scene's own
// arrays, so they are taken after the nodes are added. A scoped job queue decides how many workers
// share the work. The last tests call single steps directly on plain arrays, without using the
// scene's nodes.
constexpr float kRoomHalfSize = 10.0f;

// The six sides of the cube of half size 10 about the origin, facing in.
void SetRoomPlanes(SceneCullingParameters& parameters)
{
    // A point is inside when its dot product with the normal plus the distance is not negative.
    // For the second plane x = 12 gives -12 + 10 = -2, outside, and x = 10 gives 0, still inside.
    const Plane planes[kFrustumPlaneCount] = {
        {Vector3f(1, 0, 0), kRoomHalfSize},  {Vector3f(-1, 0, 0), kRoomHalfSize}, {Vector3f(0, 1, 0), kRoomHalfSize},
        {Vector3f(0, -1, 0), kRoomHalfSize}, {Vector3f(0, 0, 1), kRoomHalfSize},  {Vector3f(0, 0, -1), kRoomHalfSize},
    };
    parameters.SetCullingPlanes(planes, kFrustumPlaneCount);
}

// The extent is half the box's width, so BoxAt(10.4) reaches from 9.9 to 10.9.
AABB BoxAt(float x, float extent = 0.5f) { return AABB{Vector3f(x, 0.0f, 0.0f), Vector3f(extent, extent, extent)}; }

// The renderer scene's nodes as the camera hands them to culling.
SceneCullingParameters SceneParameters()
{
    const RendererScene& scene = GetRendererScene();
    SceneCullingParameters parameters;
    SetRoomPlanes(parameters);
    parameters.renderers.lists[kRendererListStatic] = {scene.GetStaticBounds(), scene.GetStaticNodes(),
                                                       scene.GetStaticNodeCount()};
    parameters.renderers.lists[kRendererListDynamic] = {scene.GetDynamicBounds(), scene.GetDynamicNodes(),
                                                        scene.GetDynamicNodeCount()};
    return parameters;
}

std::vector<int> VisibleDynamic(const CullResults& results)
{
    const int* visible = results.visibleIndices.visible[kRendererListDynamic];
    // Copies the indices out, so they can be kept after the results are destroyed.
    return std::vector<int>(visible, visible + results.visibleIndices.visibleCount[kRendererListDynamic]);
}

std::vector<BaseRenderer*> VisibleRenderers(const CullResults& results)
{
    std::vector<BaseRenderer*> renderers;
    for (const VisibleNode& node : results.visibleRenderers)
        renderers.push_back(node.renderer);
    return renderers;
}

// Each test starts and leaves the scene empty, and culls on a job queue
// without workers unless it asks for some.
class SceneCulling : public testing::Test
{
protected:
    void UseWorkers(int workers)
    {
        // The old queue is destroyed first. Assigning alone would build the new one while the old
        // still exists, and the old one's destructor would run last.
        m_Queue.reset();
        m_Queue = std::make_unique<ScopedJobQueue>(workers);
    }

    void SetUp() override
    {
        // Handles scene updates still waiting from earlier work before the count is taken, so that
        // they do not land in the middle of a test.
        Renderer::ProcessPendingSceneUpdates();
        ASSERT_EQ(0, GetRendererScene().GetNodeCount());
    }
    void TearDown() override
    {
        RendererScene& scene = GetRendererScene();
        // A test may leave a removal queued, as the case removed while locked does. It is applied
        // before the handles below are checked.
        scene.ApplyPendingRemovals();
        for (auto& renderer : m_Renderers)
        {
            // The handle may be -1 after the test removed the renderer itself, may be past the
            // end, or may now belong to another node that moved there. Only a node that still
            // points to this renderer is removed.
            if (renderer->m_Handle >= 0 && scene.IsValidHandle(renderer->m_Handle) &&
                scene.GetNode(renderer->m_Handle).renderer == renderer.get())
                scene.RemoveRenderer(renderer->m_Handle);
        }
        scene.ClearDirtyList();
        Renderer::ProcessPendingSceneUpdates();
    }

    SceneTestRenderer& Add(const AABB& bounds, int layer = 0)
    {
        // The scene keeps the renderer's address, so each one is allocated on its own and stays
        // put when the vector grows.
        m_Renderers.push_back(std::make_unique<SceneTestRenderer>(bounds, layer));
        SceneTestRenderer& renderer = *m_Renderers.back();
        renderer.m_Handle = GetRendererScene().AddRenderer(&renderer);
        return renderer;
    }

    std::unique_ptr<ScopedJobQueue> m_Queue = std::make_unique<ScopedJobQueue>(0);
    std::vector<std::unique_ptr<SceneTestRenderer>> m_Renderers;
};

TEST_F(SceneCulling, EachTestCullsItsNodeAndKeepsTheRest)
{
    const uint32_t kLayerHidden = 5;
    RendererScene& scene = GetRendererScene();
    struct Case
    {
        const char* what;
        AABB bounds;
        int layer;
        bool visible;
    };
    // The room's sides are at 10. The box at 12 starts at 11.5 and is out, while the one at 10.4
    // starts at 9.9 and crosses. With no extent only the center counts: 10.01 is out, and exactly
    // 10 touches the plane and stays.
    const Case cases[] = {
        {"inside", BoxAt(0.0f), 0, true},
        {"outside the layer mask", BoxAt(1.0f), kLayerHidden, false},
        {"outside a plane", BoxAt(12.0f), 0, false},
        {"crossing a plane", BoxAt(10.4f), 0, true},
        {"an empty box outside a plane", BoxAt(10.01f, 0.0f), 0, false},
        {"an empty box on a plane", BoxAt(10.0f, 0.0f), 0, true},
        {"a LOD group's node without LOD selection", BoxAt(2.0f), 0, false},
        {"removed while locked", BoxAt(3.0f), 0, false},
    };
    // Added in order to an empty scene, so a node's index equals its case's index. The lines below
    // and the final loop depend on it.
    for (const Case& c : cases)
        Add(c.bounds, c.layer);
    // A mask other than 0 puts the node in a LOD group, and the parameters bring no LOD selection
    // that could choose it.
    scene.GetNode(6).lodMask = 1;
    // The lock turns the removal into a queued one, leaving a node without a renderer for culling
    // to pass over. It is the last node, so taking it out moves no other index.
    scene.SetLocked(true);
    scene.RemoveRenderer(7);
    scene.SetLocked(false);

    SceneCullingParameters parameters = SceneParameters();
    parameters.cullingMask = ~(1u << kLayerHidden);
    CullResults results;
    CullScene(parameters, results);
    EXPECT_TRUE(results.isCulled);
    const std::vector<int> visible = VisibleDynamic(results);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    {
        const bool found = std::find(visible.begin(), visible.end(), i) != visible.end();
        EXPECT_EQ(cases[i].visible, found) << cases[i].what;
    }
}

TEST_F(SceneCulling, LayerDistancesCullBySphereOrPlane)
{
    struct Case
    {
        LayerCullMode mode;
        float distance;
        float x;
        bool visible;
    };
    // The spherical test measures to the box's center: 4.1 is culled although the box starts at
    // 3.6. The planar test counts the extent: at -4.4 the near side is 3.9 away and stays, at -4.6
    // it is 4.1 away and goes. A distance of 0, or no mode, culls nothing.
    const Case cases[] = {
        {kLayerCullSpherical, 0.0f, 9.0f, true},  {kLayerCullSpherical, 4.0f, 3.9f, true},
        {kLayerCullSpherical, 4.0f, 4.1f, false}, {kLayerCullPlanar, 4.0f, -4.4f, true},
        {kLayerCullPlanar, 4.0f, -4.6f, false},   {kLayerCullNone, 4.0f, 9.0f, true},
    };
    for (const Case& c : cases)
    {
        SceneTestRenderer& renderer = Add(BoxAt(c.x), 3);
        SceneCullingParameters parameters = SceneParameters();
        parameters.layerCullMode = c.mode;
        parameters.layerCullDistances[3] = c.distance;
        // Points along x, so the planar distance of these boxes depends on their x alone.
        parameters.layerCullPlaneNormal = Vector3f(1.0f, 0.0f, 0.0f);
        CullResults results;
        CullScene(parameters, results);
        EXPECT_EQ(c.visible ? 1 : 0, results.visibleIndices.visibleCount[kRendererListDynamic])
            << "mode " << c.mode << " distance " << c.distance << " at " << c.x;
        // Leaves the scene empty for the next case, so each count is 0 or 1 for one node only.
        GetRendererScene().RemoveRenderer(renderer.m_Handle);
        // Tells teardown that this renderer no longer has a node.
        renderer.m_Handle = -1;
    }
}

// Many nodes, about half of them visible, in several blocks.
class SceneCullingWorkers : public SceneCulling
{
protected:
    static constexpr int kNodes = 5000;

    void AddScatteredNodes()
    {
        // The fixed seed repeats the same number sequence. How the distributions turn it into
        // positions depends on the standard library, so the test bounds the visible count loosely.
        std::mt19937 random(67);
        std::uniform_real_distribution<float> position(-20.0f, 20.0f);
        std::uniform_int_distribution<int> layer(0, 3);
        for (int i = 0; i < kNodes; ++i)
            Add(AABB{Vector3f(position(random), position(random) * 0.3f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)},
                layer(random));
    }

    std::vector<int> CullWithWorkers(int workers, std::vector<BaseRenderer*>& renderers)
    {
        UseWorkers(workers);
        SceneCullingParameters parameters = SceneParameters();
        // Shows layers 0 to 2 and hides layer 3, about a quarter of the nodes.
        parameters.cullingMask = 0x7;
        CullResults results;
        CullScene(parameters, results);
        // Both lists are copied before the local results, which own the originals, are destroyed.
        renderers = VisibleRenderers(results);
        return VisibleDynamic(results);
    }
};

TEST_F(SceneCullingWorkers, TheVisibleListsAreTheSameFromNoWorkersAndFromSeveral)
{
    AddScatteredNodes();
    std::vector<BaseRenderer*> alone, together;
    const std::vector<int> withoutWorkers = CullWithWorkers(0, alone);
    const std::vector<int> withWorkers = CullWithWorkers(4, together);
    // Keeps the comparison from passing on empty or full lists. Scaled y stays within 6, so only x
    // and the layer cull: about 10.5 / 20 of the nodes times 3 / 4, or near 1970 of 5000, between
    // the limits of 1250 and 5000.
    ASSERT_GT(withoutWorkers.size(), static_cast<size_t>(kNodes / 4));
    ASSERT_LT(withoutWorkers.size(), static_cast<size_t>(kNodes));
    EXPECT_EQ(withoutWorkers, withWorkers);
    // Blocks may finish in any order, yet their indices must come out in node order.
    EXPECT_TRUE(std::is_sorted(withWorkers.begin(), withWorkers.end()));
    EXPECT_EQ(alone, together);
    ASSERT_EQ(withWorkers.size(), together.size());
    // The two results run in parallel: entry i of the renderers belongs to entry i of the indices.
    for (size_t i = 0; i < together.size(); ++i)
        ASSERT_EQ(GetRendererScene().GetNode(withWorkers[i]).renderer, together[i]) << i;
}

// Records each walk of the callbacks after culling.
struct AfterCullingRecord
{
    int calls = 0;
    std::vector<int> visible;
    // Kept only to compare its address. It is not followed after the pass.
    const RendererCullList* dynamicList = nullptr;
};
AfterCullingRecord g_AfterCulling;

void RecordAfterCulling(CullingOutput& output, const SceneNodeLists& lists)
{
    ++g_AfterCulling.calls;
    const int* visible = output.visible[kRendererListDynamic];
    // Copies the indices, because the array belongs to the results being culled.
    g_AfterCulling.visible.assign(visible, visible + output.visibleCount[kRendererListDynamic]);
    g_AfterCulling.dynamicList = &lists.lists[kRendererListDynamic];
}

TEST_F(SceneCulling, TheCallbacksAfterCullingRunOncePerPassWithTheVisibleLists)
{
    Add(BoxAt(0.0f));
    Add(BoxAt(15.0f));
    Add(BoxAt(-2.0f));
    // The record is global, so it is cleared to count only this pass.
    g_AfterCulling = AfterCullingRecord{};
    // Registered for this one pass and taken off right after it, so culls in other tests do not
    // write to the record.
    GetGlobalCallbacks().afterCulling.Register(&RecordAfterCulling);
    const SceneCullingParameters parameters = SceneParameters();
    CullResults results;
    CullScene(parameters, results);
    GetGlobalCallbacks().afterCulling.Unregister(&RecordAfterCulling);
    EXPECT_EQ(1, g_AfterCulling.calls);
    // The box at 15 starts at 14.5, beyond the side at 10, so node 1 is missing between 0 and 2.
    EXPECT_EQ((std::vector<int>{0, 2}), g_AfterCulling.visible);
    // The callback must get the list held in the results' own parameters, not the caller's copy.
    EXPECT_EQ(&results.parameters.renderers.lists[kRendererListDynamic], g_AfterCulling.dynamicList);
    // The renderer scene's own entry told the visible renderers.
    EXPECT_EQ(1, m_Renderers[0]->m_BecameVisible);
    EXPECT_EQ(0, m_Renderers[1]->m_BecameVisible);
}

TEST_F(SceneCulling, ARendererUnseenTheNextFrameIsToldItBecameInvisibleOnce)
{
    SceneTestRenderer& moving = Add(BoxAt(0.0f));
    // Taken once and used for all three frames. Its lists point to the scene's arrays, so bounds
    // refreshed there later reach culling without new parameters.
    const SceneCullingParameters parameters = SceneParameters();
    for (int frame = 0; frame < 3; ++frame)
    {
        if (frame == 1)
        {
            // Frame 0 sees the renderer, frame 1 does not and tells it so, and frame 2 finds no
            // flag left from the frame before and stays silent.
            moving.MoveTo(BoxAt(30.0f));
            GetRendererScene().MarkNodeDirty(moving.m_Handle);
        }
        CullResults results;
        CullScene(parameters, results);
        // Without closing each frame, the scene could not tell a renderer missed this frame from
        // one not yet looked at.
        GetRendererScene().EndFrameVisibility();
    }
    EXPECT_EQ(1, moving.m_BecameVisible);
    EXPECT_EQ(1, moving.m_BecameInvisible);
}

TEST_F(SceneCulling, VisibleRenderersCarryTheirTransformInformationRefreshedOnlyWhenDirty)
{
    SceneTestRenderer& still = Add(BoxAt(1.0f));
    SceneTestRenderer& moved = Add(BoxAt(2.0f));
    Add(BoxAt(40.0f));
    const int stillUpdates = still.m_TransformUpdates;
    // Moved without telling the scene: culling uses the node's bounds, the
    // entry the renderer's refreshed ones.
    moved.MoveTo(BoxAt(3.0f));
    // Read after the move, so the single update expected below comes from the culling pass.
    const int movedUpdates = moved.m_TransformUpdates;

    CullResults results;
    CullScene(SceneParameters(), results);
    ASSERT_EQ((std::vector<BaseRenderer*>{&still, &moved}), VisibleRenderers(results));
    EXPECT_EQ(stillUpdates, still.m_TransformUpdates);
    // One update for the dirty transform; the renderer that did not move gets none.
    EXPECT_EQ(movedUpdates + 1, moved.m_TransformUpdates);
    EXPECT_EQ(1.0f, results.visibleRenderers[0].transformInfo.worldAABB.center.x);
    EXPECT_EQ(3.0f, results.visibleRenderers[1].transformInfo.worldAABB.center.x);
    // Row 0, column 3 of the matrix is the x translation.
    EXPECT_EQ(3.0f, results.visibleRenderers[1].transformInfo.worldMatrix.Get(0, 3));
    EXPECT_EQ(0.0f, results.visibleRenderers[0].lodFade);
}

TEST_F(SceneCulling, OnlyVisibleNodesThatAskForTheWillRenderMessageAreListed)
{
    RendererScene& scene = GetRendererScene();
    Add(BoxAt(0.0f));
    Add(BoxAt(1.0f));
    Add(BoxAt(50.0f));
    Add(BoxAt(2.0f));
    // Node 2 asks but lies outside at 50, and node 0 is visible but does not ask. That leaves
    // nodes 1 and 3.
    for (int handle : {1, 2, 3})
        scene.GetNode(handle).needsCullCallback = 1;
    CullResults results;
    CullScene(SceneParameters(), results);
    EXPECT_EQ((std::vector<BaseRenderer*>{m_Renderers[1].get(), m_Renderers[3].get()}),
              std::vector<BaseRenderer*>(results.willRenderObjects.begin(), results.willRenderObjects.end()));
}

// Records, when asked for its game object, its name and whether the scene was locked.
std::string g_WillRenderAsked;
class WillRenderRenderer : public SceneTestRenderer
{
public:
    explicit WillRenderRenderer(char name) : m_Name(name) {}
    // The call itself is what the test observes. Null means this stub has no game object to offer.
    Moxel::GameObject* GetRendererGameObject() const override
    {
        g_WillRenderAsked += m_Name;
        g_WillRenderAsked += GetRendererScene().IsLocked() ? "L" : "U";
        return nullptr;
    }
    char m_Name;
};

TEST(SceneCullingLists, TheWillRenderMessageGoesToEachRendererInOrderWithTheSceneLocked)
{
    WillRenderRenderer a('a'), b('b');
    DynamicArray<BaseRenderer*> renderers;
    // Renderer b is listed twice and before a, so sorting the list or dropping duplicates would
    // change the string.
    renderers.push_back(&b);
    renderers.push_back(&a);
    renderers.push_back(&b);
    g_WillRenderAsked.clear();
    SendWillRenderObject(renderers);
    EXPECT_EQ("bLaLbL", g_WillRenderAsked);
    // The lock taken for the messages must be released again, or later insertions would be
    // refused.
    EXPECT_FALSE(GetRendererScene().IsLocked());
}

// A block callback slow enough that the destructor finds the jobs running.
std::atomic<int> g_SlowBlocksDone{0};
int SlowBlock(void*, const RendererCullList&, int*, int count)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Counts after the sleep, so the number covers only finished blocks. It is atomic because two
    // workers may add to it at once.
    g_SlowBlocksDone.fetch_add(1);
    return count;
}

TEST_F(SceneCulling, DestroyingTheResultsWaitsForTheirJobs)
{
    UseWorkers(2);
    // Twice the minimum per job, enough nodes for more than one block, which the last check
    // confirms.
    for (int i = 0; i < 2 * kMinimumNodesPerCullingJob; ++i)
        Add(BoxAt(0.0f));
    g_SlowBlocksDone = 0;
    SceneCullingParameters parameters = SceneParameters();
    parameters.blockCallback = &SlowBlock;
    int blocks = 0;
    {
        CullResults results;
        // The jobs are given the results' own parameters, so these are filled in before anything
        // is scheduled.
        results.parameters = parameters;
        // Must come before scheduling, because the jobs write into these lists.
        results.PrepareVisibleLists(results.parameters.renderers);
        ScheduleSceneCullingJobs(results.occlusionFence, results.listFences, results.parameters, results);
        // Read while the results still exist. Nothing here waits for the jobs: the closing brace
        // destroys the results, and that has to wait until every 20 ms block is done.
        blocks = static_cast<int>(results.listCulling[kRendererListDynamic].blocks[0].rangesTotal);
    }
    EXPECT_EQ(blocks, g_SlowBlocksDone.load());
    EXPECT_GT(blocks, 1);
}

TEST(SceneCullingLists, CountNonEmptyRendererListsCountsListsWithNodes)
{
    SceneNodeLists lists;
    EXPECT_EQ(0, CountNonEmptyRendererLists(lists));
    // The used lists are apart and hold 3 and 1 nodes, so the answer 2 can be neither a sum of
    // nodes nor a highest index.
    lists.lists[1].count = 3;
    lists.lists[4].count = 1;
    EXPECT_EQ(2, CountNonEmptyRendererLists(lists));
}

TEST(SceneCullingFilters, LayerLODAndDistanceFiltersCompactTheList)
{
    SceneTestRenderer renderer;
    RendererSceneNode nodes[4];
    AABB bounds[4];
    for (int i = 0; i < 4; ++i)
    {
        nodes[i].renderer = &renderer;
        nodes[i].layer = 1;
        // The boxes lie at z = 0, 10, 20 and 30, so their index times 10 is their distance from
        // the origin.
        bounds[i] = AABB{Vector3f(0.0f, 0.0f, 10.0f * static_cast<float>(i)), Vector3f(0.5f, 0.5f, 0.5f)};
    }
    nodes[1].layer = 2;
    // A LOD mask of 0 is not in a LOD group: it passes without a selection.
    nodes[2].lodMask = 0;
    SceneCullingParameters parameters;
    parameters.cullingMask = 1u << 1;
    parameters.layerCullMode = kLayerCullSpherical;
    int list[4];
    // Node 1 is on layer 2, which the mask leaves out. The other three move up to {0, 2, 3}, and
    // the return value says how many entries count.
    ASSERT_EQ(3, SelectNodesInRange(nodes, parameters, 0, 4, list));
    EXPECT_EQ(0, list[0]);
    EXPECT_EQ(2, list[1]);
    EXPECT_EQ(3, list[2]);
    // A layer distance of 0 never culls.
    EXPECT_EQ(3, FilterNodesByLayerCullDistance(parameters, nodes, bounds, list, 3));
    // Set for layer 1 only. Node 3 at 30 is now too far, while node 2 at 20 stays.
    parameters.layerCullDistances[1] = 25.0f;
    // Starts from all four indices, since the first list has already lost node 1. The mask drops 1
    // and the distance drops 3, leaving {0, 2}.
    int both[4] = {0, 1, 2, 3};
    ASSERT_EQ(2, FilterNodesByLayerAndDistance(parameters, nodes, bounds, both, 4));
    EXPECT_EQ(0, both[0]);
    EXPECT_EQ(2, both[1]);
}
}  // namespace
