// The renderer's stored layout, its scene membership, materials, subset
// indices, lightmap indices and property block.
#include "Runtime/Renderers/Renderer.h"

#include <algorithm>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

using Moxel::GameObject;

namespace
{
// Hide flags of objects the engine makes for itself: hidden and never saved.
constexpr uint32_t kHideAndDontSave = 61;
// Awake modes that resolve the sorting layer value again.
constexpr int kAwakeSkipsRenderable = 0x1;
// Bit 0x1 stands in both masks: mode 0x1 resolves the layer value but skips SetRenderable, while
// mode 0 calls SetRenderable and keeps the layer value as it was.
constexpr int kAwakeResolvesSortingLayer = 0x1 | 0x4 | 0x8;
// Lightmap fields: hidden from editing and never driven by clips.
constexpr TransferMetaFlags kLightmapFieldFlags = kMetaHidden | kMetaNotAnimatable;

// The list is threaded through each renderer's m_PendingNode and owns nothing, so a renderer has
// to unlink its node before it goes away; CleanupBeforeDestroy and Deactivate both do so.
List<Renderer> gPendingSceneUpdates;
Transform* gRendererIdentityTransform = nullptr;
// Kept beside the pointer because the transform can be destroyed elsewhere. CleanupClass looks the
// ID up to learn whether the pointer still names a live object, without dereferencing it.
int32_t gRendererIdentityTransformID = 0;

// The cast has no check of its own: it relies on InitializeClass registering this handler under
// Renderer's class ID.
void HandleTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->OnTransformChanged();
}

void HandleLayersChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->UpdateSceneNodeLayer();
}
}  // namespace

Renderer::Renderer(uint8_t rendererType, MemLabelIdentifier label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(rendererType)
{
    // With usage 1, a new renderer stores m_UseLightProbes as true.
    m_ReflectionProbeUsage = 1;
    m_LightProbeUsage = 1;
}

Renderer::~Renderer() = default;

// The order of the calls, the name strings and the Align calls together make up the stored layout,
// so data already saved depends on them. Some names differ from their members, such as
// "m_LightmapIndexDynamic" for m_RealtimeLightmapIndex; renaming the member must leave the string
// alone.
template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaHidden);
    transfer.Align();
    TRANSFER(m_CastShadows);
    TRANSFER(m_ReceiveShadows);
    transfer.Align();
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kLightmapFieldFlags);
    transfer.Transfer(m_RealtimeLightmapIndex, "m_LightmapIndexDynamic", kLightmapFieldFlags);
    transfer.Transfer(m_LightmapST, "m_LightmapTilingOffset", kLightmapFieldFlags);
    transfer.Transfer(m_RealtimeLightmapST, "m_LightmapTilingOffsetDynamic", kLightmapFieldFlags);
    TRANSFER(m_Materials);
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kMetaHidden);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kMetaHidden);
    // Stored as a flag; any usage but 1 reads back as 0.
    bool useLightProbes = m_LightProbeUsage == 1;
    transfer.Transfer(useLightProbes, "m_UseLightProbes");
    m_LightProbeUsage = useLightProbes ? 1 : 0;
    transfer.Align();
    TRANSFER(m_ReflectionProbeUsage);
    TRANSFER(m_ProbeAnchor);
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kMetaHidden);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kMetaHidden);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(Renderer)
// The derived renderers run the base transfer from their own files.
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Renderer);

// Everything that still points at this renderer is undone first: the scene node, the pending list
// and the LOD group's cache. The base clean-up comes last, so the messages RemoveFromScene may
// send go out while the component is still intact.
void Renderer::CleanupBeforeDestroy()
{
    // A renderer destroyed without deactivation must not leave its node behind.
    RemoveFromScene();
    m_PendingNode.RemoveFromList();
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveFromCachedRenderers(this);
    m_LODGroup = nullptr;
    Super::CleanupBeforeDestroy();
}

void Renderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Passing the current value back in changes no flag; it makes SetRenderable compare the loaded
    // state with the actual scene membership and correct a mismatch.
    if ((awakeMode & kAwakeSkipsRenderable) == 0)
        SetRenderable(m_Renderable);
    if ((awakeMode & kAwakeResolvesSortingLayer) != 0)
        ResolveSortingLayerValue();
    // Looks at the game object alone, not at m_Enabled or m_Renderable: a disabled renderer may be
    // queued here, and UpdateSceneMembership then decides with the full ShouldBeInScene test.
    QueueSceneUpdate(GetGameObjectPtr() != nullptr && GetGameObject().IsActive());
    // Runs in every mode, since loading may have replaced m_SortingOrder even when the layer value
    // was not resolved again. It has to follow ResolveSortingLayerValue, whose result goes into
    // the key.
    RebuildSortKey();
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded data can hold a subset list whose length differs from the material list; this brings
    // them to the same length.
    SyncSubsetIndices();
}

void Renderer::SmartReset() { SetMaterialCount(1); }

void Renderer::SupportedMessagesDidChange(uint32_t mask)
{
    // Outside the scene there is no node to update and the change can be ignored: RefreshSceneNode
    // reads the supported messages afresh when the renderer enters.
    if (IsInScene())
        GetRendererScene().GetNode(m_SceneHandle).needsCullCallback = (mask & kWantsWillRenderObject) != 0 ? 1 : 0;
}

void Renderer::Deactivate(int operation)
{
    Super::Deactivate(operation);
    RemoveFromScene();
    m_PendingNode.RemoveFromList();
}

// The flag is set before anyone is told, so listeners already see the new state. The event goes
// out before the message here, and after it in BecameInvisible.
void Renderer::BecameVisible()
{
    m_IsVisibleInScene = true;
    InvokeEvent(kRendererBecameVisibleEvent);
    MessageData none;
    SendMessageAny(kOnBecameVisible, none);
}

void Renderer::BecameInvisible()
{
    m_IsVisibleInScene = false;
    MessageData none;
    SendMessageAny(kOnBecameInvisible, none);
    InvokeEvent(kRendererBecameInvisibleEvent);
}

int Renderer::GetLayer() const
{
    return GetGameObjectPtr() != nullptr ? static_cast<int>(GetGameObject().GetLayer()) : 0;
}

void Renderer::UpdateTransformInfo()
{
    // The order matters: the world bounds are built from the matrix and the local bounds, so both
    // are brought up to date first. Without a transform the previous matrix stays in use.
    Transform* transform = GetRenderingTransform();
    if (m_TransformDirty && transform != nullptr)
        m_TransformType = transform->CalculateLocalToWorldMatrixCached(m_WorldMatrix);
    if (m_BoundsDirty)
        UpdateLocalAABB();
    m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix);
}

PPtr<Material> Renderer::GetMaterial(int index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return PPtr<Material>();
    return m_Materials[static_cast<size_t>(index)];
}

int Renderer::GetSubsetIndex(int index) const
{
    if (m_SubsetIndices.empty())
        return index;
    // The range is a precondition once the list is filled; with an empty list any index is simply
    // handed back.
    MOXEL_ASSERT(index >= 0 && static_cast<size_t>(index) < m_SubsetIndices.size());
    return static_cast<int>(m_SubsetIndices[static_cast<size_t>(index)]);
}

void Renderer::SetSubsetIndex(int index, int subsetIndex)
{
    // An empty list stands for the identity, so it is written out before one entry can differ.
    // With three materials, SetSubsetIndex(1, 5) first builds {0, 1, 2} and then leaves {0, 5, 2}.
    // With no materials the list stays empty and nothing is stored.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    // The unsigned cast turns a negative index into a huge one, so a single compare rejects both
    // ends of the range.
    if (static_cast<size_t>(static_cast<uint32_t>(index)) < m_SubsetIndices.size())
        m_SubsetIndices[static_cast<size_t>(index)] = static_cast<uint32_t>(subsetIndex);
    SetDirty();
}

