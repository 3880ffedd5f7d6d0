// Intermediate renderers: their set-up (layers, bounds, a matrix that is
// not finite), their sub-mesh choice, a mesh deleted under a queued
// renderer, the camera and scene lists that own them, and the mesh's
// notification of its intermediate users.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Renderers/MeshRenderer.h"

namespace
{
// Queues intermediate renderers over a small fixture mesh and checks what they report and which
// list holds them. A null camera argument sends a renderer to the scene list, which outlives a
// single test, while a camera argument sends it to that camera's own list. The fixture builds the
// mesh with two sub-meshes and a matrix that moves things 10 along x. Mesh and renderers are
// linked both ways, so several tests turn on the order in which the two are destroyed.
const Vector3f kTriangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};

class MeshIntermediateRendererTest : public testing::Test
{
protected:
    MeshIntermediateRendererTest()
    {
        // Both sub-meshes hold the same triangle, so 0 and 1 are valid indexes and 2 is the first
        // one past the end.
        m_Mesh = CreateMeshFromCode(4, kMemBaseObjectId);
        m_Mesh->SetVertices(kTriangle, 3);
        const uint16_t indices[3] = {0, 1, 2};
        m_Mesh->SetSubMeshCount(2, false);
        m_Mesh->SetTriangles(indices, 3, 0);
        m_Mesh->SetTriangles(indices, 3, 1);
        m_Translation.SetIdentity();
        m_Translation.Get(0, 3) = 10.0f;
    }
    ~MeshIntermediateRendererTest() override
    {
        // Emptied first, so that the renderers unlink from a mesh that is still alive. Leftovers
        // would also upset the next test's exact counts of the scene list.
        GetSceneIntermediateRenderers().Resize(0);
        if (m_Mesh != nullptr)
            DestroySingleObject(m_Mesh);
    }

    // Owned by the fixture. A test that destroys the mesh itself must set this to null or to a new
    // mesh, or the destructor destroys it twice.
    Mesh* m_Mesh = nullptr;
    Matrix4x4f m_Translation;
};

TEST_F(MeshIntermediateRendererTest, ASubMeshOutsideTheMeshDrawsSubMeshZero)
{
    struct Case
    {
        int given;
        int used;
    };
    // With two sub-meshes, -1 and 2 lie just outside the range and fall back to 0, while 1 and 0
    // are kept.
    for (const Case& c : {Case{-1, 0}, Case{2, 0}, Case{1, 1}, Case{0, 0}})
    {
        MeshIntermediateRenderer* renderer =
            AddMeshIntermediateRenderer(m_Translation, m_Mesh, PPtr<Material>(7), 3, 1, true, c.given, nullptr);
        EXPECT_EQ(c.used, renderer->GetSubsetIndex(0)) << c.given;
    }
    // A bad sub-mesh index does not stop the renderer from being queued.
    EXPECT_EQ(4, GetSceneIntermediateRenderers().GetCount());
}

TEST_F(MeshIntermediateRendererTest, SetUpFixesLayerMaterialAndBounds)
{
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(m_Translation, m_Mesh, PPtr<Material>(7), 40, 3, false, 0, nullptr);
    // Layer 40 does not fit a 32-bit mask, so it becomes layer 0 with mask 1. Layer 31, tried
    // below, is kept.
    EXPECT_EQ(0, renderer->GetLayer());
    EXPECT_EQ(1u, renderer->GetLayerMask());
    EXPECT_EQ(1, renderer->GetMaterialCount());
    EXPECT_EQ(7, renderer->GetMaterial(0).GetInstanceID());
    EXPECT_EQ(3, renderer->GetCastShadows());
    EXPECT_FALSE(renderer->GetReceiveShadows());
    EXPECT_TRUE(renderer->IsVisibleInScene());
    EXPECT_FALSE(renderer->IsTransformDirty());
    // The matrix is a pure translation, so the world box is the mesh's box with its centre moved
    // by 10 on x.
    EXPECT_FLOAT_EQ(m_Mesh->GetBounds().center.x + 10.0f, renderer->GetWorldAABB().center.x);
    EXPECT_TRUE(renderer->CanDynamicBatch());
    EXPECT_EQ(m_Mesh->GetMeshID(), renderer->GetMeshID());

    MeshIntermediateRenderer* top =
        AddMeshIntermediateRenderer(m_Translation, m_Mesh, PPtr<Material>(7), 31, 1, true, 0, nullptr);
    EXPECT_EQ(31, top->GetLayer());
    // Index 1 is the second renderer queued. The list holds its own layer and bounds, which must
    // agree with the renderer's.
    EXPECT_EQ(31, GetSceneIntermediateRenderers().GetNodes()[1].layer);
    EXPECT_FLOAT_EQ(top->GetWorldAABB().center.x, GetSceneIntermediateRenderers().GetBounds()[1].center.x);

    MeshIntermediateRendererWithDistanceSortingOrder* sorted = AddMeshIntermediateRendererWithDistanceSortingOrder(
        m_Translation, m_Mesh, 12, AABB{Vector3f(0, 0, 0), Vector3f(1, 1, 1)}, PPtr<Material>(7), 2, 1, true, 0,
        nullptr);
    EXPECT_EQ(12, sorted->GetDistanceSortingOrder());
    EXPECT_EQ(0, top->GetDistanceSortingOrder());
    // The box passed in is used in place of the mesh's and is still transformed: centre 0 moves to
    // 10.
    EXPECT_FLOAT_EQ(10.0f, sorted->GetWorldAABB().center.x);
}

