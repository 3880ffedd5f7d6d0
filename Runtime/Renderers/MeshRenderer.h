// MeshRenderer: draws its game object's mesh, one sub-mesh per material,
// alone or in a batch. The mesh comes from the mesh filter (or another
// component that makes meshes); the renderer resolves it into a cached
// pointer, registers itself as one of the mesh's users to hear its change
// messages, and derives its local bounds from the mesh or from the
// sub-meshes its materials draw. A second mesh, the additional vertex
// streams, supplies channels the main mesh lacks.
#pragma once

#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/PPtr.h"

class MeshRenderer : public Renderer, public MeshBatchSource
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Renderer, 23, false)
public:
    MeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;

    // Stores the reference and resolves it again.
    void SetSharedMesh(int32_t meshInstanceID);
    int32_t GetSharedMeshID() const { return m_Mesh.GetInstanceID(); }
    // The resolved mesh, without resolving the reference again; null when
    // there is none or it was destroyed.
    Mesh* GetCachedMesh() const override { return m_CachedMesh; }
    // Resolved at each call; null when unset or gone.
    Mesh* GetAdditionalVertexStreamsMesh() const override;
    int32_t GetAdditionalVertexStreamsInstanceID() const { return m_AdditionalVertexStreams.GetInstanceID(); }
    void SetAdditionalVertexStreams(int32_t instanceID) { m_AdditionalVertexStreams.SetInstanceID(instanceID); }
    // Follows the reference: a new mesh drops the static-batch subset
    // indices, moves the user link and marks transform and bounds stale.
    void UpdateCachedMesh();
    // The mesh is going away: its pointer is dropped, the reference kept.
    void OnMeshDeleted() { m_CachedMesh = nullptr; }
    // Whether the renderer is linked into a mesh's user list.
    bool IsLinkedToMesh() const { return m_MeshUserNode.IsInList(); }

    // Set by the terrain's trees: such a renderer draws alone.
    void SetBatchingDisabled(bool disabled) { m_BatchingDisabled = disabled; }

    void UpdateLocalAABB() override;
    bool CanDynamicBatch() const override { return !m_BatchingDisabled; }
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    void RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                        const VertexChannelMap& channels) override;
    // The cached mesh's instance ID while the renderer is statically batched.
    uint32_t GetStaticBatchMeshID() const override;
    uint32_t GetMeshID() const override { return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0; }
    // Batching's names for the same answers.
    uint32_t GetStaticBatchID() const override { return GetStaticBatchMeshID(); }
    const Shadrix::PropertySheet* GetPropertyBlock() const override { return GetPropertyBlockSheet(); }
    using Renderer::GetPropertyBlock;

    // The handlers of the three mesh messages.
    static void InitializeClass();

private:
    // The renderer's property block as a sheet; null when it has none or it is empty.
    const Shadrix::PropertySheet* GetPropertyBlockSheet() const;

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    ListNode<Object> m_MeshUserNode{this};
    mutable Shadrix::PropertySheet m_PropertyBlockSheet;
    PPtr<Mesh> m_AdditionalVertexStreams;
    bool m_BatchingDisabled = false;
};

// Draws batched instances whose renderers are mesh batch sources.
void DrawMeshSourceBatch(const BatchInstanceData* instances, int count, bool dynamicBatching,
                         const VertexChannelMap& channels);
