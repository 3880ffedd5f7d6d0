// Mesh intermediate renderers: their pools, their set-up and their draws.
#include "Runtime/Renderers/MeshIntermediateRenderer.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Renderers/ImmediateDraws.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Support/FixedSizePool.h"

// Makes, fills and draws renderers that show one submesh with a given matrix, allocating them from
// fixed-size pools. The two Add functions allocate a renderer, set it up through SetMesh and only
// then hand it to AddIntermediateRenderer with the camera. The mesh is held by a plain pointer, so
// the renderer enters itself in the mesh's user list and drops the pointer when the mesh is
// deleted. The pools must exist before the first allocation.
static_assert(kIntermediateRendererType == kRendererIntermediate, "one renderer type for intermediate renderers");

namespace
{
constexpr uint32_t kPoolPageSize = 64 * 1024;

// Both are null before CreatePools and again after DestroyPools; the allocation and deallocation
// functions depend on that.
FixedSizePool* g_MeshPool = nullptr;
FixedSizePool* g_SortedMeshPool = nullptr;

void CreatePools(void*)
{
    g_MeshPool = new FixedSizePool("MeshIntermediateRenderer", sizeof(MeshIntermediateRenderer), kPoolPageSize,
                                   kMemPoolAllocId, alignof(MeshIntermediateRenderer));
    g_SortedMeshPool = new FixedSizePool("MeshIntermediateRendererWithDistanceSortingOrder",
                                         sizeof(MeshIntermediateRendererWithDistanceSortingOrder), kPoolPageSize,
                                         kMemPoolAllocId, alignof(MeshIntermediateRendererWithDistanceSortingOrder));
}

// The pointers are cleared as well as deleted, so that a renderer destroyed later skips Deallocate
// instead of using a pool that is gone.
void DestroyPools(void*)
{
    delete g_MeshPool;
    delete g_SortedMeshPool;
    g_MeshPool = nullptr;
    g_SortedMeshPool = nullptr;
}

// Ties the life of the pools to the start-up and shutdown callbacks, so no renderer may be created
// by code that runs before them.
const StaticInitCleanupEntry g_PoolEntry(&CreatePools, &DestroyPools, 0);

void* AllocateFrom(FixedSizePool* pool, size_t size)
{
    MOXEL_ASSERT_MSG(pool != nullptr, "intermediate renderers made before start-up or after shutdown");
    return pool->Allocate(size);
}

// Without a mesh the renderer gets a default box, so the Add function below accepts a null mesh.
AABB MeshBounds(const Mesh* mesh) { return mesh != nullptr ? mesh->GetBounds() : AABB{}; }
}  // namespace

void* MeshIntermediateRenderer::operator new(size_t size) { return AllocateFrom(g_MeshPool, size); }

void MeshIntermediateRenderer::operator delete(void* block)
{
    // Without a pool there is nothing to return the block to, so the call does nothing.
    if (g_MeshPool != nullptr)
        g_MeshPool->Deallocate(block);
}

// The derived class needs its own pair of operators: the inherited ones would take its objects
// from a pool whose blocks are sized for the base class.
void* MeshIntermediateRendererWithDistanceSortingOrder::operator new(size_t size)
{
    return AllocateFrom(g_SortedMeshPool, size);
}

void MeshIntermediateRendererWithDistanceSortingOrder::operator delete(void* block)
{
    if (g_SortedMeshPool != nullptr)
        g_SortedMeshPool->Deallocate(block);
}

void MeshIntermediateRenderer::SetMesh(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                       PPtr<Material> material, int layer, uint8_t castShadows, bool receiveShadows,
                                       int subMeshIndex)
{
    m_Mesh = mesh;
    if (mesh != nullptr)
    {
        // A renderer whose node is already linked is not added a second time when SetMesh runs
        // again.
        if (!GetMeshUserNode().IsInList())
            mesh->AddIntermediateUser(*this);
        // An index outside the mesh falls back to the first submesh: with two submeshes, both -1
        // and 2 become 0. Without a mesh the index is kept as given, which does no harm because
        // Render then draws nothing.
        if (subMeshIndex < 0 || subMeshIndex >= mesh->GetSubMeshCount())
            subMeshIndex = 0;
    }
    m_SubMeshIndex = subMeshIndex;
    Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int /*subsetIndex*/, const VertexChannelMap& channels)
{
    // The mesh can be null from the start or become so through OnMeshDeleted; the renderer then
    // stays valid and draws nothing.
    if (m_Mesh != nullptr)
        DrawMeshRaw(channels, *m_Mesh, m_SubMeshIndex);
}

void MeshIntermediateRenderer::RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                                              const VertexChannelMap& channels)
{
    DrawMeshSourceBatch(instances, count, dynamicBatching, channels);
}

uint32_t MeshIntermediateRenderer::GetMeshID() const { return m_Mesh != nullptr ? m_Mesh->GetMeshID() : 0; }

// Clears the pointer so that Render and GetMeshID cannot reach a destroyed mesh; the renderer
// itself lives on.
void MeshIntermediateRenderer::OnMeshDeleted(Mesh& /*mesh*/) { m_Mesh = nullptr; }

MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                                      int layer, uint8_t castShadows, bool receiveShadows,
                                                      int subMeshIndex, Camera* camera)
{
    auto* renderer = new MeshIntermediateRenderer();
    // Set-up comes before AddIntermediateRenderer, so a renderer is complete by the time it is
    // handed over. The bounds are those of the whole mesh, even when a single submesh is drawn.
    renderer->SetMesh(matrix, mesh, MeshBounds(mesh), material, layer, castShadows, receiveShadows, subMeshIndex);
    AddIntermediateRenderer(*renderer, camera);
    return renderer;
}

MeshIntermediateRendererWithDistanceSortingOrder* AddMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t distanceSortingOrder, const AABB& localBounds,
    PPtr<Material> material, int layer, uint8_t castShadows, bool receiveShadows, int subMeshIndex, Camera* camera)
{
    auto* renderer = new MeshIntermediateRendererWithDistanceSortingOrder(distanceSortingOrder);
    // Uses the caller's local bounds in place of the mesh's own, so they must enclose what is
    // drawn.
    renderer->SetMesh(matrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex);
    AddIntermediateRenderer(*renderer, camera);
    return renderer;
}
