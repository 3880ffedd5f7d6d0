// The billboard renderer's stored form, placement, registration and draws,
// and the registry that publishes batch materials to the renderers.
#include "Runtime/Renderers/BillboardRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BillboardBatchManager.h"
#include "Runtime/Renderers/ImmediateDraws.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
// One full turn in radians, the unit in which UpdateTransformInfo keeps the yaw.
constexpr float kBillboardRendererTwoPi = 6.2831855f;

RuntimeStaticSlot<BillboardRendererRegistry> g_BillboardRendererRegistry(kMemTerrainId);
RuntimeStaticSlotRegistration g_BillboardRendererRegistryRegistration(g_BillboardRendererRegistry, "Renderers",
                                                                      "BillboardRendererRegistry",
                                                                      kRuntimeStaticCreateAtInit, 1);

// A free function, so the registry's constructor and destructor can pass the same address to
// Register and Unregister. The camera is ignored because what gets published does not depend on
// it.
void BillboardRendererRegistryCameraHook(Camera&) { GetBillboardRendererRegistry().PublishChanges(); }

// The batch manager's camera vectors, then the renderer's own block unless
// it is that same block.
void ApplyBillboardBlocks(GfxDevice& device, const ShaderPropertyBlock* custom)
{
    const ShaderPropertyBlock& camera = GetBillboardBatchManager().GetCameraProperties();
    ApplyPropertyBlock(camera, device);
    // Applied second, so a value present in both blocks ends up as the renderer's own.
    if (custom != nullptr && custom != &camera && !custom->IsEmpty())
        ApplyPropertyBlock(*custom, device);
}

// A renderer whose mesh is not published yet counts as zero, so RenderMultiple can sum a run
// without testing for null.
int MeshIndexCount(const Mesh* mesh) { return mesh != nullptr ? static_cast<int>(mesh->GetIndexCount()) : 0; }
int MeshVertexCount(const Mesh* mesh) { return mesh != nullptr ? mesh->GetVertexCount() : 0; }
}  // namespace

BillboardRenderer::BillboardRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererBillboard, label, mode)
{
    m_CastShadows = 0;
    m_ReceiveShadows = false;
    m_LightProbeUsage = 0;
    m_ReflectionProbeUsage = 0;
}

// Only the asset reference is added to the base class's data. Material and mesh come back through
// registration, scales and angle through UpdateTransformInfo.
template <class TransferFunction> void BillboardRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Billboard, "m_Billboard");
}

IMPLEMENT_OBJECT_TRANSFERS(BillboardRenderer)

void BillboardRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Loading may have replaced the asset reference, and the local box is derived from that asset.
    m_BoundsDirty = true;
    UpdateRenderer();
}

// Moves a registered renderer from one asset to the other. m_Registered stays true throughout,
// since scene membership does not change.
void BillboardRenderer::SetBillboard(int32_t assetID)
{
    if (assetID == m_Billboard.GetInstanceID())
        return;
    const bool registered = m_Registered;
    // Must come before the new ID is stored: both the registry record and the manager entry are
    // looked up by the ID held in m_Billboard, so releasing later would hit the new asset instead
    // of the old.
    if (registered)
        UnregisterBillboard();
    m_Billboard.SetInstanceID(assetID);
    if (registered)
        RegisterBillboard();
    m_BoundsDirty = true;
    UpdateRenderer();
}

void BillboardRenderer::UpdateTransformInfo()
{
    // Read ahead of the base call, so the decision below rests on the flag as it stood on entry.
    const bool transformChanged = m_TransformDirty;
    Super::UpdateTransformInfo();
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (!transformChanged || transform == nullptr)
        return;
    const Vector3f scale = transform->GetWorldScaleLossy();
    m_ScaleX = scale.x;
    m_ScaleY = scale.y;
    const float yaw = QuaternionToEuler(transform->GetRotation()).y;
    // Wraps the yaw into zero to two pi. A yaw of -1.5708 divided by a turn is -0.25, its floor is
    // -1, and subtracting minus one turn gives 4.7124.
    m_Angle = yaw - std::floor(yaw / kBillboardRendererTwoPi) * kBillboardRendererTwoPi;
    // The rotation is left at identity because the yaw travels separately as an instance value.
    // The X scale also serves for Z, so the object's own Z scale has no effect.
    m_WorldMatrix.SetTRS(transform->GetPosition(), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f),
                         Vector3f(m_ScaleX, m_ScaleY, m_ScaleX));
    m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix);
}

