// The kit's cooked meshes: the reader takes back exactly what the cooker
// wrote and refuses, with a reported error, every truncation, a changed
// byte anywhere, counts that disagree with the length, an index past the
// vertices and bytes of the other kind; cooking refuses bad descriptions;
// a released mesh lives until its last shape goes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The cooked layout's header words before the vertices.
constexpr size_t kHeaderBytes = 24;
// The fourth of the header's six 32-bit words.
constexpr size_t kVertexCountOffset = 12;

// The bits of a corner's number choose its signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
// is (1, -1, 1). The first four corners therefore all have z -1, which a test below uses as a flat
// square.
const std::vector<physx::PxVec3> kBoxCorners = [] {
    std::vector<physx::PxVec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    return corners;
}();
// Two triangles for each of the six faces. The first six indices make up the face at z -1, and a
// test below takes just those.
const std::vector<uint16_t> kBoxTriangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                             2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};

physx::PxBoundedData Points(const std::vector<physx::PxVec3>& points)
{
    physx::PxBoundedData data;
    data.count = static_cast<physx::PxU32>(points.size());
    data.stride = sizeof(physx::PxVec3);
    data.data = points.data();
    return data;
}

// The description points into both vectors and copies neither. A braced list passed as indices
// lives only to the end of the full expression, so such a description has to be cooked in the same
// call and not stored.
physx::PxTriangleMeshDesc TriangleDesc(const std::vector<physx::PxVec3>& points, const std::vector<uint16_t>& indices)
{
    physx::PxTriangleMeshDesc desc;
    desc.points = Points(points);
    desc.triangles.count = static_cast<physx::PxU32>(indices.size() / 3);
    desc.triangles.stride = 3 * sizeof(uint16_t);
    desc.triangles.data = indices.data();
    desc.flags = physx::PxMeshFlag::e16_BIT_INDICES;
    return desc;
}

std::vector<uint8_t> Cooked(bool convex)
{
    MemoryStream stream;
    if (convex)
    {
        physx::PxConvexMeshDesc desc;
        desc.points = Points(kBoxCorners);
        desc.flags = physx::PxConvexFlag::eCOMPUTE_CONVEX;
        EXPECT_TRUE(gCooking->cookConvexMesh(desc, stream));
    }
    else
        EXPECT_TRUE(gCooking->cookTriangleMesh(TriangleDesc(kBoxCorners, kBoxTriangles), stream));
    // Copied out because the stream, and the buffer it owns, end with this function.
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetWrittenLength());
}

// Null or the mesh of the bytes, released at once; true when accepted.
bool Accepted(bool convex, const std::vector<uint8_t>& bytes)
{
    MemoryStream stream(bytes.data(), bytes.size());
    if (convex)
    {
        physx::PxConvexMesh* mesh = gPhysicsSDK->createConvexMesh(stream);
        if (mesh != nullptr)
            mesh->release();
        return mesh != nullptr;
    }
    physx::PxTriangleMesh* mesh = gPhysicsSDK->createTriangleMesh(stream);
    if (mesh != nullptr)
        mesh->release();
    return mesh != nullptr;
}

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    // Copying avoids any demand on alignment, as the offset is a plain byte position. The caller
    // must leave room for four bytes after it.
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// Re-signs the bytes after an edit, so that only the edit's own check can refuse them.
void Resign(std::vector<uint8_t>& bytes)
{
    // This is 32-bit FNV-1a over everything except the last four bytes, which hold the hash
    // itself. It has to stay the same as the cooker's hash; otherwise the edited bytes would be
    // refused for their signature before the check under test is reached.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i + 4 < bytes.size(); ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    PutWord(bytes, bytes.size() - 4, hash);
}

TEST(CookedMesh, TheReaderTakesBackWhatTheCookerWrote)
{
    for (bool convex : {false, true})
    {
        LogCapture log;
        EXPECT_TRUE(Accepted(convex, Cooked(convex))) << convex;
        EXPECT_TRUE(log.Entries().empty()) << convex;
    }
}

TEST(CookedMesh, EveryTruncationAndEveryChangedByteIsRefused)
{
    for (bool convex : {false, true})
    {
        const std::vector<uint8_t> bytes = Cooked(convex);
        LogCapture log;
        // Stops one short of the full length, which would be accepted; length 0 is included.
        for (size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(Accepted(convex, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length))) << length;
        std::vector<uint8_t> longer = bytes;
        longer.push_back(0);
        EXPECT_FALSE(Accepted(convex, longer));
        for (size_t at = 0; at < bytes.size(); ++at)
        {
            std::vector<uint8_t> changed = bytes;
            // Flipping a bit changes the byte whatever its value was. The loop also covers the
            // stored hash at the end.
            changed[at] ^= 0x20;
            EXPECT_FALSE(Accepted(convex, changed)) << at;
        }
        // Every refusal must report exactly once: one for each shorter length, one for each
        // changed byte, and one for the extra trailing byte.
        EXPECT_EQ(log.Entries().size(), 2 * bytes.size() + 1);
    }
}

