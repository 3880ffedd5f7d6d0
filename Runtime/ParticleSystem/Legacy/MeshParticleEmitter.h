// MeshParticleEmitter: the legacy emitter that starts particles on a mesh's
// vertices or triangles, pushed along the normals. It holds the mesh
// reference, which the mesh filter of its game object writes whenever the
// filter's mesh is pushed.
#pragma once

#include <cstdint>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/Serialize/PPtr.h"

class MeshParticleEmitter : public ParticleEmitter
{
    DECLARE_OBJECT_CLASS(MeshParticleEmitter, ParticleEmitter, 87, false)
public:
    MeshParticleEmitter(MemLabelIdentifier label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    // The four emission settings; the mesh reference is kept.
    void Reset() override;
    void InitParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation,
                       size_t first) override;

    int32_t GetMesh() const { return m_Mesh.GetInstanceID(); }
    void SetMesh(int32_t instanceID) { m_Mesh.SetInstanceID(instanceID); }
    void SetSources(bool interpolateTriangles, bool systematic);
    void SetNormalVelocity(float minVelocity, float maxVelocity);
    int GetVertexCursor() const { return m_VertexCursor; }

private:
    bool m_InterpolateTriangles = false;
    bool m_Systematic = false;
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;
    PPtr<Mesh> m_Mesh;
    int m_VertexCursor = 0;
};
