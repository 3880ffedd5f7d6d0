// The renderer scene: its end-of-frame list (each entry once, in order), its
// nodes (the hole filled by the last node, bad handles, the lock and the
// removals it defers) and the visibility notifications culling drives.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Tests/Runtime/Camera/SceneTestRenderer.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Drives the one global renderer scene through its end-of-frame list, adding and removing nodes,
// and frames of visibility, with stub renderers that count the calls they get. A handle is a
// node's index, and the scene writes a moved node's new handle into its renderer, which is where
// the tests look for it. Removal under a lock only marks the node, and the later
// ApplyPendingRemovals call takes it out. Visibility flags collect over the cameras of a frame
// until EndFrameVisibility closes it. The fixtures start from an empty scene and leave it empty,
// because the tests name handles by number.
std::string g_Flushed;

void Append(void* userData) { g_Flushed += static_cast<const char*>(userData); }

// An entry added while the list is flushed waits for the next flush.
void AppendAndQueueAnother(void* userData)
{
    // Appends before queueing, so the order in the string is the order in which the entries ran.
    Append(userData);
    GetRendererScene().AddEndOfFrameCallback(&Append, const_cast<char*>("later"));
}
}  // namespace

TEST(RendererScene, TheEndOfFrameListRunsEachEntryOnceInOrderAndEmpties)
{
    RendererScene& scene = GetRendererScene();
    g_Flushed.clear();
    // The list takes a plain void pointer, hence the cast. Append only reads the text, so the
    // literal is never written to.
    scene.AddEndOfFrameCallback(&Append, const_cast<char*>("a"));
    scene.AddEndOfFrameCallback(&AppendAndQueueAnother, const_cast<char*>("b"));
    // Runs "a" and "b" for "ab", while "b" queues "later". The second flush runs only that entry,
    // and the third finds nothing.
    scene.FlushEndOfFrameList();
    EXPECT_EQ("ab", g_Flushed);
    scene.FlushEndOfFrameList();
    EXPECT_EQ("ablater", g_Flushed);
    scene.FlushEndOfFrameList();
    EXPECT_EQ("ablater", g_Flushed);
}

