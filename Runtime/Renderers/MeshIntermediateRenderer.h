// MeshIntermediateRenderer: an intermediate renderer that draws one sub-mesh
// of a mesh, and its variant with a distance sorting order (for draws that
// must keep their order at equal distance). Both come from fixed-size
// block pools, so the many short-lived draws of a frame take no general
// heap allocation. A mesh deleted while its renderer is queued leaves the
// renderer queued with no mesh: it cannot batch and draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"

class MeshIntermediateRenderer : public IntermediateRenderer, public MeshBatchSource
{
public:
    MeshIntermediateRenderer() = default;
    ~MeshIntermediateRenderer() override = default;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Links into the mesh's intermediate users (once); a sub-mesh index that
    // is negative or not below the mesh's sub-mesh count becomes 0.
    void SetMesh(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, PPtr<Material> material, int layer,
                 uint8_t castShadows, bool receiveShadows, int subMeshIndex);

    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    bool CanDynamicBatch() const override { return m_Mesh != nullptr; }
    void RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                        const VertexChannelMap& channels) override;
    int GetSubsetIndex(int /*index*/) const override { return m_SubMeshIndex; }
    uint32_t GetMeshID() const override;

    Mesh* GetMesh() const override { return m_Mesh; }
    Mesh* GetCachedMesh() const override { return m_Mesh; }
    void OnMeshDeleted(Mesh& mesh) override;

private:
    Mesh* m_Mesh = nullptr;
    int32_t m_SubMeshIndex = 0;
};

class MeshIntermediateRendererWithDistanceSortingOrder final : public MeshIntermediateRenderer
{
public:
    explicit MeshIntermediateRendererWithDistanceSortingOrder(uint16_t order) : m_DistanceSortingOrder(order) {}

    static void* operator new(size_t size);
    static void operator delete(void* block);

    int GetDistanceSortingOrder() const override { return m_DistanceSortingOrder; }

private:
    uint16_t m_DistanceSortingOrder;
};

// Queues a draw of the mesh's sub-mesh (the mesh's bounds as local bounds;
// zero bounds without a mesh) for the camera, or for every camera of the frame.
MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                                      int layer, uint8_t castShadows, bool receiveShadows,
                                                      int subMeshIndex, Camera* camera);
MeshIntermediateRendererWithDistanceSortingOrder* AddMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t distanceSortingOrder, const AABB& localBounds,
    PPtr<Material> material, int layer, uint8_t castShadows, bool receiveShadows, int subMeshIndex, Camera* camera);
