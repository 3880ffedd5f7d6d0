// A renderer's node in the renderer scene: entering only through the
// pending list, leaving on disable, deactivation and destruction, the
// visibility events paired, the node's fields kept up to date, and a
// renderer enabled during a cull joining only after it.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/RendererScene.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
// The scene starts and ends every test empty.
class RendererSceneMembership : public testing::Test
{
protected:
    // Draining the pending list first lets changes queued by an earlier test take effect before
    // the count is checked.
    void SetUp() override
    {
        Renderer::ProcessPendingSceneUpdates();
        ASSERT_EQ(0, GetRendererScene().GetNodeCount());
    }
    void TearDown() override { Renderer::ProcessPendingSceneUpdates(); }

    // Runs the pass that moves queued renderers into the scene. ASSERT_TRUE returns from this
    // helper alone, so a failure is recorded but the calling test runs on.
    static void Enter(Renderer& renderer)
    {
        Renderer::ProcessPendingSceneUpdates();
        ASSERT_TRUE(renderer.IsInScene());
    }
};

TEST_F(RendererSceneMembership, ANewRendererWaitsOnThePendingListWithItsDefaults)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    EXPECT_EQ(kDefaultRendererSortKey, renderer.GetSortKey());
    // Layer 0 and order 0, with 0x8000 added to both halves.
    EXPECT_EQ(0x80008000u, renderer.GetSortKey());
    EXPECT_EQ(-1, renderer.GetLightmapIndex());
    EXPECT_EQ(-1, renderer.GetRealtimeLightmapIndex());
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), renderer.GetLightmapST());
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), renderer.GetRealtimeLightmapST());
    EXPECT_EQ(kRendererMesh, renderer.GetRendererType());
    EXPECT_EQ(1, renderer.GetReflectionProbeUsage());
    EXPECT_EQ(1, renderer.GetLightProbeUsage());
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_TRUE(renderer.IsQueuedForSceneUpdate());

    Renderer::ProcessPendingSceneUpdates();
    ASSERT_TRUE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsQueuedForSceneUpdate());
    const RendererSceneNode& node = GetRendererScene().GetNode(renderer.GetSceneHandle());
    EXPECT_EQ(&renderer, static_cast<Renderer*>(node.renderer));
    EXPECT_EQ(0, node.dirty);
    EXPECT_EQ(0u, node.lodMask);
}

TEST_F(RendererSceneMembership, SortKeysOrderByLayerThenByOrder)
{
    struct Case
    {
        uint16_t layerValue;
        int16_t order;
        uint32_t key;
    };
    // The layer value fills the high sixteen bits and the order the low ones, both with 0x8000
    // added so that signed values sort correctly as unsigned. 0xFFFF counts as -1 and gives
    // 0x7FFF, below layer 0 at 0x8000; order -32768 gives 0 and 32767 gives 0xFFFF.
    const Case cases[] = {
        {0, 0, 0x80008000u},
        {0xFFFF, -32768, 0x7FFF0000u},
        {1, 1, 0x80018001u},
        {0, 32767, 0x8000FFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, Renderer::MakeSortKey(c.layerValue, c.order)) << c.layerValue << " " << c.order;

    RendererObject object;
    object.Renderer().SetSortingOrder(1);
    EXPECT_EQ(0x80008001u, object.Renderer().GetSortKey());
}

TEST_F(RendererSceneMembership, RenderableTwiceWhileOutOfTheSceneLinksOnce)
{
    RendererObject first;
    RendererObject second;
    Renderer::ProcessPendingSceneUpdates();
    // Leaving takes effect at once, while entering waits for the next pass.
    first.Renderer().SetRenderable(false);
    EXPECT_FALSE(first.Renderer().IsInScene());
    first.Renderer().SetRenderable(true);
    // The second call finds the renderer already queued. Linked twice, it could enter the scene
    // twice; the count of 2 below is one node for first and one for second.
    first.Renderer().SetRenderable(true);
    EXPECT_TRUE(first.Renderer().IsQueuedForSceneUpdate());
    EXPECT_FALSE(first.Renderer().IsInScene());
    Renderer::ProcessPendingSceneUpdates();
    EXPECT_TRUE(first.Renderer().IsInScene());
    EXPECT_EQ(2, GetRendererScene().GetNodeCount());
}

TEST_F(RendererSceneMembership, DisablingAVisibleRendererSendsInvisibleOnce)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    Enter(renderer);
    VisibilityListener listener(renderer);
    renderer.RendererBecameVisible();
    EXPECT_TRUE(renderer.IsVisibleInScene());

    renderer.SetRenderable(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_EQ((std::vector<int>{kRendererBecameVisibleEvent, kRendererBecameInvisibleEvent}), listener.Codes());

    // Back on: queued only, in the scene after the next pass.
    renderer.SetRenderable(true);
    EXPECT_FALSE(renderer.IsInScene());
    Enter(renderer);

    // A renderer that was not visible still tells its listeners it left.
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    // 0 is the visible event and 1 the invisible one. The last 1 comes from SetEnabled(false),
    // although no visible event was sent after the renderer came back.
    EXPECT_EQ((std::vector<int>{0, 1, 1}), listener.Codes());
}

TEST_F(RendererSceneMembership, DeactivatingTheGameObjectPairsTheVisibilityEvents)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    Enter(renderer);
    VisibilityListener listener(renderer);
    renderer.RendererBecameVisible();
    // Deactivation takes the renderer out of the scene and leaves nothing on the pending list, so
    // a later pass has no entry that would bring it back.
    object.GameObject().SetActive(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsQueuedForSceneUpdate());
    EXPECT_EQ((std::vector<int>{kRendererBecameVisibleEvent, kRendererBecameInvisibleEvent}), listener.Codes());

    object.GameObject().SetActive(true);
    Renderer::ProcessPendingSceneUpdates();
    EXPECT_TRUE(renderer.IsInScene());
}

