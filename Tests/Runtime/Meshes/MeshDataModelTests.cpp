// The mesh's data model: copy-on-write of its shared data, bounds widened by
// blend shapes, the skin weight caches and bone bounds, the triangle list of
// strips and quads, the reserve-only index write, the transformed copy and
// instantiating a mesh that has no vertex block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Meshes/RecordingMeshUser.h"
#include "Tests/Support/LogCapture.h"

namespace
{
const Vector3f kTriangle[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
constexpr char kBadBoneIndex[] = "Bone influences index is not within the number of bones.";
constexpr char kLinesOrPoints[] = "Failed getting triangles. Submesh topology is lines or points.";
constexpr float kTolerance = 1e-6f;

using MeshDataModel = MeshTest;

TEST_F(MeshDataModel, AnEditWhileAnotherHoldsTheDataLeavesTheHoldersCopy)
{
    Mesh& mesh = Make("Held");
    mesh.SetVertices(kTriangle, 4);
    SharedMeshData* held = mesh.AcquireSharedMeshData();
    ASSERT_EQ(2, held->GetRefCount());
    const Vector3f moved[] = {Vector3f(5, 5, 5), Vector3f(5, 5, 5), Vector3f(5, 5, 5), Vector3f(5, 5, 5)};
    mesh.SetVertices(moved, 4);
    Vector3f kept;
    std::memcpy(&kept,
                held->m_VertexData.GetChannelPointer(kMeshChannelPosition) + held->m_VertexData.GetChannelStride(0),
                sizeof(kept));
    EXPECT_EQ(Vector3f(1, 0, 0), kept);
    EXPECT_EQ(1, held->GetRefCount());
    std::vector<Vector3f> now(4);
    mesh.GetVertices(now.data());
    EXPECT_EQ(Vector3f(5, 5, 5), now[1]);
    held->Release();
}

TEST_F(MeshDataModel, ChannelDataIsGivenOnlyInTheAskedFormat)
{
    Mesh& mesh = Make("Accessed");
    mesh.SetVertices(kTriangle, 3);
    const Vector3f normals[] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    mesh.SetNormals(normals, 3);
    const Mesh::ChannelData positions = mesh.GetChannelDataIfFormat(kMeshChannelPosition, kChannelFormatFloat32, 3);
    ASSERT_NE(nullptr, positions.data);
    EXPECT_EQ(24u, positions.stride);
    EXPECT_EQ(positions.data + 3 * 24,
              mesh.GetChannelDataEndIfFormat(kMeshChannelPosition, kChannelFormatFloat32, 3).data);
    EXPECT_EQ(nullptr, mesh.GetChannelDataIfFormat(kMeshChannelPosition, kChannelFormatFloat32, 4).data);
    EXPECT_EQ(nullptr, mesh.GetChannelDataIfFormat(kMeshChannelNormal, kChannelFormatFloat16, 3).data);
    EXPECT_EQ(0u, mesh.GetChannelDataIfFormat(kMeshChannelColor, kChannelFormatUNorm8, 4).stride);
}

TEST_F(MeshDataModel, ANewMeshHasOneEmptySubMeshOfNoKind)
{
    Mesh& mesh = Make("New");
    ASSERT_EQ(1, mesh.GetSubMeshCount());
    EXPECT_EQ(kMeshTopologyNone, mesh.GetSubMesh(0).topology);
    EXPECT_EQ(0u, mesh.GetPrimitiveCount());
    EXPECT_EQ(nullptr, mesh.GetSubMeshIndexData(0));
    EXPECT_EQ(Vector3f(0, 0, 0), mesh.GetSubMesh(0).localAABB.extents);
    EXPECT_TRUE(mesh.ShouldIgnoreInDependencyTracking());
}

TEST_F(MeshDataModel, BlendShapesWidenTheMeshBoundsButNotTheSubMeshes)
{
    Mesh& mesh = Make("Blended");
    mesh.SetVertices(kTriangle, 3);
    const uint32_t triangle[] = {0, 1, 2};
    mesh.SetTriangles(triangle, 3, 0);
    BlendShapeVertex raised;
    raised.vertex = Vector3f(0, 10, 0);
    raised.index = 0;
    BlendShapeVertex beyond;
    beyond.vertex = Vector3f(0, -50, 0);
    beyond.index = 7;
    mesh.GetBlendShapeData().vertices.push_back(raised);
    mesh.GetBlendShapeData().vertices.push_back(beyond);
    LogCapture log;
    mesh.RecalculateBounds();
    mesh.RecalculateBounds();
    EXPECT_EQ(1u, log.Count("A blend shape names a vertex the mesh does not have"));
    EXPECT_EQ(Vector3f(0.5f, 5, 0), mesh.GetBounds().center);
    EXPECT_EQ(Vector3f(0.5f, 5, 0), mesh.GetBounds().extents);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0), mesh.GetSubMesh(0).localAABB.extents);

