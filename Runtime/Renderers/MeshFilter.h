// MeshFilter: the component holding the mesh reference for its game object's
// renderer, with the filter's own instance of the mesh that scripts edit.
#pragma once

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"

class MeshFilter : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(MeshFilter, Moxel::Component, 33, false)
public:
    MeshFilter(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    void SetSharedMesh(int32_t instanceID) { m_Mesh.SetInstanceID(instanceID); }
    // The shared mesh when this filter already owns it; else a copy made
    // for the filter (a new mesh with none), which becomes its mesh.
    Mesh* GetInstanceMesh();

private:
    PPtr<Mesh> m_Mesh;
};