namespace
{
using SceneRenderer = SceneTestRenderer;

// Each test leaves the scene as empty as it found it.
class RendererSceneNodes : public testing::Test
{
protected:
    // Handles are handed out from 0, so numbers such as 0 and 2 below hold only in a scene without
    // nodes.
    void SetUp() override { ASSERT_EQ(0, GetRendererScene().GetNodeCount()); }
    void Add(SceneRenderer& renderer) { renderer.m_Handle = GetRendererScene().AddRenderer(&renderer); }
    void TearDown() override
    {
        RendererScene& scene = GetRendererScene();
        // Locks nest, so a test that stopped early may have left more than one.
        while (scene.IsLocked())
            scene.SetLocked(false);
        // Queued removals go first, so the loop below meets only nodes without a pending removal.
        scene.ApplyPendingRemovals();
        // Taking the last node each time leaves no hole, so no other node moves.
        while (scene.GetNodeCount() > 0)
            scene.RemoveRenderer(scene.GetNodeCount() - 1);
        scene.ClearDirtyList();
    }
};

TEST_F(RendererSceneNodes, RemovingMovesTheLastNodeIntoTheHole)
{
    RendererScene& scene = GetRendererScene();
    SceneRenderer a, b, c;
    Add(a);
    Add(b);
    Add(c);
    ASSERT_EQ(2, c.m_Handle);
    // Set by hand to a place the renderer does not have, so finding 9 in box 0 proves the box was
    // moved with its node and not computed again.
    scene.GetBoundingBoxes()[2].center = Vector3f(9.0f, 0.0f, 0.0f);
    // Puts handle 2 on the dirty list. After the move that number is past the end, so the entry
    // must be rewritten.
    scene.MarkNodeDirty(2);
    // The nodes a, b, c become c, b: the last fills slot 0 and b stays at 1.
    scene.RemoveRenderer(0);
    ASSERT_EQ(2, scene.GetNodeCount());
    EXPECT_EQ(0, c.m_Handle);
    EXPECT_EQ(&c, scene.GetNode(0).renderer);
    EXPECT_EQ(9.0f, scene.GetBoundingBoxes()[0].center.x);
    // The moved node keeps its place on the dirty list, under its new handle.
    ASSERT_EQ(1u, scene.GetDirtyList().size());
    EXPECT_EQ(0, scene.GetDirtyList()[0]);
    EXPECT_EQ(1, b.m_Handle);
}

TEST_F(RendererSceneNodes, ABadHandleIsLoggedAndChangesNothing)
{
    SceneRenderer a;
    Add(a);
    // With one node, -1 lies below the range, 1 is the first handle past it and 100 is far
    // outside.
    for (int handle : {-1, 1, 100})
    {
        LogCapture log;
        GetRendererScene().RemoveRenderer(handle);
        EXPECT_EQ(1u, log.Count("Invalid SceneHandle")) << handle;
    }
    EXPECT_EQ(1, GetRendererScene().GetNodeCount());
}

TEST_F(RendererSceneNodes, ALockedSceneRefusesInsertionsAndQueuesRemovals)
{
    RendererScene& scene = GetRendererScene();
    SceneRenderer a, b, c, late;
    Add(a);
    Add(b);
    Add(c);
    scene.SetLocked(true);
    // The refused renderer gets -1 and no node, so the count below stays at 3.
    EXPECT_EQ(-1, scene.AddRenderer(&late));
    scene.RemoveRenderer(0);
    scene.RemoveRenderer(2);
    // Handles hold still while locked; the removed nodes let go of their renderers.
    EXPECT_EQ(3, scene.GetNodeCount());
    EXPECT_EQ(nullptr, scene.GetNode(0).renderer);
    EXPECT_EQ(nullptr, scene.GetNode(2).renderer);
    {
        LogCapture log;
        // A node already queued is refused like a bad handle, so it cannot be queued twice.
        scene.RemoveRenderer(0);
        EXPECT_EQ(1u, log.Count("Invalid SceneHandle"));
    }
    scene.SetLocked(false);
    // Node 2 goes first and is the last, so nothing moves. Then node 0 goes and b, now last, drops
    // from handle 1 to 0.
    scene.ApplyPendingRemovals();
    ASSERT_EQ(1, scene.GetNodeCount());
    EXPECT_EQ(&b, scene.GetNode(0).renderer);
    EXPECT_EQ(0, b.m_Handle);
}
TEST_F(RendererSceneNodes, RemovingTheLastAndAMiddleNodeKeepsEveryOtherHandleValid)
{
    RendererScene& scene = GetRendererScene();
    SceneRenderer renderers[6];
    for (SceneRenderer& renderer : renderers)
        Add(renderer);
    // Renderer 5 fills slot 2, leaving 0, 1, 5, 3, 4. Node 4 is then the last one, so the second
    // removal moves nothing.
    EXPECT_EQ(&renderers[2], scene.RemoveRenderer(2));
    EXPECT_EQ(2, renderers[5].m_Handle);
    EXPECT_EQ(&renderers[4], scene.RemoveRenderer(4));
    ASSERT_EQ(4, scene.GetNodeCount());
    for (int i : {0, 1, 3, 5})
        EXPECT_EQ(&renderers[i], scene.GetNode(renderers[i].m_Handle).renderer) << i;
}

TEST_F(RendererSceneNodes, PendingRemovalsGoHighestFirstSoNoQueuedNodeMoves)
{
    RendererScene& scene = GetRendererScene();
    SceneRenderer renderers[9];
    for (SceneRenderer& renderer : renderers)
        Add(renderer);
    scene.SetLocked(true);
    // Going lowest first could move a queued node: with 3 and 8 queued, removing 3 would bring 8
    // into its place, and the queued handle 8 would no longer name it.
    scene.RemoveRenderer(3);
    scene.RemoveRenderer(7);
    EXPECT_EQ(1, scene.GetNode(3).removalPending);
    EXPECT_EQ(1, scene.GetNode(7).removalPending);
    scene.SetLocked(false);
    scene.ApplyPendingRemovals();
    // 7 goes first, filled by 8; then 3, filled by what now is last (8 again).
    ASSERT_EQ(7, scene.GetNodeCount());
    EXPECT_EQ(3, renderers[8].m_Handle);
    for (int i : {0, 1, 2, 4, 5, 6, 8})
    {
        EXPECT_EQ(&renderers[i], scene.GetNode(renderers[i].m_Handle).renderer) << i;
        // Renderer 8 passed through both freed slots, so a pending mark left behind there would
        // show on it.
        EXPECT_EQ(0, scene.GetNode(renderers[i].m_Handle).removalPending) << i;
    }
}

TEST_F(RendererSceneNodes, LocksNestAndOnlyTheLastUnlockFreesTheScene)
{
    RendererScene& scene = GetRendererScene();
    SceneRenderer a;
    scene.SetLocked(true);
    scene.SetLocked(true);
    // Two locks less one unlock leave one, so the scene still refuses the next insertion.
    scene.SetLocked(false);
    EXPECT_TRUE(scene.IsLocked());
    EXPECT_EQ(-1, scene.AddRenderer(&a));
    scene.SetLocked(false);
    EXPECT_FALSE(scene.IsLocked());
    Add(a);
    EXPECT_EQ(0, a.m_Handle);
}

TEST_F(RendererSceneNodes, AddingTakesTheRenderersWorldBoundsAndLayer)
{
    RendererScene& scene = GetRendererScene();
    SceneRenderer a(AABB{Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 0.5f, 0.5f)}, 7);
    Add(a);
    EXPECT_EQ(7, scene.GetNode(0).layer);
    // No occlusion data is loaded, so the node stands for no static object and counts as dynamic.
    EXPECT_EQ(-1, scene.GetNode(0).staticIndex);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), scene.GetBoundingBoxes()[0].center);
    // Starting with no flags makes the first sighting count as becoming visible.
    EXPECT_EQ(0, scene.GetVisibility(0));
    EXPECT_EQ(0, scene.GetStaticNodeCount());
    EXPECT_EQ(1, scene.GetDynamicNodeCount());
}

