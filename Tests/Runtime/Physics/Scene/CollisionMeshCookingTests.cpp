// Collision-mesh cooking through the physics module and the real kit: the
// memory stream's read length, strips, unsupported topologies with their
// messages, welding, mirrored scales, the hull's vertex limit, cooking for
// a platform and the bytes it hands out, and meshes that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CookingFixture.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The cooking helpers pass an identity matrix, so this flag alone tells the cooker about
// mirroring; no negative scale is involved.
constexpr int kMirrored = 4;

Matrix4x4f Identity()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}

// Each triangle rotated to start at its smallest index, winding kept.
std::vector<uint32_t> Canonical(std::vector<uint32_t> triangles)
{
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        // Rotates at most twice: (5, 6, 4) becomes (6, 4, 5) and then (4, 5, 6). The comparisons
        // must be strict, since with >= a triangle that repeats its smallest index would rotate
        // forever.
        while (triangles[t] > triangles[t + 1] || triangles[t] > triangles[t + 2])
            std::rotate(triangles.begin() + t, triangles.begin() + t + 1, triangles.begin() + t + 3);
    }
    return triangles;
}

// Two strips of a ladder of eight points.
const std::vector<Vector3f> kLadder = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0},
                                       {2, 0, 0}, {2, 1, 0}, {3, 0, 0}, {3, 1, 0}};

// The helpers cook the same mesh as triangles or as a hull and give null when cooking fails. A
// test that gets a kit mesh has to release it.
class CollisionMeshCooking : public CookingScene
{
protected:
    physx::PxTriangleMesh* CookTriangles(Mesh& mesh, int scaleFlags = 0)
    {
        return AsTriangleMesh(m_Module.CreateKitMesh(mesh, false, Identity(), scaleFlags));
    }
    physx::PxConvexMesh* CookHull(Mesh& mesh, int scaleFlags = 0)
    {
        return AsConvexMesh(m_Module.CreateKitMesh(mesh, true, Identity(), scaleFlags));
    }
};