    Mesh& empty = Make("Empty");
    empty.GetBlendShapeData().vertices.push_back(raised);
    empty.RecalculateBounds();
    EXPECT_EQ(Vector3f(0, 0, 0), empty.GetBounds().center);
    EXPECT_EQ(Vector3f(0, 0, 0), empty.GetBounds().extents);
}

TEST_F(MeshDataModel, BlendShapeChannelsAreFoundByIndexNameAndHashAndClearedWhole)
{
    Mesh& mesh = Make("Channels");
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    const char* names[] = {"Smile", "Frown", "smile", "Frown"};
    for (size_t i = 0; i < 4; ++i)
    {
        MeshBlendShapeChannel channel;
        channel.name = names[i];
        channel.nameHash = 100 + static_cast<uint32_t>(i % 3);
        shapes.channels.push_back(channel);
    }
    shapes.vertices.push_back(BlendShapeVertex());
    shapes.shapes.push_back(MeshBlendShape());
    shapes.fullWeights.push_back(100.0f);

    struct NameCase
    {
        int index;
        const char* name;
    };
    for (const NameCase& c : {NameCase{-1, ""}, NameCase{0, "Smile"}, NameCase{3, "Frown"}, NameCase{4, ""}})
        EXPECT_EQ(c.name, mesh.GetBlendShapeChannelName(c.index)) << c.index;
    // The first match, compared byte for byte.
    EXPECT_EQ(1, mesh.GetBlendShapeChannelIndexByName("Frown"));
    EXPECT_EQ(2, mesh.GetBlendShapeChannelIndexByName("smile"));
    EXPECT_EQ(-1, mesh.GetBlendShapeChannelIndexByName("Smil"));
    EXPECT_EQ(0, mesh.GetBlendShapeChannelIndexByHash(100));
    EXPECT_EQ(2, mesh.GetBlendShapeChannelIndexByHash(102));
    EXPECT_EQ(-1, mesh.GetBlendShapeChannelIndexByHash(103));

    mesh.ClearBlendShapes();
    EXPECT_EQ(0, mesh.GetBlendShapeChannelCount());
    EXPECT_EQ(0u, shapes.vertices.capacity());
    EXPECT_EQ(0u, shapes.shapes.capacity());
    EXPECT_EQ(0u, shapes.fullWeights.capacity());
    EXPECT_EQ(-1, mesh.GetBlendShapeChannelIndexByName("Smile"));
    EXPECT_EQ("", mesh.GetBlendShapeChannelName(0));
}

TEST_F(MeshDataModel, TwoBoneWeightsRenormaliseAndZeroFirstWeightsFollowTheFirstBone)
{
    Mesh& mesh = Make("Skinned");
    mesh.SetVertices(kTriangle, 2);
    BoneWeight weights[2];
    weights[0] = {{0.5f, 0.25f, 0.25f, 0}, {3, 4, 5, 0}};
    weights[1] = {{0, 0, 0.5f, 0.5f}, {1, 2, 3, 4}};
    mesh.SetBoneWeights(weights, 2);
    const auto* two = static_cast<const BoneInfluence2*>(mesh.GetSkinWeights(2));
    ASSERT_NE(nullptr, two);
    EXPECT_NEAR(2.0f / 3.0f, two[0].weight[0], kTolerance);
    EXPECT_NEAR(1.0f / 3.0f, two[0].weight[1], kTolerance);
    EXPECT_EQ(3, two[0].boneIndex[0]);
    EXPECT_EQ(4, two[0].boneIndex[1]);
    EXPECT_EQ(1.0f, two[1].weight[0]);
    EXPECT_EQ(0.0f, two[1].weight[1]);
    EXPECT_EQ(3, static_cast<const int32_t*>(mesh.GetSkinWeights(1))[0]);
    EXPECT_EQ(nullptr, mesh.GetSkinWeights(3));
}