TEST_F(MeshIntermediateRendererTest, AMatrixThatIsNotFiniteIsNeverDrawn)
{
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        Matrix4x4f matrix = m_Translation;
        // One bad element on the y axis is enough. The x values checked below are zeroed too,
        // although their row of the matrix is finite.
        matrix.Get(1, 1) = bad;
        MeshIntermediateRenderer* renderer =
            AddMeshIntermediateRenderer(matrix, m_Mesh, PPtr<Material>(7), 0, 1, true, 0, nullptr);
        EXPECT_FALSE(renderer->IsVisibleInScene()) << bad;
        const AABB& bounds = renderer->GetWorldAABB();
        for (float value : {bounds.center.x, bounds.center.y, bounds.extents.x, bounds.extents.z})
            EXPECT_EQ(0.0f, value) << bad;
    }
}

TEST_F(MeshIntermediateRendererTest, ADeletedMeshLeavesTheRendererQueuedDrawingNothing)
{
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(m_Translation, m_Mesh, PPtr<Material>(7), 0, 1, true, 0, nullptr);
    EXPECT_TRUE(renderer->GetMeshUserNode().IsInList());
    DestroySingleObject(m_Mesh);
    // Keeps the destructor from destroying the mesh again.
    m_Mesh = nullptr;
    ASSERT_EQ(1, GetSceneIntermediateRenderers().GetCount());
    EXPECT_EQ(renderer, GetSceneIntermediateRenderers().GetNodes()[0].renderer);
    EXPECT_EQ(nullptr, renderer->GetMesh());
    EXPECT_FALSE(renderer->CanDynamicBatch());
    EXPECT_FALSE(renderer->GetMeshUserNode().IsInList());
    // Nothing to draw: no mesh is touched.
    renderer->Render(0, VertexChannelMap{});
}

TEST_F(MeshIntermediateRendererTest, EmptyingAListDestroysItsRenderersAndUnlinksThemFromTheirMesh)
{
    Camera* first = ProduceObject<Camera>();
    Camera* second = ProduceObject<Camera>();
    MeshIntermediateRenderer* forFirst =
        AddMeshIntermediateRenderer(m_Translation, m_Mesh, PPtr<Material>(7), 0, 1, true, 0, first);
    // No camera is given, so this one lands in the scene list and must not show up in either
    // camera's.
    AddMeshIntermediateRenderer(m_Translation, m_Mesh, PPtr<Material>(7), 0, 1, true, 1, nullptr);
    EXPECT_EQ(1, first->GetIntermediateRenderers().GetCount());
    EXPECT_EQ(forFirst, first->GetIntermediateRenderers().GetNodes()[0].renderer);
    EXPECT_EQ(0, second->GetIntermediateRenderers().GetCount());
    EXPECT_EQ(1, GetSceneIntermediateRenderers().GetCount());

    first->GetIntermediateRenderers().Resize(0);
    EXPECT_EQ(0, first->GetIntermediateRenderers().GetCount());
    GetSceneIntermediateRenderers().Resize(0);
    EXPECT_EQ(0, GetSceneIntermediateRenderers().GetCount());
    // Destroyed renderers left their mesh's users: deleting the mesh tells none of them.
    DestroySingleObject(m_Mesh);
    // A new mesh serves the camera case below and gives the destructor something valid to destroy.
    m_Mesh = CreateMeshFromCode(4, kMemBaseObjectId);

    // A camera going away takes its queued renderers with it.
    AddMeshIntermediateRenderer(m_Translation, m_Mesh, PPtr<Material>(7), 0, 1, true, 0, second);
    DestroySingleObject(second);
    DestroySingleObject(first);
}
}  // namespace