TEST(MemoryStream, ReadsStopAtTheWrittenLengthOrTheGivenSize)
{
    MemoryStream owned;
    const uint8_t written[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(10u, owned.write(written, 10));
    // Spare capacity is what makes the next read meaningful: a stream that stopped at its capacity
    // would return more than the ten written bytes.
    EXPECT_GT(owned.GetCapacity(), 10u);
    EXPECT_EQ(10u, owned.getLength());
    uint8_t buffer[64] = {};
    // No seek comes between the write and this read, which still starts at the first byte, so
    // writing does not move the read position.
    EXPECT_EQ(10u, owned.read(buffer, sizeof(buffer)));
    EXPECT_TRUE(std::equal(written, written + 10, buffer));
    EXPECT_EQ(0u, owned.read(buffer, sizeof(buffer)));

    // The array has ten bytes, but the stream is told four and must stop there. From position 2
    // that leaves the bytes 3 and 4.
    MemoryStream given(written, 4);
    EXPECT_EQ(4u, given.getLength());
    given.seek(2);
    EXPECT_EQ(2u, given.read(buffer, sizeof(buffer)));
    EXPECT_EQ(3, buffer[0]);
    EXPECT_EQ(4u, given.tell());
}

TEST(MemoryStream, GrowsByAPageForSmallWritesAndByTwiceALargeOne)
{
    MemoryStream stream;
    const std::vector<uint8_t> small(16, 1);
    stream.write(small.data(), static_cast<physx::PxU32>(small.size()));
    EXPECT_EQ(4096u, stream.GetCapacity());
    const std::vector<uint8_t> large(10000, 2);
    stream.write(large.data(), static_cast<physx::PxU32>(large.size()));
    // The 10016 bytes needed do not fit in 4096, so twice the size of the write is added to the
    // old capacity: 4096 + 2 * 10000 = 24096.
    EXPECT_EQ(4096u + 20000u, stream.GetCapacity());
    EXPECT_EQ(10016u, stream.GetWrittenLength());
    // The last byte sits at 16 + 10000 - 1, which shows that the large write was appended after
    // the small one.
    EXPECT_EQ(2, stream.GetData()[10015]);
}

TEST_F(CollisionMeshCooking, StripWithDegenerateJoinsCooksTheTrianglesOfItsListForm)
{
    // Ten indices make eight windows of three. The four that contain 3, 3 or 4, 4 have no area and
    // drop out. Every second window has its first two corners swapped to keep the winding, so (1,
    // 2, 3) becomes (2, 1, 3) and (5, 6, 7) becomes (6, 5, 7), as in the list below.
    Mesh& strip = MakeMesh("strip", kLadder, {{{0, 1, 2, 3, 3, 4, 4, 5, 6, 7}, kMeshTopologyTriangleStrip}});
    Mesh& list = MakeMesh("list", kLadder, {{{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}}});
    physx::PxTriangleMesh* fromStrip = CookTriangles(strip);
    physx::PxTriangleMesh* fromList = CookTriangles(list);
    ASSERT_NE(nullptr, fromStrip);
    ASSERT_NE(nullptr, fromList);
    EXPECT_EQ(4u, fromStrip->getNbTriangles());
    // Only a different starting corner is forgiven. The order of the triangles and their winding
    // must agree.
    EXPECT_EQ(Canonical(TrianglesOf(*fromList)), Canonical(TrianglesOf(*fromStrip)));
    fromStrip->release();
    fromList->release();
}

TEST_F(CollisionMeshCooking, UnsupportedTopologiesFailWithTheirNames)
{
    const struct
    {
        int32_t topology;
        std::vector<uint16_t> indices;
        const char* expected;
    } cases[] = {
        {kMeshTopologyQuads,
         {0, 1, 3, 2},
         "Failed to extract collision data: Submesh 1 uses unsupported primitive type \"Quads\". Please use either "
         "\"TriangleStrip\" or \"Triangles\". Please make sure you have unchecked \"Keep Quads\" on your model's "
         "Import Settings. , Mesh asset path \"\" Mesh name \"shape\""},
        {kMeshTopologyLines,
         {0, 1, 2, 3},
         "Failed to extract collision data: Submesh 1 uses unsupported primitive type \"Lines\". Please use either "
         "\"TriangleStrip\" or \"Triangles\". , Mesh asset path \"\" Mesh name \"shape\""},
        {kMeshTopologyPoints,
         {0, 1},
         "Failed to extract collision data: Submesh 1 uses unsupported primitive type \"Points\". Please use either "
         "\"TriangleStrip\" or \"Triangles\". , Mesh asset path \"\" Mesh name \"shape\""},
    };
    for (const auto& c : cases)
    {
        // Submesh 0 is a valid triangle, so the message has to name submesh 1, and one unsupported
        // submesh is enough to refuse the whole mesh.
        Mesh& mesh = MakeMesh("shape", kLadder, {{{0, 1, 2}}, {c.indices, c.topology}});
        LogCapture log;
        EXPECT_EQ(nullptr, CookTriangles(mesh)) << c.expected;
        const std::vector<LogCapture::Entry> entries = log.Entries();
        // Exactly one message per mesh, tied to the mesh through its instance ID.
        ASSERT_EQ(1u, entries.size()) << c.expected;
        EXPECT_EQ(c.expected, entries[0].message);
        EXPECT_EQ(mesh.GetInstanceID(), entries[0].instanceID);
    }
}

TEST_F(CollisionMeshCooking, AnIndexPastTheVerticesFailsWithTheOwnersPath)
{
    Mesh& source = MakeMesh("ladder", kLadder, {{{0, 1, 2, 2, 1, 3}}});
    Moxel::GameObject& root = Make("Shelf");
    Moxel::GameObject& child = Make("Board", &root);
    BoxCollider& owner = AddTo<BoxCollider>(child);
    // The instance is made for a collider, and the path "Shelf/Board" in the message is that of
    // the collider's object.
    Mesh* instance = Mesh::InstantiateForOwner(&source, owner);
    ASSERT_NE(nullptr, instance);
    m_Meshes.push_back(instance->GetInstanceID());
    // The ladder has eight points, so 8 is the first index out of range. It is written straight
    // into the index data and turns the second triangle from (2, 1, 3) into (2, 8, 3).
    instance->GetSubMeshIndexData(0)[4] = static_cast<uint16_t>(kLadder.size());

    LogCapture log;
    DynamicArray<Vector3f> vertices;
    DynamicArray<uint16_t> indices;
    DynamicArray<uint16_t> remap;
    // Extraction alone and a full cook both have to fail, and each logs once, which gives the two
    // messages counted below.
    EXPECT_FALSE(ExtractCollisionData(*instance, vertices, indices, remap));
    EXPECT_EQ(nullptr, CookHull(*instance));
    const std::vector<std::string> messages = log.Messages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Failed getting triangles. Submesh 0 has an index out of range. Scene hierarchy path \"Shelf/Board\", "
              "Mesh asset path \"\" Mesh name \"ladder Instance\"",
              messages[0]);
}

