// ParticleSystemRenderer: draws the particles of the ParticleSystem on its
// game object, with those of the descendant systems that have no renderer
// of their own, as camera-facing, stretched or world-plane quads or as
// copies of up to four meshes, written straight into the device's dynamic
// vertex buffer at every draw, sorted first when asked. Between frames it
// keeps the local bounds that the system's finish step gives it and the
// triangle lists of its meshes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/ParticleSystem/ParticleMeshParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleVertexWriters.h"
#include "Runtime/Renderers/Renderer.h"

class ParticleSystem;

class ParticleSystemRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer, 199, false)
public:
    // Particles a chunk of the dynamic vertex buffer holds at most.
    static constexpr size_t kMaxParticlesPerChunk = 5333;

    ParticleSystemRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    // The system on the game object is culled while unseen and caught up
    // when seen again.
    void BecameVisible() override;
    void BecameInvisible() override;

    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetSortMode() const { return m_SortMode; }
    void SetSortMode(int mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    float GetNormalDirection() const { return m_NormalDirection; }
    void SetNormalDirection(float direction) { m_NormalDirection = direction; }
    ParticleRenderSettings GetRenderSettings() const;
    const AABB& GetStoredLocalBounds() const { return m_LocalBounds; }
    void SetMesh(int slot, int32_t meshInstanceID);

    // Packs the usable meshes of the four references to the front of the
    // cache with their triangle lists: a missing mesh, one without exactly
    // one sub-mesh and one of more vertices than a batch holds are skipped.
    void CacheMeshes();
    // Drops every cached slot holding the mesh, which is going away.
    void OnMeshChanged(const Mesh& mesh);
    int GetCachedMeshCount() const;
    const Mesh* GetCachedMesh(int slot) const { return m_CachedMeshes[slot]; }
    const std::vector<uint16_t>& GetCachedTriangles(int slot) const { return m_CachedTriangles[slot]; }

    // Before a mesh-mode draw: every system of the hierarchy keeps rotation
    // axes in both its buffers.
    static void PrepareHierarchyRotationAxes(ParticleSystem& root);
    // The particles of the render hierarchy rooted at root.
    static size_t CountHierarchyParticles(const ParticleSystem& root);
    // Stores the hierarchy's particle bounds in the rendering transform's
    // space and puts the renderer on the pending scene-update list.
    void UpdateHierarchyBounds(const ParticleSystem& root);
    // Generates and draws every particle of the hierarchy; false when the
    // device refused a chunk (the rest of the frame's particles are skipped).
    bool DrawParticles(ParticleSystem& root, const VertexChannelMap& channels);

private:
    void SetLocalBounds(const AABB& bounds);
    void ClearMeshSlot(int slot);
    // Draws every particle as a copy of its mesh, in batches; false when the
    // device refused a chunk.
    bool DrawMeshParticles(const ParticleBuffer& particles, const Matrix4x4f& object, const ColorRGBA32* colors,
                           const float* sizes, const ParticleQuadSetup& setup, const VertexChannelMap& channels);

    int m_RenderMode = kParticleRenderBillboard;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    int m_SortMode = 0;
    PPtr<Mesh> m_Meshes[4];
    AABB m_LocalBounds{};
    Mesh* m_CachedMeshes[kMaxParticleMeshes] = {};
    std::vector<uint16_t> m_CachedTriangles[kMaxParticleMeshes];
    ListNode<Object> m_MeshUsers[kMaxParticleMeshes] = {ListNode<Object>(this), ListNode<Object>(this),
                                                        ListNode<Object>(this), ListNode<Object>(this)};
};
