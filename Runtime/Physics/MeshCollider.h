// MeshCollider: a collider holding a mesh reference (which the unused-asset
// walk follows) and no shape, since no cooked mesh is made for it, so
// queries pass through it.
#pragma once

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Physics/Collider.h"

class MeshCollider : public Collider
{
    DECLARE_OBJECT_CLASS(MeshCollider, Collider, 64, false)
public:
    MeshCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

    int32_t GetMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    void SetMesh(int32_t instanceID) { m_Mesh.SetInstanceID(instanceID); }

    void Create(Rigidbody*) override {}
    void ScaleChanged() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    PPtr<Mesh> m_Mesh;
};
