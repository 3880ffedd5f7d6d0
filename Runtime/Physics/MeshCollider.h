// MeshCollider: a collider whose shape is a mesh, either its convex hull or
// the triangle mesh itself. It uses the mesh's shared cooked meshes under
// a diagonal mesh scale, or cooks a private copy with the scale baked in
// when the transform's scale is rotated or mirrored (or the mesh changed
// since it was cooked). A concave collider cannot be a trigger nor sit on
// a moving rigid body; such a set-up gets no shape and a message the
// physics manager logs at its next step.
#pragma once

#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Physics/Collider.h"

class MeshCollider : public Collider
{
    DECLARE_OBJECT_CLASS(MeshCollider, Collider, 64, false)
public:
    static constexpr int kStoredVersion = 2;

    MeshCollider(MemLabelIdentifier label, ObjectCreationMode mode);

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void CleanupBeforeDestroy() override;

    int32_t GetMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // The mesh, or null when the reference is missing.
    Mesh* ResolveMesh() const;
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    // False while the shape uses a private cooked copy.
    bool UsesSharedMesh() const { return m_UsesSharedMesh; }

    void SetIsTrigger(bool isTrigger) override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(uint32_t mask) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // The kit mesh for the current mesh and scale and its mesh scale; null
    // for a missing or empty mesh. Records whether the mesh is shared.
    PhysicsKitMesh* PrepareKitMesh(physx::PxMeshScale& scale);
    void QueueWarning(const char* text);
    // Releases the kit mesh when it is the collider's private copy.
    void ReleasePrivateMesh(PhysicsKitMesh* kitMesh, bool convex) const;

    bool m_Convex = false;
    bool m_UsesSharedMesh = false;
    PPtr<Mesh> m_Mesh;
    PPtr<Mesh> m_AppliedMesh;
    ListNode<Object> m_MeshUserNode;
};