TEST_F(RendererSceneNodes, DirtyBoundsAreRefreshedFromTheRendererOnce)
{
    RendererScene& scene = GetRendererScene();
    SceneRenderer a, b;
    Add(a);
    Add(b);
    // Changes the renderer alone. The scene keeps its old box until the node is marked and the
    // dirty bounds are recalculated.
    a.MoveTo(AABB{Vector3f(4.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)});
    scene.MarkNodeDirty(a.m_Handle);
    // The second mark must not queue the node again, or the renderer would be updated twice below.
    scene.MarkNodeDirty(a.m_Handle);
    // Earlier calls may already have updated the transform, so only the difference is checked.
    const int updatesBefore = a.m_TransformUpdates;
    scene.RecalculateDirtyBounds();
    EXPECT_EQ(updatesBefore + 1, a.m_TransformUpdates);
    EXPECT_EQ(4.0f, scene.GetBoundingBoxes()[a.m_Handle].center.x);
    EXPECT_EQ(0, scene.GetNode(a.m_Handle).dirty);
    EXPECT_TRUE(scene.GetDirtyList().empty());
}

// The visibility notifications over frames: the lists culling hands the
// scene after each camera, then the end of the frame.
class RendererSceneVisibility : public RendererSceneNodes
{
protected:
    // One camera's cull that saw the given dynamic nodes.
    static void Seen(std::initializer_list<int> handles)
    {
        // Holds at most 16 handles. They are used as indices into the dynamic list, which matches
        // only while the scene has no static nodes.
        int indices[16] = {};
        int count = 0;
        for (int handle : handles)
            indices[count++] = handle;
        CullingOutput output;
        output.visible[kRendererListDynamic] = indices;
        output.visibleCount[kRendererListDynamic] = count;
        GetRendererScene().NotifyVisible(output);
    }
};

