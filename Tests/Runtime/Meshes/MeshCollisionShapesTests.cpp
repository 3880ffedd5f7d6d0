// A mesh's shared collision shapes: cooked once on request or while loading
// by the usage flags, the changed mark, release with the mesh, and no
// physics module at all.
#include <gtest/gtest.h>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Runtime/Meshes/RecordingPhysics.h"

namespace
{
using CallKind = RecordingPhysics::CallKind;

class MeshCollisionShapesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetIPhysics(&m_Physics);
        m_Mesh = ProduceObject<Mesh>();
        ASSERT_NE(nullptr, m_Mesh);
    }

    void TearDown() override
    {
        DestroyMesh();
        SetIPhysics(nullptr);
    }

    void DestroyMesh()
    {
        if (m_Mesh != nullptr)
            DestroySingleObject(m_Mesh);
        m_Mesh = nullptr;
    }

    RecordingPhysics m_Physics;
    Mesh* m_Mesh = nullptr;
};

TEST_F(MeshCollisionShapesTest, EachShapeIsCookedOnceWithIdentityAndNoFlags)
{
    MeshCollisionShapes& shapes = m_Mesh->GetCollisionShapes();
    PhysicsKitMesh* triangles = shapes.GetTriangleShape(*m_Mesh);
    PhysicsKitMesh* convex = shapes.GetConvexShape(*m_Mesh);
    ASSERT_NE(nullptr, triangles);
    ASSERT_NE(nullptr, convex);
    EXPECT_NE(triangles, convex);
    EXPECT_EQ(triangles, shapes.GetTriangleShape(*m_Mesh));
    EXPECT_EQ(convex, shapes.GetConvexShape(*m_Mesh));

    ASSERT_EQ(2u, m_Physics.calls.size());
    for (bool convexFlag : {false, true})
    {
        const RecordingPhysics::Call& call = m_Physics.calls[convexFlag ? 1 : 0];
        EXPECT_EQ(CallKind::kCook, call.kind);
        EXPECT_EQ(m_Mesh, call.mesh);
        EXPECT_EQ(convexFlag, call.convex);
        EXPECT_TRUE(call.identityMatrix);
        EXPECT_EQ(0, call.scaleFlags);
    }
}

TEST_F(MeshCollisionShapesTest, FailedCookIsAskedAgainOnTheNextRequest)
{
    m_Physics.cookResults = {nullptr, nullptr};
    MeshCollisionShapes& shapes = m_Mesh->GetCollisionShapes();
    EXPECT_EQ(nullptr, shapes.GetTriangleShape(*m_Mesh));
    EXPECT_EQ(nullptr, shapes.GetConvexShape(*m_Mesh));
    EXPECT_NE(nullptr, shapes.GetTriangleShape(*m_Mesh));
    EXPECT_NE(nullptr, shapes.GetConvexShape(*m_Mesh));
    EXPECT_EQ(4u, m_Physics.CountCalls(CallKind::kCook));
}

TEST_F(MeshCollisionShapesTest, LoadingThreadCooksWhatTheUsageFlagsAskFor)
{
    const struct
    {
        int32_t flags;
        std::vector<bool> convexCooks;
    } cases[] = {
        {0, {}},
        {1 | 8 | 16, {}},
        {Mesh::kUsageCookConvexShape, {true}},
        {Mesh::kUsageCookTriangleShape, {false}},
        {Mesh::kUsageCookConvexShape | Mesh::kUsageCookTriangleShape, {false, true}},
    };
    for (const auto& c : cases)
    {
        Mesh* mesh = ProduceObject<Mesh>();
        mesh->SetMeshUsageFlags(c.flags);
        m_Physics.calls.clear();
        mesh->AwakeFromLoadThreaded();
        std::vector<bool> cooked;
        for (const RecordingPhysics::Call& call : m_Physics.calls)
            cooked.push_back(call.convex);
        EXPECT_EQ(c.convexCooks, cooked) << c.flags;

        // Shapes already there are not cooked again.
        m_Physics.calls.clear();
        mesh->AwakeFromLoadThreaded();
        EXPECT_EQ(0u, m_Physics.CountCalls(CallKind::kCook)) << c.flags;
        DestroySingleObject(mesh);
    }
}

