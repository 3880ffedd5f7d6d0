// Fuzz target: cooked collision-mesh bytes, as a mesh hands its baked data
// to the physics module's CreateKitMeshFromBytes. Bit 0 of the selector
// picks a convex or a triangle mesh; with bit 1 set the rest is laid over
// bytes the cooker wrote for a box (so mutations reach past the header and
// the checksum is the one to beat), otherwise it is the whole input. A
// mesh the reader accepts names only vertices it has and casts rays.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr uint8_t kConvexBit = 1;
constexpr uint8_t kCookedMeshOverSeedBit = 2;

PhysicsModule* g_Module = nullptr;
std::vector<uint8_t> g_CookedMeshSeeds[2];

std::vector<uint8_t> CookBox(bool convex)
{
    std::vector<physx::PxVec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    const uint16_t triangles[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    physx::PxBoundedData points;
    points.count = static_cast<physx::PxU32>(corners.size());
    points.stride = sizeof(physx::PxVec3);
    points.data = corners.data();
    MemoryStream stream;
    if (convex)
    {
        physx::PxConvexMeshDesc desc;
        desc.points = points;
        desc.flags = physx::PxConvexFlag::eCOMPUTE_CONVEX;
        FuzzCheck(gCooking->cookConvexMesh(desc, stream));
    }
    else
    {
        physx::PxTriangleMeshDesc desc;
        desc.points = points;
        desc.triangles.count = 12;
        desc.triangles.stride = 3 * sizeof(uint16_t);
        desc.triangles.data = triangles;
        desc.flags = physx::PxMeshFlag::e16_BIT_INDICES;
        FuzzCheck(gCooking->cookTriangleMesh(desc, stream));
    }
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetWrittenLength());
}

template <class KitMesh> void CheckIndices(const KitMesh& mesh)
{
    for (physx::PxU32 i = 0; i < 3 * mesh.getNbTriangles(); ++i)
        FuzzCheck(mesh.getTriangles()[i] < mesh.getNbVertices());
}

void CastAt(const physx::PxGeometry& geometry)
{
    physx::PxRaycastHit hit;
    physx::PxGeometryQuery::raycast(physx::PxVec3(0.0f, 0.0f, 10.0f), physx::PxVec3(0.0f, 0.0f, -1.0f), geometry,
                                    physx::PxTransform(), 100.0f, physx::PxHitFlag::eDEFAULT, 1, &hit);
    physx::PxGeometryQuery::getWorldBounds(geometry, physx::PxTransform());
}
}  // namespace

void FuzzSetUp()
{
    CreateJobQueue();
    InitializePhysicsManagerClass();
    FuzzCheck(gPhysicsSDK != nullptr && gCooking != nullptr);
    g_Module = new PhysicsModule;
    g_CookedMeshSeeds[0] = CookBox(false);
    g_CookedMeshSeeds[1] = CookBox(true);
}

void FuzzOneInput(const FuzzInput& input)
{
    const bool convex = (input.selector & kConvexBit) != 0;
    std::vector<uint8_t> bytes(input.bytes, input.bytes + input.size);
    if (input.selector & kCookedMeshOverSeedBit)
    {
        bytes = g_CookedMeshSeeds[convex ? 1 : 0];
        XorInputInto(bytes, input);
    }
    PhysicsKitMesh* mesh = g_Module->CreateKitMeshFromBytes(convex, bytes.data(), bytes.size());
    if (mesh == nullptr)
        return;
    if (convex)
    {
        auto* hull = reinterpret_cast<physx::PxConvexMesh*>(mesh);
        CheckIndices(*hull);
        CastAt(physx::PxConvexMeshGeometry(hull));
        g_Module->ReleaseConvexMesh(mesh);
        return;
    }
    auto* triangles = reinterpret_cast<physx::PxTriangleMesh*>(mesh);
    CheckIndices(*triangles);
    CastAt(physx::PxTriangleMeshGeometry(triangles));
    g_Module->ReleaseTriangleMesh(mesh);
}
