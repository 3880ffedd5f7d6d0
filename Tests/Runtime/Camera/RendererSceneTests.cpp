// The renderer scene: its end-of-frame list (each entry once, in order) and
// its nodes (the hole filled by the last node, bad handles, the lock).
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Tests/Support/LogCapture.h"

namespace
{
std::string g_Flushed;

void Append(void* userData) { g_Flushed += static_cast<const char*>(userData); }

// An entry added while the list is flushed waits for the next flush.
void AppendAndQueueAnother(void* userData)
{
    Append(userData);
    GetRendererScene().AddEndOfFrameCallback(&Append, const_cast<char*>("later"));
}
}  // namespace

TEST(RendererScene, TheEndOfFrameListRunsEachEntryOnceInOrderAndEmpties)
{
    RendererScene& scene = GetRendererScene();
    g_Flushed.clear();
    scene.AddEndOfFrameCallback(&Append, const_cast<char*>("a"));
    scene.AddEndOfFrameCallback(&AppendAndQueueAnother, const_cast<char*>("b"));
    scene.FlushEndOfFrameList();
    EXPECT_EQ("ab", g_Flushed);
    scene.FlushEndOfFrameList();
    EXPECT_EQ("ablater", g_Flushed);
    scene.FlushEndOfFrameList();
    EXPECT_EQ("ablater", g_Flushed);
}

namespace
{
// A render-queue renderer that records the handle the scene gives it.
class SceneRenderer final : public BaseRenderer
{
public:
    SceneRenderer() : BaseRenderer(kRendererTypeForTests) {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    int GetSubsetIndex(int index) const override { return index; }
    void UpdateTransformInfo() override {}
    void SetSceneHandle(int handle) override { m_Handle = handle; }

    static constexpr uint8_t kRendererTypeForTests = 1;
    int m_Handle = -1;
};

// Each test leaves the scene as empty as it found it.
class RendererSceneNodes : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(0, GetRendererScene().GetNodeCount()); }
    void Add(SceneRenderer& renderer) { renderer.m_Handle = GetRendererScene().AddRenderer(&renderer); }
    void TearDown() override
    {
        RendererScene& scene = GetRendererScene();
        if (scene.IsLocked())
            scene.Unlock();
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
    scene.GetBoundingBoxes()[2].center = Vector3f(9.0f, 0.0f, 0.0f);
    scene.MarkNodeDirty(2);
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
    scene.Lock();
    EXPECT_EQ(-1, scene.AddRenderer(&late));
    scene.RemoveRenderer(0);
    scene.RemoveRenderer(2);
    // Handles hold still while locked; the removed nodes let go of their renderers.
    EXPECT_EQ(3, scene.GetNodeCount());
    EXPECT_EQ(nullptr, scene.GetNode(0).renderer);
    EXPECT_EQ(nullptr, scene.GetNode(2).renderer);
    {
        LogCapture log;
        scene.RemoveRenderer(0);
        EXPECT_EQ(1u, log.Count("Invalid SceneHandle"));
    }
    scene.Unlock();
    ASSERT_EQ(1, scene.GetNodeCount());
    EXPECT_EQ(&b, scene.GetNode(0).renderer);
    EXPECT_EQ(0, b.m_Handle);
}
}  // namespace
