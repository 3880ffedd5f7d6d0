// Cooking through the physics module, and release.
#include "Runtime/Meshes/MeshCollisionShapes.h"

#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Matrix4x4.h"

namespace
{
constexpr int kNoScaleFlags = 0;

// Cooking with the identity matrix gives an unscaled shape. The result is owned by the record and
// must go back through the release call of its own kind, convex or triangle.
PhysicsKitMesh* Cook(Mesh& mesh, bool convex)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return nullptr;
    Matrix4x4f identity;
    identity.SetIdentity();
    return physics->CreateKitMesh(mesh, convex, identity, kNoScaleFlags);
}
}  // namespace

void MeshCollisionShapes::Init()
{
    m_ConvexShape = nullptr;
    m_TriangleShape = nullptr;
    m_Changed = false;
}

PhysicsKitMesh* MeshCollisionShapes::GetTriangleShape(Mesh& mesh)
{
    if (m_TriangleShape == nullptr)
        m_TriangleShape = Cook(mesh, false);
    return m_TriangleShape;
}

PhysicsKitMesh* MeshCollisionShapes::GetConvexShape(Mesh& mesh)
{
    if (m_ConvexShape == nullptr)
        m_ConvexShape = Cook(mesh, true);
    return m_ConvexShape;
}

// Going through the getters means a kept shape is not cooked twice: with both flags set and a
// triangle shape already held, only the convex one is cooked.
void MeshCollisionShapes::PrepareOnLoadingThread(Mesh& mesh)
{
    const int usage = mesh.GetMeshUsageFlags();
    if ((usage & Mesh::kUsageCookTriangleShape) != 0)
        GetTriangleShape(mesh);
    if ((usage & Mesh::kUsageCookConvexShape) != 0)
        GetConvexShape(mesh);
}

void MeshCollisionShapes::AdoptBakedShapes(PhysicsKitMesh* convex, PhysicsKitMesh* triangle)
{
    IPhysics* physics = GetIPhysics();
    if (convex != nullptr)
    {
        // The old shape is released before its pointer is overwritten, since this record holds no
        // other reference to it.
        if (m_ConvexShape != nullptr && physics != nullptr)
            physics->ReleaseConvexMesh(m_ConvexShape);
        m_ConvexShape = convex;
    }
    if (triangle != nullptr)
    {
        if (m_TriangleShape != nullptr && physics != nullptr)
            physics->ReleaseTriangleMesh(m_TriangleShape);
        m_TriangleShape = triangle;
    }
}

// With no shape held there is nothing stale, because a later cook will read the new geometry.
void MeshCollisionShapes::MarkChanged()
{
    if (m_TriangleShape != nullptr || m_ConvexShape != nullptr)
        m_Changed = true;
}

void MeshCollisionShapes::Release()
{
    IPhysics* physics = GetIPhysics();
    if (m_TriangleShape != nullptr && physics != nullptr)
        physics->ReleaseTriangleMesh(m_TriangleShape);
    // Cleared even without a physics module, so a second Release finds nothing to release and a
    // later getter cooks again.
    m_TriangleShape = nullptr;
    if (m_ConvexShape != nullptr && physics != nullptr)
        physics->ReleaseConvexMesh(m_ConvexShape);
    m_ConvexShape = nullptr;
}