// The final decision for a queued renderer, made from its state at drain time rather than when it
// was queued. The node is refreshed even if the renderer was in the scene already, so queueing
// also serves as a full refresh.
void Renderer::UpdateSceneMembership()
{
    if (ShouldBeInScene())
    {
        AddToScene();
        RefreshSceneNode();
    }
    else
    {
        RemoveFromScene();
    }
}

void Renderer::AddToScene()
{
    if (m_SceneHandle == -1)
        m_SceneHandle = GetRendererScene().AddRenderer(this);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    // The flag is read before the removal and the handle is reset before BecameInvisible runs. A
    // listener therefore finds IsInScene() false, and a nested RemoveFromScene returns at once
    // instead of removing the same handle twice.
    const bool wasVisible = m_IsVisibleInScene;
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
    if (wasVisible)
        BecameInvisible();
}

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_Renderable && GetGameObjectPtr() != nullptr && GetGameObject().IsActive();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // m_Renderable is passed unchanged; the call is made for its membership check, which sees the
    // new m_Enabled.
    SetRenderable(m_Renderable);
}

void Renderer::SetRenderable(bool renderable)
{
    m_Renderable = renderable;
    const bool shouldBeInScene = ShouldBeInScene();
    // Also returns for a renderer that is queued but not yet in the scene when it gets switched
    // off. Its pending entry stays, and the drain then finds ShouldBeInScene() false and does not
    // add it.
    if (shouldBeInScene == IsInScene())
        return;
    if (!shouldBeInScene)
    {
        // A visible renderer tells its listeners through BecameInvisible;
        // they hear it once either way.
        const bool wasVisible = m_IsVisibleInScene;
        RemoveFromScene();
        m_PendingNode.RemoveFromList();
        if (!wasVisible)
            InvokeEvent(kRendererBecameInvisibleEvent);
        return;
    }
    // Leaving takes effect at once, but entering waits for ProcessPendingSceneUpdates, so
    // IsInScene() is still false right after this call.
    QueueSceneUpdate(true);
}

// New entries go in at the front, where the drain also takes them, so the renderer queued last is
// handled first. One already linked keeps its place.
void Renderer::QueueSceneUpdate(bool queue)
{
    if (!queue)
        m_PendingNode.RemoveFromList();
    else if (!m_PendingNode.IsInList())
        m_PendingNode.InsertBefore(*gPendingSceneUpdates.begin());
}

void Renderer::ProcessPendingSceneUpdates()
{
    // The list is tested again on each pass, so a renderer queued while another is updated is
    // handled in the same drain. Unlinking before the update lets a renderer queue itself again
    // without its new entry being lost.
    while (!gPendingSceneUpdates.empty())
    {
        ListNode<Renderer>& node = gPendingSceneUpdates.front();
        node.RemoveFromList();
        node.GetOwner()->UpdateSceneMembership();
    }
}

// Marks the local bounds for recomputing in UpdateTransformInfo, and the scene node if there is
// one. It does not queue the renderer for the pending list.
void Renderer::SetDirty()
{
    m_BoundsDirty = true;
    if (IsInScene())
        GetRendererScene().MarkNodeDirty(m_SceneHandle);
}

void Renderer::RefreshSceneNode()
{
    if (!IsInScene())
        return;
    RendererScene& scene = GetRendererScene();
    scene.GetBoundingBoxes()[m_SceneHandle] = GetWorldAABB();
    RendererSceneNode& node = scene.GetNode(m_SceneHandle);
    // Cleared because the box, callback flag, layer and LOD fields are all rewritten in this
    // method.
    node.dirty = 0;
    const uint32_t messages = GetGameObjectPtr() != nullptr ? GetGameObject().GetSupportedMessages() : 0;
    node.needsCullCallback = (messages & kWantsWillRenderObject) != 0 ? 1 : 0;
    node.layer = GetLayer();
    RefreshSceneNodeLOD();
}

