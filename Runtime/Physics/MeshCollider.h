// MeshCollider (least form): a collider shaped by a mesh. Only its physic
// material and mesh references exist yet (the unused-asset walk follows
// them).
#pragma once

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Physics/PhysicMaterialReference.h"

class MeshCollider : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(MeshCollider, Moxel::Component, 64, false)
public:
    // The registry base is Collider (56), a placeholder until colliders exist.
    static constexpr int kColliderClassID = 56;

    MeshCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }
    void SetMaterial(int32_t instanceID) { m_Material.SetInstanceID(instanceID); }
    int32_t GetMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    void SetMesh(int32_t instanceID) { m_Mesh.SetInstanceID(instanceID); }

private:
    PPtr<PhysicMaterial> m_Material;
    PPtr<Mesh> m_Mesh;
};