void BillboardRenderer::UpdateLocalAABB()
{
    const auto* asset = DynamicObjectCast<BillboardAsset>(InstanceIDToObject(m_Billboard.GetInstanceID()));
    if (asset == nullptr)
    {
        // An asset that is unset or cannot be resolved gives a default box rather than keeping the
        // previous asset's bounds.
        m_LocalAABB = AABB{};
        return;
    }
    const BillboardAssetData& data = asset->GetData();
    // The asset's bottom may lie below the pivot. With bottom -0.5 and height 10 the centre is at
    // 4.5, and the box spans -0.5 to 9.5 vertically.
    m_LocalAABB.center = Vector3f(0.0f, data.bottom + data.height * 0.5f, 0.0f);
    m_LocalAABB.extents = Vector3f(data.width * 0.5f, data.height * 0.5f, data.height * 0.5f);
}

PPtr<Material> BillboardRenderer::GetMaterial(int /*index*/) const
{
    return PPtr<Material>(m_Material != nullptr ? m_Material->GetInstanceID() : 0);
}

// Pulls the current pair straight from the manager for this renderer alone. The registry's record
// is not touched, so other renderers of the asset get a changed pair at the next PublishChanges.
void BillboardRenderer::UpdateRenderer()
{
    if (!m_Registered)
    {
        SetPublished(nullptr, nullptr);
        return;
    }
    BillboardBatchManager& manager = GetBillboardBatchManager();
    const int32_t asset = m_Billboard.GetInstanceID();
    SetPublished(manager.GetRendererMaterial(asset), manager.GetAssetMesh(asset));
}

void BillboardRenderer::AddToScene()
{
    Super::AddToScene();
    // The flag keeps AddAsset and ReleaseAsset paired: a repeated call while in the scene takes no
    // second reference.
    if (IsInScene() && !m_Registered)
    {
        RegisterBillboard();
        m_Registered = true;
    }
}

void BillboardRenderer::RemoveFromScene()
{
    Super::RemoveFromScene();
    if (!IsInScene() && m_Registered)
    {
        UnregisterBillboard();
        m_Registered = false;
    }
}

// Add hands over what the asset's record already holds. For a new record that is null, and Render
// draws nothing until UpdateRenderer or PublishChanges supplies a material and mesh.
void BillboardRenderer::RegisterBillboard()
{
    GetBillboardBatchManager().AddAsset(m_Billboard.GetInstanceID());
    GetBillboardRendererRegistry().Add(*this);
}

void BillboardRenderer::UnregisterBillboard()
{
    GetBillboardRendererRegistry().Remove(*this);
    GetBillboardBatchManager().ReleaseAsset(m_Billboard.GetInstanceID());
    // Once its reference is released, this renderer no longer keeps the material and mesh in use,
    // so the pointers must not stay behind for a later draw.
    SetPublished(nullptr, nullptr);
}

void BillboardRenderer::Render(int /*subsetIndex*/, const VertexChannelMap& channels)
{
    if (m_Material == nullptr || m_Mesh == nullptr)
        return;
    ApplyBillboardBlocks(GetGfxDevice(), GetCustomProperties());
    DrawSingle(channels);
}

void BillboardRenderer::DrawSingle(const VertexChannelMap& channels)
{
    if (m_Mesh == nullptr)
        return;
    static const int s_InstanceData = GetPropertyNameIndex("_InstanceData");
    ShaderPropertyBlock instance(kMemTempAllocId);
    // The width and height scales are 1 because the world matrix already carries them. Batched
    // draws have no matrix per instance and pass the real scales to AddInstance instead.
    const float values[4] = {1.0f, 1.0f, m_Angle, m_Fourth};
    instance.AddVector(s_InstanceData, values);
    ApplyPropertyBlock(instance, GetGfxDevice());
    DrawMeshRaw(channels, *m_Mesh, 0);
}

