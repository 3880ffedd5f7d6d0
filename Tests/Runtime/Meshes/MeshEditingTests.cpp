// Editing a mesh's geometry: each refusal with its message leaving the mesh
// as it was, indices moving with their submeshes, vertices added with their
// default values, clearing, and the per-owner instance.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr int32_t kLinesTopology = 3;

const Vector3f kQuad[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
const uint32_t kQuadTriangles[] = {0, 1, 2, 0, 2, 3};

std::vector<uint32_t> IndicesOf(const Mesh& mesh, int subMesh)
{
    const DynamicArray<uint32_t> indices = mesh.GetIndices(subMesh);
    return std::vector<uint32_t>(indices.begin(), indices.end());
}

class MeshEditing : public MeshTest
{
protected:
    // Four vertices with normals; two submeshes: two triangles, then one.
    Mesh& MakeQuad()
    {
        Mesh& mesh = Make("Quad");
        mesh.SetVertices(kQuad, 4);
        const Vector3f normals[] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
        mesh.SetNormals(normals, 4);
        mesh.SetSubMeshCount(2, true);
        mesh.SetTriangles(kQuadTriangles, 6, 0);
        const uint32_t last[] = {3, 2, 1};
        mesh.SetTriangles(last, 3, 1);
        return mesh;
    }
};

TEST_F(MeshEditing, EveryRefusalLogsItsMessageAndLeavesTheMeshAsItWas)
{
    static std::vector<Vector3f> tooMany(Mesh::kMaxVertexCount + 1);
    const uint32_t beyond[] = {0, 1, 4};
    const uint32_t partial[] = {0, 1};
    struct Case
    {
        const char* message;
        bool withMeshContext;
        std::function<void(Mesh&)> edit;
    };
    const Case kCases[] = {
        {"Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", true,
         [](Mesh& mesh) {
             mesh.SetVertices(tooMany.data(), static_cast<int>(tooMany.size()));
         }},
        {"Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
         "triangles array.",
         true,
         [](Mesh& mesh) {
             mesh.SetVertices(kQuad, 3);
         }},
        {"Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
         false,
         [](Mesh& mesh) {
             mesh.SetNormals(kQuad, 3);
         }},
        {"Mesh.tangents is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
         false,
         [](Mesh& mesh) {
             const Vector4f tangents[] = {Vector4f(1, 0, 0, 1)};
             mesh.SetTangents(tangents, 1);
         }},
        {"Mesh.uv2 is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", false,
         [](Mesh& mesh) {
             const Vector2f uv[] = {Vector2f(0, 0)};
             mesh.SetUv(1, &uv[0].x, 2, 1);
         }},
        {"Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", false,
         [](Mesh& mesh) {
             const Vector2f uv[] = {Vector2f(0, 0)};
             mesh.SetUv(2, &uv[0].x, 2, 1);
         }},
        {"Mesh.colors is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
         false,
         [](Mesh& mesh) {
             const ColorRGBA32 colors[] = {ColorRGBA32(1, 2, 3, 4)};
             mesh.SetColors32(colors, 1);
         }},
        {"failed setting triangles. triangles is NULL", true,
         [](Mesh& mesh) {
             mesh.SetTriangles(static_cast<const uint32_t*>(nullptr), 3, 0);
         }},
        {"Failed setting triangles. Submesh index is out of bounds.", true,
         [&](Mesh& mesh) {
             mesh.SetTriangles(beyond, 3, 2);
         }},
        {"Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", true,
         [&](Mesh& mesh) {
             mesh.SetTriangles(partial, 2, 0);
         }},
        {"Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4",
         true,
         [&](Mesh& mesh) {
             mesh.SetTriangles(beyond, 3, 1);
         }},
    };
    for (const Case& c : kCases)
    {
        Mesh& mesh = MakeQuad();
        const uint32_t mask = mesh.GetVertexData().GetChannelMask();
        LogCapture log;
        c.edit(mesh);
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(1u, entries.size()) << c.message;
        EXPECT_EQ(c.message, entries[0].message);
        EXPECT_EQ(c.withMeshContext ? mesh.GetInstanceID() : 0, entries[0].instanceID) << c.message;

        EXPECT_EQ(4, mesh.GetVertexCount()) << c.message;
        EXPECT_EQ(mask, mesh.GetVertexData().GetChannelMask()) << c.message;
        ASSERT_EQ(2, mesh.GetSubMeshCount()) << c.message;
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), IndicesOf(mesh, 0)) << c.message;
        EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), IndicesOf(mesh, 1)) << c.message;
    }
}

