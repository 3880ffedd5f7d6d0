// MeshFilter (least form): the component that hands a mesh to the renderer
// of its game object. Only its mesh reference exists yet.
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
    void SetMesh(int32_t instanceID) { m_Mesh.SetInstanceID(instanceID); }

private:
    PPtr<Mesh> m_Mesh;
};