// Cuts the instances into consecutive runs. A run of one is drawn with its own mesh, a longer one
// is collected by the batch manager and flushed as a batch.
void BillboardRenderer::RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                                       const VertexChannelMap& channels)
{
    if (count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const auto* first = static_cast<const BillboardRenderer*>(instances[0].renderer);
    // Applied once for the whole call, from the first renderer only. The custom properties of
    // later renderers are not read, so callers must group instances that agree on them.
    ApplyBillboardBlocks(device, first->GetCustomProperties());
    BillboardBatchManager& manager = GetBillboardBatchManager();
    int start = 0;
    while (start < count)
    {
        int end = start + 1;
        if (dynamicBatching)
        {
            int vertices = 0;
            int indices = 0;
            // Restarts at start, so the first renderer is counted too. At least one is taken per
            // pass, which guarantees that the outer loop advances.
            for (end = start; end < count;)
            {
                const auto* renderer = static_cast<const BillboardRenderer*>(instances[end].renderer);
                vertices += MeshVertexCount(renderer->m_Mesh);
                indices += MeshIndexCount(renderer->m_Mesh);
                ++end;
                // Tested after adding, so the renderer that crosses a limit still belongs to the
                // run. With 8 vertices and 18 indices each, 1777 renderers reach 31986 indices and
                // the 1778th makes 32004 and ends the run.
                if (vertices > kBillboardRunMaxVertices || indices > kBillboardRunMaxIndices)
                    break;
            }
        }
        if (end - start == 1)
        {
            auto* renderer = static_cast<BillboardRenderer*>(instances[start].renderer);
            // DrawSingle sets no matrix itself, so this instance's matrix has to be on the device
            // first.
            device.SetWorldMatrixAndType(instances[start].worldMatrix,
                                         ToTransformTypeFlags(instances[start].transformType));
            renderer->DrawSingle(channels);
        }
        else
        {
            const auto* head = static_cast<const BillboardRenderer*>(instances[start].renderer);
            // The head's material selects the batch for the run. AddInstance skips assets outside
            // that batch, so the instances must share this material.
            if (manager.BeginInstances(head->m_Material, channels))
            {
                for (int i = start; i < end; ++i)
                {
                    const auto* renderer = static_cast<const BillboardRenderer*>(instances[i].renderer);
                    const Matrix4x4f& world = instances[i].worldMatrix;
                    // Only the translation column of the matrix is used; size and angle come from
                    // the renderer's cached values, so UpdateTransformInfo must have run.
                    manager.AddInstance(renderer->m_Billboard.GetInstanceID(),
                                        Vector3f(world.Get(0, 3), world.Get(1, 3), world.Get(2, 3)), renderer->m_ScaleX,
                                        renderer->m_ScaleY, renderer->m_Angle, renderer->m_Fourth);
                }
                manager.FlushInstances();
            }
        }
        start = end;
    }
}

BillboardRendererRegistry::BillboardRendererRegistry()
{
    // The manager's hook runs first, so what it rebuilds is published at once.
    GetBillboardBatchManager();
    GetGlobalCallbacks().beforeCameraRender.Register(&BillboardRendererRegistryCameraHook);
}

BillboardRendererRegistry::~BillboardRendererRegistry()
{
    GetGlobalCallbacks().beforeCameraRender.Unregister(&BillboardRendererRegistryCameraHook);
}

void BillboardRendererRegistry::Add(BillboardRenderer& renderer)
{
    // Creates the record on an asset's first renderer, with null pointers and published still
    // false.
    Record& record = m_Records[renderer.GetBillboardInstanceID()];
    renderer.SetPublished(record.material, record.mesh);
    record.renderers.push_back(&renderer);
}

void BillboardRendererRegistry::Remove(BillboardRenderer& renderer)
{
    const auto found = m_Records.find(renderer.GetBillboardInstanceID());
    if (found == m_Records.end())
        return;
    std::vector<BillboardRenderer*>& list = found->second.renderers;
    // Emptied records stay in the map until PublishChanges drops them.
    list.erase(std::remove(list.begin(), list.end(), &renderer), list.end());
}

void BillboardRendererRegistry::PublishChanges()
{
    BillboardBatchManager& manager = GetBillboardBatchManager();
    for (auto it = m_Records.begin(); it != m_Records.end();)
    {
        if (it->second.renderers.empty())
        {
            // Erasing yields the next iterator, so the increment at the end of the loop must be
            // skipped.
            it = m_Records.erase(it);
            continue;
        }
        Record& record = it->second;
        Material* material = manager.GetRendererMaterial(it->first);
        Mesh* mesh = manager.GetAssetMesh(it->first);
        // Pointers are compared, so a material rebuilt in place needs no publication. The flag
        // covers a new record whose pair is null: it equals the defaults but is still published
        // once.
        if (!record.published || material != record.material || mesh != record.mesh)
        {
            record.published = true;
            record.material = material;
            record.mesh = mesh;
            for (BillboardRenderer* renderer : record.renderers)
                renderer->SetPublished(material, mesh);
        }
        ++it;
    }
}

BillboardRendererRegistry& GetBillboardRendererRegistry()
{
    // Programs that never ran the start-up registry (tools, tests) make it here.
    g_BillboardRendererRegistry.Create();
    return *g_BillboardRendererRegistry.Get();
}