TEST_F(RendererSceneMembership, ARendererDestroyedWithoutDeactivationLeavesNoNode)
{
    RendererObject destroyed;
    RendererObject kept;
    // The kept one joined last, so the destroyed node's removal moves it.
    kept.Renderer().QueueSceneUpdate(false);
    Renderer::ProcessPendingSceneUpdates();
    kept.Renderer().QueueSceneUpdate(true);
    Renderer::ProcessPendingSceneUpdates();
    ASSERT_EQ(0, destroyed.Renderer().GetSceneHandle());
    ASSERT_EQ(1, kept.Renderer().GetSceneHandle());

    Moxel::GameObject& gameObject = destroyed.GameObject();
    Renderer* renderer = &destroyed.Renderer();
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(renderer));
    DestroySingleObject(renderer);

    ASSERT_EQ(1, GetRendererScene().GetNodeCount());
    // Removal fills the hole with the last node, so kept moves from handle 1 to 0. Its stored
    // handle and the node's renderer pointer must both follow, or later updates would reach the
    // wrong node.
    EXPECT_EQ(0, kept.Renderer().GetSceneHandle());
    EXPECT_EQ(&kept.Renderer(), static_cast<Renderer*>(GetRendererScene().GetNode(0).renderer));
}

TEST_F(RendererSceneMembership, ChangesMarkTheNodeDirtyOnceAndRefreshWritesIt)
{
    RendererObject object;
    Renderer& renderer = object.Renderer();
    Enter(renderer);
    RendererScene& scene = GetRendererScene();
    // Starts from an empty list, so that the single entry below can come from nothing but the two
    // SetDirty calls.
    scene.ClearDirtyList();
    renderer.SetDirty();
    renderer.SetDirty();
    ASSERT_EQ(1u, scene.GetDirtyList().size());
    EXPECT_EQ(renderer.GetSceneHandle(), scene.GetDirtyList()[0]);

    object.GameObject().SetLayer(5);
    // The node holds its own copy of the layer, which this call brings in line with the game
    // object.
    renderer.UpdateSceneNodeLayer();
    EXPECT_EQ(5, scene.GetNode(renderer.GetSceneHandle()).layer);

    object.GetTransform().SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    renderer.OnTransformChanged();
    EXPECT_TRUE(renderer.IsTransformDirty());
    // Recomputes the bounds from the moved transform, writes them to the scene's box array at the
    // node's handle, and clears both the node's dirty flags and the renderer's stale transform
    // flag.
    renderer.RefreshSceneNode();
    EXPECT_EQ(0, scene.GetNode(renderer.GetSceneHandle()).dirty);
    EXPECT_EQ(3.0f, scene.GetBoundingBoxes()[renderer.GetSceneHandle()].center.x);
    EXPECT_FALSE(renderer.IsTransformDirty());
    scene.ClearDirtyList();
}
// Enables a renderer during a cull, while the scene is locked.
RendererObject* g_EnabledDuringCulling = nullptr;
// The callback's parameters have no place for the renderer to enable, so it comes through the
// global, which must be set before the cull.
void EnableDuringCulling(CullingOutput&, const SceneNodeLists&)
{
    EXPECT_TRUE(GetRendererScene().IsLocked());
    g_EnabledDuringCulling->Renderer().SetEnabled(true);
}

// Every node of the scene, no planes.
std::vector<BaseRenderer*> CullEverything()
{
    const RendererScene& scene = GetRendererScene();
    SceneCullingParameters parameters;
    parameters.renderers.lists[kRendererListDynamic] = {scene.GetDynamicBounds(), scene.GetDynamicNodes(),
                                                        scene.GetDynamicNodeCount()};
    CullResults results;
    CullScene(parameters, results);
    std::vector<BaseRenderer*> visible;
    for (const VisibleNode& node : results.visibleRenderers)
        visible.push_back(node.renderer);
    return visible;
}

TEST_F(RendererSceneMembership, ARendererEnabledDuringACullJoinsAfterItAndNotInIt)
{
    ScopedJobQueue queue(2);
    RendererObject early;
    RendererObject late;
    // Disabled before the pass, so that Enter brings in early alone.
    late.Renderer().SetEnabled(false);
    Enter(early.Renderer());
    ASSERT_FALSE(late.Renderer().IsInScene());

    g_EnabledDuringCulling = &late;
    GetGlobalCallbacks().afterCulling.Register(&EnableDuringCulling);
    const std::vector<BaseRenderer*> during = CullEverything();
    // Unregistered before the second cull, which would otherwise call it again.
    GetGlobalCallbacks().afterCulling.Unregister(&EnableDuringCulling);
    EXPECT_EQ((std::vector<BaseRenderer*>{&early.Renderer()}), during);
    EXPECT_FALSE(GetRendererScene().IsLocked());
    // The lock is off again, but late has no node yet; it takes another pass to give it one.
    EXPECT_FALSE(late.Renderer().IsInScene());

    Enter(late.Renderer());
    EXPECT_EQ((std::vector<BaseRenderer*>{&early.Renderer(), &late.Renderer()}), CullEverything());
}
}  // namespace