TEST_F(CollisionMeshCooking, EqualPositionsWithDifferentNormalsAreWelded)
{
    // Points 1 and 3 share the position (1, 0, 0) and differ only in their normals, which matter
    // for shading but not for collision.
    Mesh& mesh = MakeMesh("seam", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {{{0, 1, 2, 3, 4, 2}}});
    const Vector3f normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}};
    mesh.SetNormals(normals, 5);
    DynamicArray<Vector3f> vertices;
    DynamicArray<uint16_t> indices;
    DynamicArray<uint16_t> remap;
    ASSERT_TRUE(ExtractCollisionData(mesh, vertices, indices, remap));
    EXPECT_EQ(4u, vertices.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 1, 3, 2}), std::vector<uint16_t>(indices.begin(), indices.end()));
    // Maps each old vertex to its new one: 3 folds into 1, and 4 moves down to 3 to close the gap.
    // Sending the indices 0, 1, 2, 3, 4, 2 through this map gives the 0, 1, 2, 1, 3, 2 checked
    // above.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 1, 3}), std::vector<uint16_t>(remap.begin(), remap.end()));
}

TEST_F(CollisionMeshCooking, MirroringFlipsATriangleMeshButNotAHull)
{
    Mesh& cube = MakeCube();
    physx::PxTriangleMesh* plain = CookTriangles(cube);
    physx::PxTriangleMesh* mirrored = CookTriangles(cube, kMirrored);
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, mirrored);
    const std::vector<uint32_t> a = TrianglesOf(*plain);
    const std::vector<uint32_t> b = TrianglesOf(*mirrored);
    ASSERT_EQ(a.size(), b.size());
    // Mirroring turns a triangle inside out, so its last two corners are swapped to make it face
    // outwards again. The triangles themselves keep their order.
    for (size_t t = 0; t < a.size(); t += 3)
        EXPECT_EQ((std::vector<uint32_t>{a[t], a[t + 2], a[t + 1]}), (std::vector<uint32_t>{b[t], b[t + 1], b[t + 2]}));

    physx::PxConvexMesh* hull = CookHull(cube);
    physx::PxConvexMesh* mirroredHull = CookHull(cube, kMirrored);
    ASSERT_NE(nullptr, hull);
    ASSERT_NE(nullptr, mirroredHull);
    // A hull is computed from the points and gets its own faces, so the winding of the source
    // triangles has no effect on it.
    EXPECT_EQ(std::vector<uint32_t>(hull->getTriangles(), hull->getTriangles() + 3 * hull->getNbTriangles()),
              std::vector<uint32_t>(mirroredHull->getTriangles(),
                                    mirroredHull->getTriangles() + 3 * mirroredHull->getNbTriangles()));
    // Two loops, because a braced list needs a single element type and the meshes are of two
    // kinds.
    for (auto* mesh : {plain, mirrored})
        mesh->release();
    for (auto* mesh : {hull, mirroredHull})
        mesh->release();
}

TEST_F(CollisionMeshCooking, AHullOfManyPointsKeepsAtMost256OfThem)
{
    // Points spread over a sphere, every one a vertex of their hull.
    constexpr int kPoints = 1500;
    std::vector<Vector3f> points;
    // The golden angle, about 2.4 radians. Turning by it from one point to the next spreads the
    // points evenly, without lining them up in columns.
    const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < kPoints; ++i)
    {
        // The half step keeps the points off the poles: y runs from about 0.9993 to -0.9993, so r
        // never reaches zero and no two points coincide there.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kPoints;
        const float r = std::sqrt(1.0f - y * y);
        points.emplace_back(r * std::cos(golden * static_cast<float>(i)), y,
                            r * std::sin(golden * static_cast<float>(i)));
    }
    // The 500 triangles use each point once and form no closed surface, which a hull does not
    // need.
    std::vector<uint16_t> indices;
    for (int i = 0; i + 2 < kPoints; i += 3)
        indices.insert(indices.end(), {uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)});
    Mesh& sphere = MakeMesh("sphere", points, {{indices}});
    physx::PxConvexMesh* hull = CookHull(sphere);
    ASSERT_NE(nullptr, hull);
    EXPECT_EQ(256u, hull->getNbVertices());
    for (physx::PxU32 v = 0; v < hull->getNbVertices(); ++v)
    {
        const physx::PxVec3 p = hull->getVertices()[v];
        // Compared exactly, because the hull must pick its vertices from the input. A hull
        // simplified by moving its planes would have corners that match none of the points.
        EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                                [&p](const Vector3f& q) { return q.x == p.x && q.y == p.y && q.z == p.z; }));
    }
    hull->release();
}