TEST_F(RendererSceneVisibility, TwoCamerasInOneFrameMakeOneBecameVisibleCall)
{
    SceneRenderer a, b;
    Add(a);
    Add(b);
    Seen({0});
    // The first camera already told a, and its sent flag stops a second call. The second camera
    // tells b for the first time.
    Seen({0, 1});
    EXPECT_EQ(1, a.m_BecameVisible);
    EXPECT_EQ(1, b.m_BecameVisible);
    EXPECT_EQ(kVisibleThisFrame | kBecameVisibleSent, GetRendererScene().GetVisibility(0));
    // Closing the frame leaves only the last-frame flag, which is what keeps the next sighting
    // from counting as new.
    GetRendererScene().EndFrameVisibility();
    EXPECT_EQ(kVisibleLastFrame, GetRendererScene().GetVisibility(0));
    // Still seen the next frame: no second call.
    Seen({0, 1});
    EXPECT_EQ(1, a.m_BecameVisible);
    EXPECT_EQ(0, a.m_BecameInvisible);
}

TEST_F(RendererSceneVisibility, TheFirstFrameNoCameraSeesARendererTellsItOnce)
{
    SceneRenderer a, b;
    Add(a);
    Add(b);
    Seen({0, 1});
    GetRendererScene().EndFrameVisibility();
    // In this frame a has only its last-frame flag, so it is told when the frame ends. Its flags
    // are then 0, and the third frame has nothing to tell it.
    Seen({1});
    GetRendererScene().EndFrameVisibility();
    EXPECT_EQ(1, a.m_BecameInvisible);
    EXPECT_EQ(0, b.m_BecameInvisible);
    Seen({1});
    GetRendererScene().EndFrameVisibility();
    EXPECT_EQ(1, a.m_BecameInvisible);
    EXPECT_EQ(0, GetRendererScene().GetVisibility(0));
    // Seen again later: visible once more.
    Seen({0});
    EXPECT_EQ(2, a.m_BecameVisible);
}

// Removes itself from the scene when told it became visible or invisible.
class LeavingRenderer : public SceneRenderer
{
public:
    void RendererBecameVisible() override
    {
        // Counts the call first, then asks to leave by a handle that still names its own node,
        // since no node moves during the notifications.
        SceneRenderer::RendererBecameVisible();
        GetRendererScene().RemoveRenderer(m_Handle);
    }
};

TEST_F(RendererSceneVisibility, ARemovalDuringTheNotificationsWaitsAndMovesNoNodeMeanwhile)
{
    RendererScene& scene = GetRendererScene();
    LeavingRenderer leaving;
    SceneRenderer a, b;
    // Added first on purpose: removing node 0 at once would bring b from 2 to 0 in the middle of
    // the walk, and index 2 would then be past the end.
    Add(leaving);
    Add(a);
    Add(b);
    Seen({0, 1, 2});
    EXPECT_EQ(1, leaving.m_BecameVisible);
    EXPECT_EQ(1, a.m_BecameVisible);
    EXPECT_EQ(1, b.m_BecameVisible);
    ASSERT_EQ(3, scene.GetNodeCount());
    EXPECT_EQ(nullptr, scene.GetNode(0).renderer);
    // The end of the frame applies it.
    scene.EndFrameVisibility();
    ASSERT_EQ(2, scene.GetNodeCount());
    EXPECT_EQ(0, b.m_Handle);
    // The flags travel with the moved node, so b still counts as seen last frame at its new
    // handle.
    EXPECT_EQ(kVisibleLastFrame, scene.GetVisibility(0));
}
}  // namespace