TEST_F(MeshEditing, TheLargestVertexCountIsAccepted)
{
    Mesh& mesh = Make("Large");
    std::vector<Vector3f> most(Mesh::kMaxVertexCount);
    LogCapture log;
    mesh.SetVertices(most.data(), static_cast<int>(most.size()));
    EXPECT_EQ(Mesh::kMaxVertexCount, mesh.GetVertexCount());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MeshEditing, ShrinkingToTheLargestIndexPlusOneIsAccepted)
{
    Mesh& mesh = Make("Triangle");
    mesh.SetVertices(kQuad, 4);
    const uint32_t triangle[] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    mesh.SetVertices(kQuad, 3);
    EXPECT_EQ(3, mesh.GetVertexCount());
}

TEST_F(MeshEditing, ChangingOneSubmeshMovesTheIndicesAfterIt)
{
    Mesh& mesh = MakeQuad();
    ASSERT_EQ(12u, mesh.GetSubMesh(1).firstByte);

    const uint32_t three[] = {1, 2, 3};
    ASSERT_TRUE(mesh.SetTriangles(three, 3, 0));
    EXPECT_EQ(6u, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), IndicesOf(mesh, 1));

    const uint32_t nine[] = {0, 1, 2, 0, 2, 3, 1, 2, 3};
    ASSERT_TRUE(mesh.SetTriangles(nine, 9, 0));
    EXPECT_EQ(18u, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), IndicesOf(mesh, 1));
    EXPECT_EQ(0u, mesh.GetSubMesh(0).firstVertex);
    EXPECT_EQ(4u, mesh.GetSubMesh(0).vertexCount);
}

TEST_F(MeshEditing, OnlyTrianglesNeedWholeTriangles)
{
    Mesh& mesh = MakeQuad();
    const uint32_t lines[] = {0, 1, 2, 3};
    EXPECT_TRUE(mesh.SetIndices(lines, 4, 1, kLinesTopology, 0));
    EXPECT_EQ(kLinesTopology, mesh.GetSubMesh(1).topology);
}

TEST_F(MeshEditing, SubmeshCountDropsIndicesOrAddsEmptyTriangleSubmeshes)
{
    Mesh& mesh = MakeQuad();
    mesh.SetSubMeshCount(4, true);
    ASSERT_EQ(4, mesh.GetSubMeshCount());
    EXPECT_EQ(kMeshTopologyTriangles, mesh.GetSubMesh(3).topology);
    EXPECT_EQ(18u, mesh.GetSubMesh(3).firstByte);
    EXPECT_EQ(0u, mesh.GetSubMesh(3).indexCount);

    mesh.SetSubMeshCount(1, true);
    ASSERT_EQ(1, mesh.GetSubMeshCount());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), IndicesOf(mesh, 0));
    // Room for one more triangle submesh at the end of what is left.
    mesh.SetSubMeshCount(2, true);
    EXPECT_EQ(12u, mesh.GetSubMesh(1).firstByte);
}