TEST_F(MeshDataModel, BoneBoundsFoldWeightedVerticesAndABadIndexLogsOnEveryRequest)
{
    Mesh& mesh = Make("Bones");
    mesh.SetVertices(kTriangle, 3);
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetIdentity();
    poses[1].m_Data[12] = 10;
    mesh.SetBindPoses(poses, 2);
    BoneWeight weights[3];
    weights[0] = {{1, 0, 0, 0}, {0, 1, 0, 0}};
    weights[1] = {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
    weights[2] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
    mesh.SetBoneWeights(weights, 3);
    const DynamicArray<MinMaxAABB>& bounds = mesh.GetCachedBonesBounds();
    ASSERT_EQ(2u, bounds.size());
    EXPECT_EQ(Vector3f(0, 0, 0), bounds[0].min);
    EXPECT_EQ(Vector3f(1, 0, 0), bounds[0].max);
    // Vertex 0 weighs bone 1 with 0 and does not widen it.
    EXPECT_EQ(Vector3f(10, 0, 0), bounds[1].min);
    EXPECT_EQ(Vector3f(11, 1, 0), bounds[1].max);

    weights[2].boneIndex[0] = 2;
    mesh.SetBoneWeights(weights, 3);
    LogCapture log;
    EXPECT_TRUE(mesh.GetCachedBonesBounds().empty());
    EXPECT_TRUE(mesh.GetCachedBonesBounds().empty());
    EXPECT_EQ(2u, log.Count(kBadBoneIndex));
}

TEST_F(MeshDataModel, TrianglesOfStripsAndQuadsFollowTheStripRule)
{
    Mesh& mesh = Make("Strips");
    mesh.SetVertices(kTriangle, 4);
    mesh.SetSubMeshCount(3, true);
    const uint32_t strip[] = {0, 1, 2, 3};
    const uint32_t degenerate[] = {0, 1, 1, 2};
    const uint32_t quads[] = {0, 1, 2, 3, 3, 2};
    ASSERT_TRUE(mesh.SetTriangles(strip, 4, 0, kMeshTopologyTriangleStrip));
    ASSERT_TRUE(mesh.SetTriangles(degenerate, 4, 1, kMeshTopologyTriangleStrip));
    ASSERT_TRUE(mesh.SetTriangles(quads, 6, 2, kMeshTopologyQuads));
    std::vector<uint32_t> triangles;
    mesh.GetTriangles(triangles);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 0, 1, 2, 0, 2, 3}), triangles);
    EXPECT_EQ(2u + 2u + 2u, mesh.GetPrimitiveCount());

    Mesh& fresh = Make("Fresh");
    LogCapture log;
    fresh.GetTriangles(triangles);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(1u, log.Count(kLinesOrPoints));
}

TEST_F(MeshDataModel, AReserveOnlyWriteKeepsOldIndicesAndZeroesTheAddedOnes)
{
    Mesh& mesh = Make("Reserved");
    mesh.SetVertices(kTriangle, 4);
    const uint32_t triangle[] = {3, 2, 1};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    ASSERT_TRUE(mesh.SetIndices(nullptr, 6, 0, kMeshTopologyTriangles,
                                Mesh::kIndicesReserveOnly | Mesh::kIndices16Bit | Mesh::kIndicesNoBounds));
    const DynamicArray<uint32_t> indices = mesh.GetIndices(0);
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1, 0, 0, 0}), std::vector<uint32_t>(indices.begin(), indices.end()));
}