void Renderer::RefreshSceneNodeLOD()
{
    if (!IsInScene())
        return;
    // These defaults are written when there is no group, which wipes the values of a group the
    // renderer has left. A negative index from the group is stored as 0 as well, since the node's
    // field is unsigned.
    int index = 0;
    uint32_t mask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetLODGroupIndexAndMask(this, index, mask);
    // LOD groups register with the global manager, ID 0.
    RendererSceneNode& node = GetRendererScene().GetNode(m_SceneHandle);
    node.lodGroupManager = 0;
    node.lodGroupIndex = static_cast<uint16_t>(index < 0 ? 0 : index);
    node.lodMask = mask;
}

void Renderer::UpdateSceneNodeLayer()
{
    if (IsInScene())
        GetRendererScene().GetNode(m_SceneHandle).layer = GetLayer();
}

void Renderer::OnTransformChanged()
{
    m_TransformDirty = true;
    SetDirty();
}

void Renderer::SetMaterials(const MaterialList& materials)
{
    m_Materials = materials;
    // Has to follow the assignment, as it sizes the subset list by the new material count.
    SyncSubsetIndices();
    SetDirty();
}

void Renderer::SetMaterialCount(int count)
{
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    if (wanted == m_Materials.size())
        return;
    // Reserving the wanted size first keeps resize from choosing a larger capacity by its own
    // growth rule. A negative count was already turned into 0 above.
    if (wanted > m_Materials.capacity())
        m_Materials.reserve(wanted);
    m_Materials.resize(wanted);
    SyncSubsetIndices();
    SetDirty();
}

void Renderer::SetMaterialAt(int32_t instanceID, int index)
{
    // Indices reach here from clips and scripts: compared unsigned, a
    // negative one is far outside the list.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(GetMaterialCount()))
        return;
    // Replaces the reference alone: unlike SetMaterials and SetMaterialCount, it marks nothing
    // dirty.
    m_Materials[static_cast<size_t>(index)].SetInstanceID(instanceID);
}

Material* Renderer::GetMaterialInstance(int index, bool silent)
{
    if (index < 0)
        return nullptr;
    // An index past the end gives an empty reference, so GetInstanceForRenderer also has to work
    // from no current material.
    Material* current = DynamicObjectCast<Material>(InstanceIDToObject(GetMaterial(index).GetInstanceID()));
    Material* instance = Material::GetInstanceForRenderer(current, this, silent);
    // Getting the same material back means the slot already holds this renderer's own instance, so
    // there is nothing to store.
    if (instance == nullptr || instance == current)
        return instance;
    // The list must grow first, because SetMaterialAt ignores an index past the end. For index 3
    // in a list of one, the count becomes 4 and slots 1 and 2 stay empty references.
    SetMaterialCount(std::max(GetMaterialCount(), index + 1));
    SetMaterialAt(instance->GetInstanceID(), index);
    return instance;
}

void Renderer::SyncSubsetIndices()
{
    // An empty list already means the identity for any count and must stay empty:
    // GetRenderingTransform takes a filled list as the sign of static batching.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    // Surviving entries are kept and new ones get their own index: {2, 0} grown to four becomes
    // {2, 0, 2, 3}. When the list shrinks, the loop does not run.
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
    SetDirty();
}

void Renderer::ClearSubsetIndices()
{
    // Swapping with a temporary frees the storage, which clear() would keep. With the list empty,
    // GetRenderingTransform goes back to the game object's own transform.
    SubsetIndices().swap(m_SubsetIndices);
    SetDirty();
}

Transform* Renderer::GetRenderingTransform() const
{
    if (!m_SubsetIndices.empty())
    {
        // The vertices of a static batch are already in batch space.
        if (auto* root = DynamicObjectCast<Transform>(InstanceIDToObject(m_StaticBatchRoot.GetInstanceID())))
            return root;
        return gRendererIdentityTransform;
    }
    return GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
}

void Renderer::SetLightmapIndex(int kind, int value) { SetLightmapIndexInt(value, kind); }