TEST_F(MeshEditing, GrownVerticesGetWhiteColoursAndZeros)
{
    Mesh& mesh = Make("Growing");
    mesh.SetVertices(kQuad, 4);
    const ColorRGBA32 red(255, 0, 0, 255);
    const ColorRGBA32 colors[] = {red, red, red, red};
    mesh.SetColors32(colors, 4);
    const Vector2f uv[] = {Vector2f(1, 1), Vector2f(1, 1), Vector2f(1, 1), Vector2f(1, 1)};
    mesh.SetUv(0, &uv[0].x, 2, 4);

    const Vector3f six[] = {kQuad[0], kQuad[1], kQuad[2], kQuad[3], Vector3f(2, 0, 0), Vector3f(2, 1, 0)};
    mesh.SetVertices(six, 6);

    ASSERT_EQ(6, mesh.GetVertexCount());
    std::vector<ColorRGBA32> grownColors(6);
    mesh.GetColors32(grownColors.data());
    std::vector<Vector2f> grownUv(6);
    mesh.GetUv(0, &grownUv[0].x, 2);
    EXPECT_EQ(0, grownColors[3].g);
    for (int added : {4, 5})
    {
        const ColorRGBA32 color = grownColors[static_cast<size_t>(added)];
        EXPECT_EQ(255, color.r);
        EXPECT_EQ(255, color.g);
        EXPECT_EQ(255, color.b);
        EXPECT_EQ(255, color.a);
        EXPECT_EQ(Vector2f(0, 0), grownUv[static_cast<size_t>(added)]);
    }
    // A new count recomputes the bounds.
    EXPECT_EQ(Vector3f(1, 0.5f, 0), mesh.GetBounds().center);
}

TEST_F(MeshEditing, NoValuesRemoveAChannelAndAnUnknownUvSetDoesNothing)
{
    Mesh& mesh = MakeQuad();
    mesh.SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kMeshChannelNormal));

    const Vector2f uv[] = {Vector2f(0, 0), Vector2f(0, 0), Vector2f(0, 0), Vector2f(0, 0)};
    LogCapture log;
    mesh.SetUv(4, &uv[0].x, 2, 4);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(MeshChannelBit(kMeshChannelPosition), mesh.GetVertexData().GetChannelMask());
}

TEST_F(MeshEditing, ClearKeepsOrDropsTheLayoutAndKeepsTheBounds)
{
    for (bool keepLayout : {true, false})
    {
        Mesh& mesh = MakeQuad();
        const uint32_t mask = mesh.GetVertexData().GetChannelMask();
        mesh.Clear(keepLayout);
        EXPECT_EQ(keepLayout ? mask : 0u, mesh.GetVertexData().GetChannelMask()) << keepLayout;
        EXPECT_EQ(0, mesh.GetVertexCount());
        ASSERT_EQ(1, mesh.GetSubMeshCount());
        EXPECT_EQ(kMeshTopologyNone, mesh.GetSubMesh(0).topology);
        EXPECT_TRUE(IndicesOf(mesh, 0).empty());
        EXPECT_EQ(Vector3f(0.5f, 0.5f, 0), mesh.GetBounds().center);
    }
}

TEST_F(MeshEditing, AnOwnersInstanceIsACopyMadeOnce)
{
    Mesh& shared = MakeQuad();
    Mesh& owner = Make("Owner");

    Mesh* instance = Mesh::InstantiateForOwner(&shared, owner);
    ASSERT_NE(nullptr, instance);
    Track(instance);
    EXPECT_NE(&shared, instance);
    EXPECT_STREQ("Quad Instance", instance->GetName());
    EXPECT_EQ(owner.GetInstanceID(), instance->GetOwnerInstanceID());
    EXPECT_EQ(4, instance->GetVertexCount());
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), IndicesOf(*instance, 1));
    EXPECT_EQ(instance, Mesh::InstantiateForOwner(instance, owner));

    // Another owner gets its own copy of the instance.
    Mesh& other = Make("Other");
    Mesh* second = Mesh::InstantiateForOwner(instance, other);
    Track(second);
    EXPECT_NE(instance, second);

    Mesh* fresh = Mesh::InstantiateForOwner(nullptr, owner);
    Track(fresh);
    EXPECT_STREQ("Owner", fresh->GetName());
    EXPECT_EQ(0, fresh->GetVertexCount());
}
}  // namespace

namespace
{
TEST(MeshFromCode, IsARegisteredEmptyMesh)
{
    Mesh* mesh = CreateMeshFromCode(4, kMemBaseObjectId);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(mesh, Object::IDToPointer(mesh->GetInstanceID()));
    EXPECT_EQ(0, mesh->GetVertexCount());
    ASSERT_EQ(1, mesh->GetSubMeshCount());
    EXPECT_EQ(kMeshTopologyNone, mesh->GetSubMesh(0).topology);
    DestroySingleObject(mesh);
}
}  // namespace
