// A physics scene whose IPhysics is the physics module, so meshes cook
// through the real kit, with meshes made to order and destroyed after the
// test; and readers of what a kit mesh holds.
#pragma once

#include <vector>

#include "PhysicsSceneFixture.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Physics/PhysicsModule.h"

class CookingScene : public PhysicsScene
{
protected:
    void SetUp() override
    {
        PhysicsScene::SetUp();
        m_SavedPhysics = GetIPhysics();
        SetIPhysics(&m_Module);
    }

    void TearDown() override
    {
        PhysicsScene::TearDown();
        for (int32_t id : m_Meshes)
            if (Object* mesh = Object::IDToPointer(id))
                DestroySingleObject(mesh);
        m_Meshes.clear();
        SetIPhysics(m_SavedPhysics);
    }

    struct SubMeshSpec
    {
        std::vector<uint16_t> indices;
        int32_t topology = kMeshTopologyTriangles;
    };

    Mesh& MakeMesh(const char* name, const std::vector<Vector3f>& positions, const std::vector<SubMeshSpec>& subMeshes)
    {
        Mesh* mesh = ProduceObject<Mesh>();
        m_Meshes.push_back(mesh->GetInstanceID());
        mesh->SetName(name);
        mesh->SetVertices(positions.data(), static_cast<int>(positions.size()));
        mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()), false);
        for (size_t i = 0; i < subMeshes.size(); ++i)
            EXPECT_TRUE(mesh->SetIndices(subMeshes[i].indices.data(),
                                         static_cast<uint32_t>(subMeshes[i].indices.size()), static_cast<int>(i),
                                         subMeshes[i].topology, Mesh::kIndices16Bit));
        return *mesh;
    }

    // A unit cube of 8 corners and 12 outward triangles.
    Mesh& MakeCube(const char* name = "cube", float half = 0.5f)
    {
        std::vector<Vector3f> corners;
        for (int i = 0; i < 8; ++i)
            corners.emplace_back((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half);
        return MakeMesh(name, corners, {{{0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5}}});
    }

    PhysicsModule m_Module;
    IPhysics* m_SavedPhysics = nullptr;
    std::vector<int32_t> m_Meshes;
};

inline physx::PxTriangleMesh* AsTriangleMesh(PhysicsKitMesh* mesh)
{
    return reinterpret_cast<physx::PxTriangleMesh*>(mesh);
}
inline physx::PxConvexMesh* AsConvexMesh(PhysicsKitMesh* mesh) { return reinterpret_cast<physx::PxConvexMesh*>(mesh); }

// A kit triangle mesh's triangles as index triples of its vertices.
inline std::vector<uint32_t> TrianglesOf(const physx::PxTriangleMesh& mesh)
{
    return std::vector<uint32_t>(mesh.getTriangles(), mesh.getTriangles() + 3 * mesh.getNbTriangles());
}