TEST_F(CollisionMeshCooking, CookingForAPlatformRestoresTheCookersParameters)
{
    // The target platform is a setting of the shared cooker. If it were not put back, later meshes
    // would be cooked for the wrong platform.
    const physx::PxU32 before = gCooking->getParams().targetPlatform;
    Mesh& cube = MakeCube();
    uint8_t* bytes = nullptr;
    size_t size = 0;
    ASSERT_TRUE(m_Module.CookMeshForPlatform(cube, false, 1, bytes, size));
    EXPECT_EQ(before, gCooking->getParams().targetPlatform);
    ASSERT_NE(nullptr, bytes);
    physx::PxTriangleMesh* fromBytes = AsTriangleMesh(m_Module.CreateKitMeshFromBytes(false, bytes, size));
    physx::PxTriangleMesh* direct = CookTriangles(cube);
    ASSERT_NE(nullptr, fromBytes);
    EXPECT_EQ(TrianglesOf(*direct), TrianglesOf(*fromBytes));
    {
        LogCapture log;
        // The bytes hold a triangle mesh, so asking for a hull must give null and one message
        // instead of a mesh of the wrong kind.
        EXPECT_EQ(nullptr, m_Module.CreateKitMeshFromBytes(true, bytes, size));
        EXPECT_EQ(1u, log.Count("Cooked mesh: the data is not a convex mesh"));
    }
    // The bytes go back to the module that handed them out, and only after the last load from
    // them.
    m_Module.FreeCookedBytes(bytes);
    fromBytes->release();
    direct->release();

    Mesh& quads = MakeMesh("quads", kLadder, {{{0, 1, 3, 2}, kMeshTopologyQuads}});
    LogCapture log;
    // Both outputs still hold the freed pointer and the old size at this point, so the checks
    // below show that a failed cook clears them.
    EXPECT_FALSE(m_Module.CookMeshForPlatform(quads, true, 2, bytes, size));
    EXPECT_EQ(nullptr, bytes);
    EXPECT_EQ(0u, size);
    EXPECT_EQ(before, gCooking->getParams().targetPlatform);
    // Null is accepted, so a caller can free the result of a failed cook without checking it
    // first.
    m_Module.FreeCookedBytes(nullptr);
}

TEST_F(CollisionMeshCooking, AMeshWithoutVerticesFailsSilently)
{
    Mesh& empty = MakeMesh("empty", {}, {});
    LogCapture log;
    EXPECT_EQ(nullptr, CookTriangles(empty));
    // Having nothing to cook is not reported as an error, unlike a mesh whose vertices were
    // dropped, which logs a message in the next test.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CollisionMeshCooking, AMeshThatDroppedItsVerticesNamesItself)
{
    auto* device = LabelNewObject<RecordingDevice>(kMemGfxDeviceId);
    // A copy of the global caps, since the test changes the channel mask and later tests must not
    // see that.
    const DeviceCaps savedCaps = GetDeviceCaps();
    SetGfxDevice(device);
    GetDeviceCaps().defaultChannelMask = 0xFF;
    Mesh& hidden = MakeCube("hidden");
    // Uploading with true gives up the readable vertices. The assertion after it makes sure the
    // cook really meets a mesh without them.
    hidden.UploadMeshData(true);
    ASSERT_EQ(nullptr, hidden.GetVertexData().GetDataPtr());
    {
        LogCapture log;
        EXPECT_EQ(nullptr, CookHull(hidden));
        const std::vector<std::string> messages = log.Messages();
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible. , Mesh "
                  "asset path \"\" Mesh name \"hidden\"",
                  messages[0]);
    }
    // The buffers were made on the recording device, so they are released while it is still the
    // current one.
    hidden.ReleaseDeviceBuffers();
    SetGfxDevice(nullptr);
    GetDeviceCaps() = savedCaps;
}
}  // namespace