void Renderer::SetSortingLayerID(int32_t layerID)
{
    m_SortingLayerID = layerID;
    // The resolved value goes into the key, so it has to be looked up before the key is rebuilt.
    ResolveSortingLayerValue();
    RebuildSortKey();
}

void Renderer::SetSortingOrder(int16_t order)
{
    m_SortingOrder = order;
    RebuildSortKey();
}

void Renderer::ResolveSortingLayerValue()
{
    const TagManager* tags = GetTagManager();
    const int value =
        tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(m_SortingLayerID)) : 0;
    // A negative layer value wraps, -1 becoming 65535; the XOR in MakeSortKey puts it back below
    // 0.
    m_SortingLayerValue = static_cast<uint16_t>(value);
}

// Layer 0 with order 0 gives 0x80008000, and order -1 gives 0x80007FFF, which sorts before it.
// Layer value 65535, a wrapped -1, gives 0x7FFF8000 with order 0 and so sorts before every order
// of layer 0.
uint32_t Renderer::MakeSortKey(uint16_t sortingLayerValue, int16_t sortingOrder)
{
    const uint32_t layerHalf = static_cast<uint32_t>(sortingLayerValue ^ 0x8000u) << 16;
    const uint32_t orderHalf = static_cast<uint32_t>(static_cast<int32_t>(sortingOrder) + 0x8000) & 0xFFFFu;
    return layerHalf | orderHalf;
}

ShaderPropertyBlock& Renderer::GetPropertyBlock()
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = LabelNewObject<ShaderPropertyBlock>(kMemRendererId, kMemRendererId);
    return *m_CustomProperties;
}

void Renderer::SetPropertyBlock(const ShaderPropertyBlock& block)
{
    // The values go into the renderer's own block, so the caller's block can change or go away
    // afterwards.
    ShaderPropertyBlock& own = GetPropertyBlock();
    own.CopyFrom(block);
    own.ComputeHash();
}

void Renderer::ClearPropertyBlock()
{
    LabelDeleteObject(m_CustomProperties, kMemRendererId);
    m_CustomProperties = nullptr;
}

void Renderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageIntParameter);
    GameObject::RegisterMessageHandler(kClassID, kOnLayersChanged, &HandleLayersChanged, kMessageNoParameter);
    InitializeRendererAnimationBindings();
}

void Renderer::PostInitializeClass()
{
    auto* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    if (gameObject == nullptr)
        return;
    // The object is made by hand, so it is reset and awoken here before the transform is added to
    // it.
    gameObject->Reset();
    gameObject->AwakeFromLoad(4);
    gameObject->SetHideFlags(kHideAndDontSave);
    gRendererIdentityTransform =
        static_cast<Transform*>(AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr));
    gRendererIdentityTransformID =
        gRendererIdentityTransform != nullptr ? gRendererIdentityTransform->GetInstanceID() : 0;
}

void Renderer::CleanupClass()
{
    // A player has destroyed every object by now; programs that never do
    // (tools, tests) must not leak the hidden pair either.
    if (gRendererIdentityTransform != nullptr &&
        Object::IDToPointer(gRendererIdentityTransformID) == gRendererIdentityTransform)
    {
        // The owner and its ID are fetched before the transform is destroyed, since neither can be
        // asked of it afterwards. The ID lookup below then skips the game object if it went away
        // together with its transform.
        GameObject* gameObject = gRendererIdentityTransform->GetGameObjectPtr();
        const int32_t gameObjectID = gameObject != nullptr ? gameObject->GetInstanceID() : 0;
        DestroySingleObject(gRendererIdentityTransform);
        if (gameObject != nullptr && Object::IDToPointer(gameObjectID) == gameObject)
            DestroySingleObject(gameObject);
    }
    gRendererIdentityTransform = nullptr;
    gRendererIdentityTransformID = 0;
    CleanupRendererAnimationBindings();
}

Transform* Renderer::GetIdentityTransform() { return gRendererIdentityTransform; }