TEST_F(MeshCollisionShapesTest, ChangedIsMarkedOnlyOnceAShapeExistsAndStays)
{
    const uint32_t kNormalChannelMask = 1u << 1;
    MeshCollisionShapes& shapes = m_Mesh->GetCollisionShapes();
    m_Mesh->SetChannelsDirty(Mesh::kPositionChannelMask, true);
    EXPECT_FALSE(shapes.IsChanged());

    shapes.GetTriangleShape(*m_Mesh);
    m_Mesh->SetChannelsDirty(kNormalChannelMask, false);
    EXPECT_FALSE(shapes.IsChanged());
    m_Mesh->SetChannelsDirty(0, true);
    EXPECT_TRUE(shapes.IsChanged());
    m_Mesh->SetChannelsDirty(kNormalChannelMask, false);
    EXPECT_TRUE(shapes.IsChanged());

    Mesh* other = ProduceObject<Mesh>();
    other->GetCollisionShapes().GetConvexShape(*other);
    other->SetChannelsDirty(Mesh::kPositionChannelMask, false);
    EXPECT_TRUE(other->GetCollisionShapes().IsChanged());
    DestroySingleObject(other);
}

TEST_F(MeshCollisionShapesTest, DestroyingTheMeshReleasesTriangleThenConvex)
{
    PhysicsKitMesh* convex = m_Mesh->GetCollisionShapes().GetConvexShape(*m_Mesh);
    PhysicsKitMesh* triangles = m_Mesh->GetCollisionShapes().GetTriangleShape(*m_Mesh);
    m_Physics.calls.clear();
    DestroyMesh();
    ASSERT_EQ(2u, m_Physics.calls.size());
    EXPECT_EQ(CallKind::kReleaseTriangle, m_Physics.calls[0].kind);
    EXPECT_EQ(triangles, m_Physics.calls[0].kitMesh);
    EXPECT_EQ(CallKind::kReleaseConvex, m_Physics.calls[1].kind);
    EXPECT_EQ(convex, m_Physics.calls[1].kitMesh);
}

TEST_F(MeshCollisionShapesTest, ReleaseClearsTheShapesSoTheyAreCookedAgain)
{
    MeshCollisionShapes& shapes = m_Mesh->GetCollisionShapes();
    shapes.GetTriangleShape(*m_Mesh);
    shapes.Release();
    shapes.Release();
    EXPECT_EQ(1u, m_Physics.CountCalls(CallKind::kReleaseTriangle));
    EXPECT_EQ(0u, m_Physics.CountCalls(CallKind::kReleaseConvex));
    shapes.GetTriangleShape(*m_Mesh);
    EXPECT_EQ(2u, m_Physics.CountCalls(CallKind::kCook));
}

TEST_F(MeshCollisionShapesTest, WithoutAPhysicsModuleNothingIsCookedOrReleased)
{
    SetIPhysics(nullptr);
    m_Mesh->SetMeshUsageFlags(Mesh::kUsageCookConvexShape | Mesh::kUsageCookTriangleShape);
    m_Mesh->AwakeFromLoadThreaded();
    MeshCollisionShapes& shapes = m_Mesh->GetCollisionShapes();
    EXPECT_EQ(nullptr, shapes.GetTriangleShape(*m_Mesh));
    EXPECT_EQ(nullptr, shapes.GetConvexShape(*m_Mesh));
    m_Mesh->SetChannelsDirty(Mesh::kPositionChannelMask, true);
    EXPECT_FALSE(shapes.IsChanged());
    DestroyMesh();
    EXPECT_TRUE(m_Physics.calls.empty());
}

TEST_F(MeshCollisionShapesTest, ModuleGoneBeforeTheMeshReleasesNothing)
{
    m_Mesh->GetCollisionShapes().GetTriangleShape(*m_Mesh);
    SetIPhysics(nullptr);
    DestroyMesh();
    EXPECT_EQ(0u, m_Physics.CountCalls(CallKind::kReleaseTriangle));
}
}  // namespace
