// The mesh renderer: its cached mesh and user link, its bounds, and drawing.
#include "Runtime/Renderers/MeshRenderer.h"

#include <vector>

#include <algorithm>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Renderers/ImmediateDraws.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"

namespace
{
void HandleMeshChanged(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->OnTransformChanged();
}

// The mesh unlinks its users itself right after telling them.
void HandleMeshDeleted(Object* receiver, int, MessageData&) { static_cast<MeshRenderer*>(receiver)->OnMeshDeleted(); }
}  // namespace

template <class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // m_Mesh is not transferred here; within this class it is set through SetSharedMesh.
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", kMetaHidden);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshRenderer)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(MeshRenderer);

void MeshRenderer::InitializeClass()
{
    // A change of bounds and a change of the mesh share one handler: both leave the cached pointer
    // valid and only make what was derived from the mesh stale.
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidModifyMeshBounds, &HandleMeshChanged,
                                              kMessageNoParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidModifyMesh, &HandleMeshChanged, kMessageNoParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleMeshDeleted,
                                              kOnDidModifyMeshDelete.parameterType);
}

void MeshRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Runs after the base has woken. The resolve also links the renderer into the mesh's users,
    // without which it would hear none of the mesh messages.
    UpdateCachedMesh();
}

void MeshRenderer::CleanupBeforeDestroy()
{
    // The node is a member of this object, so it must leave the mesh's user list before the object
    // goes away, or the list would keep a link into freed memory.
    m_MeshUserNode.RemoveFromList();
    m_CachedMesh = nullptr;
    Super::CleanupBeforeDestroy();
}

void MeshRenderer::SetSharedMesh(int32_t meshInstanceID)
{
    m_Mesh.SetInstanceID(meshInstanceID);
    UpdateCachedMesh();
}

Mesh* MeshRenderer::GetAdditionalVertexStreamsMesh() const
{
    return DynamicObjectCast<Mesh>(InstanceIDToObject(m_AdditionalVertexStreams.GetInstanceID()));
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID()));
    // Same mesh, or still none: the user link and the static-batch subset indices stay as they
    // are.
    if (mesh == m_CachedMesh)
        return;
    // Only replacing a live mesh drops the subset indices. From null, as on the first resolve or
    // after OnMeshDeleted, they are kept, since they may belong to the mesh now being resolved.
    if (m_CachedMesh != nullptr)
    {
        // Static batching's subset indices name the old mesh's sub-meshes.
        ClearSubsetIndices();
        SetDirty();
    }
    m_CachedMesh = mesh;
    OnTransformChanged();
    // The node can be in one list at a time, so it leaves the old mesh's users before joining the
    // new one's. With no new mesh the renderer ends up unlinked.
    m_MeshUserNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddUser(m_MeshUserNode);
}

void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        m_LocalAABB = kZeroAABB;
        return;
    }
    const int subMeshCount = m_CachedMesh->GetSubMeshCount();
    // Without subset indices the whole mesh's bounds serve. The sub-mesh count is tested too
    // because the clamp below needs an upper limit of at least 0.
    if (GetSubsetIndices().empty() || subMeshCount == 0)
    {
        m_LocalAABB = m_CachedMesh->GetBounds();
        return;
    }
    // An index past the sub-meshes means the last, as drawing takes it.
    const auto subMeshBounds = [&](int material) -> const AABB& {
        // With 3 sub-meshes, a subset index of 5 is clamped to 2.
        const int subset = std::clamp(GetSubsetIndex(material), 0, subMeshCount - 1);
        return m_CachedMesh->GetSubMesh(subset).localAABB;
    };
    if (GetMaterialCount() == 1)
    {
        m_LocalAABB = subMeshBounds(0);
        return;
    }
    // The box starts inverted, so the first sub-mesh replaces both corners whatever its position.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f low(inf, inf, inf);
    Vector3f high(-inf, -inf, -inf);
    for (int i = 0; i < GetMaterialCount(); ++i)
    {
        const AABB& box = subMeshBounds(i);
        const Vector3f boxLow = box.center - box.extents;
        const Vector3f boxHigh = box.center + box.extents;
        low = Vector3f(std::min(low.x, boxLow.x), std::min(low.y, boxLow.y), std::min(low.z, boxLow.z));
        high = Vector3f(std::max(high.x, boxHigh.x), std::max(high.y, boxHigh.y), std::max(high.z, boxHigh.z));
    }
    // Back from corners to centre and half size: boxes spanning -1 to 1 and 2 to 6 on x merge into
    // -1 to 6, giving centre 2.5 and extent 3.5.
    m_LocalAABB.center = (high + low) * 0.5f;
    m_LocalAABB.extents = (high - low) * 0.5f;
}

void MeshRenderer::Render(int subsetIndex, const VertexChannelMap& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    // The block's properties must reach the device before the draw that uses them.
    if (const Shadrix::PropertySheet* block = GetPropertyBlockSheet())
        GetGfxDevice().ApplyShaderProperties(*block);
    DrawMeshRaw(channels, *m_CachedMesh, subsetIndex, GetAdditionalVertexStreamsMesh());
}

void MeshRenderer::RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                                  const VertexChannelMap& channels)
{
    DrawMeshSourceBatch(instances, count, dynamicBatching, channels);
}

void DrawMeshSourceBatch(const BatchInstanceData* instances, int count, bool dynamicBatching,
                         const VertexChannelMap& channels)
{
    // The items live until the draw call below returns; the batch only points at them. The count
    // must not be negative, as it becomes the vector's size.
    std::vector<MeshRenderItem> items(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        MeshRenderItem& item = items[static_cast<size_t>(i)];
        item.world = instances[i].worldMatrix;
        // A cross cast between two bases of the same object, hence dynamic. It gives null for a
        // renderer that is not a mesh batch source.
        item.renderer = dynamic_cast<const MeshBatchSource*>(instances[i].renderer);
        item.submesh = instances[i].subsetIndex;
        item.transformFlags = instances[i].transformType;
    }
    DrawMeshBatch(GetGfxDevice(), {items.data(), count, dynamicBatching}, channels);
}

uint32_t MeshRenderer::GetStaticBatchMeshID() const
{
    // 0 stands for not statically batched: either there is no mesh or no subset indices are set.
    return m_CachedMesh != nullptr && !GetSubsetIndices().empty() ? static_cast<uint32_t>(m_CachedMesh->GetInstanceID())
                                                                  : 0;
}

const Shadrix::PropertySheet* MeshRenderer::GetPropertyBlockSheet() const
{
    const ShaderPropertyBlock* block = GetCustomProperties();
    if (block == nullptr || block->IsEmpty())
        return nullptr;
    // Filled at each use, so its textures resolve as they are now.
    m_PropertyBlockSheet.Clear();
    block->FillPropertySheet(m_PropertyBlockSheet, &ResolvePropertyBlockTexture);
    // Points at the member sheet, which the next call refills, so a caller must be done with it by
    // then.
    return &m_PropertyBlockSheet;
}