TEST_F(MeshDataModel, ATransformedCopyMovesNormalsByTheInverseTranspose)
{
    Mesh& source = Make("Source");
    source.SetVertices(kTriangle, 2);
    const float half = std::sqrt(0.5f);
    const Vector3f normals[] = {Vector3f(half, half, 0), Vector3f(0, 0, 1)};
    source.SetNormals(normals, 2);
    Matrix4x4f scale;
    scale.SetIdentity();
    scale.m_Data[0] = 2;
    Mesh& copy = Make("Copy");
    copy.CopyTransformed(source, scale);
    std::vector<Vector3f> positions(2), moved(2);
    copy.GetVertices(positions.data());
    copy.GetNormals(moved.data());
    EXPECT_EQ(Vector3f(2, 0, 0), positions[1]);
    const float length = std::sqrt(1.25f);
    EXPECT_NEAR(0.5f / length, moved[0].x, kTolerance);
    EXPECT_NEAR(1.0f / length, moved[0].y, kTolerance);
    EXPECT_EQ(source.GetBounds().center, copy.GetBounds().center);
}

TEST_F(MeshDataModel, AMeshWithoutAVertexBlockIsNeverTakenOverByAnOwner)
{
    Mesh& shared = Make("Shared");
    shared.SetIsReadable(false);
    Mesh& owner = Make("Owner");
    Mesh* instance = Mesh::InstantiateForOwner(&shared, owner);
    ASSERT_NE(nullptr, instance);
    Track(instance);
    EXPECT_NE(&shared, instance);
    EXPECT_STREQ("Owner", instance->GetName());
    EXPECT_EQ(owner.GetInstanceID(), instance->GetOwnerInstanceID());
    EXPECT_STREQ("Shared", shared.GetName());
    EXPECT_EQ(0, shared.GetOwnerInstanceID());
}
}  // namespace

namespace
{
class MeshUsers : public MeshTest
{
protected:
    MeshUsers() { MeshUserEvents().clear(); }
};

TEST_F(MeshUsers, EditsAndBoundsAreAnnouncedToUsersAndIntermediateUsers)
{
    Mesh& mesh = Make("Used");
    RecordingMeshUser* user = ProduceObject<RecordingMeshUser>();
    Track(user);
    mesh.AddUser(user->meshNode);
    RecordingIntermediateRenderer intermediate;
    mesh.AddIntermediateUser(intermediate);
    mesh.SetVertices(kTriangle, 3);
    EXPECT_EQ((std::vector<std::string>{"OnDidModifyMesh", "OnDidModifyMeshBounds", "intermediate bounds"}),
              MeshUserEvents());
    MeshUserEvents().clear();
    mesh.SetNormals(nullptr, 0);
    EXPECT_EQ((std::vector<std::string>{"OnDidModifyMesh"}), MeshUserEvents());
}

TEST_F(MeshUsers, DestructionTellsUsersFirstThenLetsThemGo)
{
    Mesh* mesh = CreateMeshFromCode(4, kMemBaseObjectId);
    ASSERT_NE(nullptr, mesh);
    EXPECT_NE(0u, mesh->GetMeshID());
    RecordingMeshUser* user = ProduceObject<RecordingMeshUser>();
    Track(user);
    mesh->AddUser(user->meshNode);
    RecordingIntermediateRenderer intermediate;
    mesh->AddIntermediateUser(intermediate);
    DestroySingleObject(mesh);
    EXPECT_EQ((std::vector<std::string>{"OnDidModifyMeshDelete", "intermediate deleted"}), MeshUserEvents());
    EXPECT_FALSE(user->meshNode.IsInList());
    EXPECT_FALSE(intermediate.GetMeshUserNode().IsInList());
}

TEST_F(MeshUsers, MeshIDsAreDistinctAndComeBackToThePool)
{
    Mesh* first = CreateMeshFromCode(4, kMemBaseObjectId);
    Mesh* second = CreateMeshFromCode(4, kMemBaseObjectId);
    const uint32_t firstID = first->GetMeshID();
    EXPECT_NE(firstID, second->GetMeshID());
    DestroySingleObject(first);
    Mesh* third = CreateMeshFromCode(4, kMemBaseObjectId);
    EXPECT_EQ(firstID, third->GetMeshID());
    DestroySingleObject(second);
    DestroySingleObject(third);
}
}  // namespace