TEST(CookedMesh, SignedBytesWithBadContentsAreRefusedForTheirReason)
{
    const std::vector<uint8_t> triangles = Cooked(false);
    // The first two cases hand intact, correctly signed bytes to the reader of the other kind. The
    // others change one word of a good triangle mesh and sign it again.
    const struct
    {
        const char* expected;
        std::vector<uint8_t> bytes;
        bool convex;
    } cases[] = {
        {"the data is not a convex mesh", triangles, true},
        {"the data is not a triangle mesh", Cooked(true), false},
        {"wrong magic",
         [&] {
             auto b = triangles;
             PutWord(b, 0, 0x12345678u);
             Resign(b);
             return b;
         }(),
         false},
        {"unsupported version",
         [&] {
             auto b = triangles;
             PutWord(b, 4, 2);
             Resign(b);
             return b;
         }(),
         false},
        {"counts do not match",
         [&] {
             auto b = triangles;
             // At 12 bytes a vertex this count comes to 3 * 2^32 bytes, which is 0 in 32-bit
             // arithmetic, and far more than the data holds.
             PutWord(b, kVertexCountOffset, 0x40000000u);
             Resign(b);
             return b;
         }(),
         false},
        {"a triangle index is past the vertices",
         [&] {
             auto b = triangles;
             // The indices follow the vertices, so the first one is at 24 + 8 * 12 = 120. With 8
             // vertices the valid indices are 0 to 7, which makes 8 the smallest bad one.
             PutWord(b, kHeaderBytes + kBoxCorners.size() * sizeof(physx::PxVec3), 8);
             Resign(b);
             return b;
         }(),
         false},
        {"a vertex is not finite",
         [&] {
             auto b = triangles;
             // The bit pattern of a quiet NaN, written over the x of the first vertex.
             PutWord(b, kHeaderBytes, 0x7FC00000u);
             Resign(b);
             return b;
         }(),
         false},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(Accepted(c.convex, c.bytes)) << c.expected;
        EXPECT_EQ(1u, log.Count(c.expected)) << c.expected;
    }
}

TEST(CookedMesh, CookingRefusesIndicesPastThePointsAndMeshesWithoutTriangles)
{
    LogCapture log;
    MemoryStream stream;
    EXPECT_FALSE(gCooking->cookTriangleMesh(TriangleDesc(kBoxCorners, {0, 1, 8}), stream));
    // Both triangles repeat a corner, so both are dropped and no triangle is left to cook.
    EXPECT_FALSE(gCooking->cookTriangleMesh(TriangleDesc(kBoxCorners, {0, 0, 1, 2, 2, 2}), stream));
    physx::PxConvexMeshDesc flat;
    // These four corners share z -1, so their hull has no volume.
    const std::vector<physx::PxVec3> square(kBoxCorners.begin(), kBoxCorners.begin() + 4);
    flat.points = Points(square);
    flat.flags = physx::PxConvexFlag::eCOMPUTE_CONVEX;
    EXPECT_FALSE(gCooking->cookConvexMesh(flat, stream));
    // All three attempts use the same stream, so this shows that none of them left partial output
    // behind.
    EXPECT_EQ(0u, stream.GetWrittenLength());
    EXPECT_EQ(3u, log.Entries().size());
}

TEST(CookedMesh, DegenerateTrianglesAreDroppedAndTheRemapNamesTheSource)
{
    // Source triangle 0 repeats a corner and is dropped, so cooked triangles 0 and 1 come from
    // source triangles 1 and 2. Placing the bad one first makes the remap differ from plain
    // numbering.
    std::vector<uint16_t> indices = {0, 0, 1};
    indices.insert(indices.end(), kBoxTriangles.begin(), kBoxTriangles.begin() + 6);
    MemoryStream stream;
    ASSERT_TRUE(gCooking->cookTriangleMesh(TriangleDesc(kBoxCorners, indices), stream));
    physx::PxTriangleMesh* mesh = gPhysicsSDK->createTriangleMesh(stream);
    ASSERT_NE(nullptr, mesh);
    ASSERT_EQ(2u, mesh->getNbTriangles());
    EXPECT_EQ(1u, mesh->getTrianglesRemap()[0]);
    EXPECT_EQ(2u, mesh->getTrianglesRemap()[1]);
    mesh->release();
}

TEST(CookedMesh, AReleasedMeshLivesUntilItsLastShapeGoes)
{
    const std::vector<uint8_t> bytes = Cooked(true);
    MemoryStream stream(bytes.data(), bytes.size());
    physx::PxConvexMesh* mesh = gPhysicsSDK->createConvexMesh(stream);
    ASSERT_NE(nullptr, mesh);
    // Taken after creation, so the count already includes this mesh.
    const physx::PxU32 before = gPhysicsSDK->getNbConvexMeshes();
    physx::PxRigidStatic* actor = gPhysicsSDK->createRigidStatic(physx::PxTransform());
    physx::PxMaterial* material = nullptr;
    // Borrows the first material the SDK already has; the test did not create it and does not
    // release it.
    gPhysicsSDK->getMaterials(&material, 1, 0);
    physx::PxShape* shape =
        actor->createShape(physx::PxConvexMeshGeometry(mesh), &material, 1, physx::PxShapeFlag::eSCENE_QUERY_SHAPE);
    ASSERT_NE(nullptr, shape);
    // Gives up the test's own reference. The shape still holds one, so the count must not change
    // and the ray below must still hit.
    mesh->release();
    EXPECT_EQ(before, gPhysicsSDK->getNbConvexMeshes());
    physx::PxRaycastHit hit;
    // From z 5 towards -z the ray meets the box's face at z 1, a distance of 4. The query works on
    // the geometry directly, so the actor need not be in a scene.
    EXPECT_EQ(1u, physx::PxGeometryQuery::raycast(physx::PxVec3(0, 0, 5), physx::PxVec3(0, 0, -1),
                                                  shape->getGeometry().any(), physx::PxTransform(), 10.0f,
                                                  physx::PxHitFlag::eDEFAULT, 1, &hit));
    EXPECT_NEAR(4.0f, hit.distance, 1e-4f);
    // The shape goes with its actor, and with it the last reference to the mesh.
    actor->release();
    EXPECT_EQ(before - 1, gPhysicsSDK->getNbConvexMeshes());
}
}  // namespace
