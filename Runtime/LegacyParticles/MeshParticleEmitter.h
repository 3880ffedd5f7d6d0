// MeshParticleEmitter: the legacy emitter that spawns particles on a mesh's
// surface. It holds the mesh reference, which the mesh filter of its game
// object writes whenever the filter's mesh is pushed.
#pragma once

#include <cstdint>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"

class MeshParticleEmitter : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(MeshParticleEmitter, Moxel::Component, 87, false)
public:
    // The class ID of the abstract legacy emitter it derives from.
    static constexpr int kParticleEmitterClassID = 88;

    MeshParticleEmitter(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetMesh() const { return m_Mesh.GetInstanceID(); }
    void SetMesh(int32_t instanceID) { m_Mesh.SetInstanceID(instanceID); }

private:
    PPtr<Mesh> m_Mesh;
};
