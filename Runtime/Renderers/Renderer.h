// Renderer: the base of every component that draws. It joins the component
// world (game object, transform, messages, serialization) to the render-queue
// side of BaseRenderer: it holds the material list and the subset indices
// that map material slots to sub-meshes, the static-batch root, the sorting
// layer and order, and keeps its node in the renderer scene up to date. A
// renderer is in the scene exactly when its scene handle is not -1; it
// enters only through the pending list that ProcessPendingSceneUpdates
// drains before culling.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"

class LODGroup;
class ShaderPropertyBlock;
class Transform;

// The renderer type codes each derived class hands to BaseRenderer.
enum RendererTypeCode : uint8_t
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererSprite = 4,
    kRendererParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererBillboard = 9,
    kRendererIntermediate = 10,
};

// The events a renderer raises on its listeners (Object::InvokeEvent).
enum RendererEventCode : int
{
    kRendererBecameVisibleEvent = 0,
    kRendererBecameInvisibleEvent = 1,
};

class Renderer : public Moxel::Component, public BaseRenderer
{
    DECLARE_OBJECT_CLASS(Renderer, Moxel::Component, 25, true)
public:
    using MaterialList = std::vector<PPtr<Material>, stl_allocator<PPtr<Material>, kMemRendererId>>;
    using SubsetIndices = std::vector<uint32_t, stl_allocator<uint32_t, kMemRendererId>>;

    // The bit of the game object's supported messages that asks for "OnWillRenderObject".
    static constexpr uint32_t kWantsWillRenderObject = 0x10;

    Renderer(uint8_t rendererType, MemLabelIdentifier label, ObjectCreationMode mode);
    ~Renderer() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Object and Component operations.
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void SmartReset() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int operation) override;

    // Visibility as culling reports it: the flag, the listeners and the
    // "OnBecameVisible" / "OnBecameInvisible" messages.
    virtual void BecameVisible();
    virtual void BecameInvisible();
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    // Derived renderers recompute their local bounds here.
    virtual void UpdateLocalAABB() {}
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    // An empty reference outside [0, count): indices come from clips and scripts.
    PPtr<Material> GetMaterial(int index) const override;
    // The index itself while the subset-index list is empty.
    int GetSubsetIndex(int index) const override;
    // Makes the list the identity of the material count first when empty;
    // an index outside it changes nothing.
    virtual void SetSubsetIndex(int index, int subsetIndex);
    virtual void UpdateSceneMembership();
    virtual void AddToScene();
    virtual void RemoveFromScene();

    // BaseRenderer's visibility changes arrive here.
    void RendererBecameVisible() override { BecameVisible(); }
    void RendererBecameInvisible() override { BecameInvisible(); }
    Moxel::GameObject* GetRendererGameObject() const override { return GetGameObjectPtr(); }
    void SetSceneHandle(int handle) override { m_SceneHandle = handle; }
    int GetSceneHandle() const { return m_SceneHandle; }
    bool IsInScene() const { return m_SceneHandle != -1; }

    // Enabled, renderable, on a game object that is active in the hierarchy.
    bool ShouldBeInScene() const;
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsRenderable() const { return m_Renderable; }
    void SetRenderable(bool renderable);
    // True links the renderer into the pending list (once); false unlinks it.
    void QueueSceneUpdate(bool queue);
    bool IsQueuedForSceneUpdate() const { return m_PendingNode.IsInList(); }
    // Drains the pending list from the front, each renderer unlinked before
    // it decides its membership. Runs before culling.
    static void ProcessPendingSceneUpdates();
    void SetDirty();
    void RefreshSceneNode();
    void RefreshSceneNodeLOD();
    // The LOD group that claimed this renderer; set and cleared by the group.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }
    void UpdateSceneNodeLayer();
    void OnTransformChanged();

    const MaterialList& GetMaterials() const { return m_Materials; }
    void SetMaterials(const MaterialList& materials);
    void SetMaterialCount(int count);
    // An index outside [0, count) writes nothing.
    void SetMaterialAt(int32_t instanceID, int index);
    // This renderer's own material at the index (instantiated from the one
    // there, or from the default material), stored back there; the list
    // grows to hold it. Null for a negative index.
    Material* GetMaterialInstance(int index, bool silent = false);
    const SubsetIndices& GetSubsetIndices() const { return m_SubsetIndices; }
    void SyncSubsetIndices();
    void ClearSubsetIndices();
    int32_t GetStaticBatchRootInstanceID() const { return m_StaticBatchRoot.GetInstanceID(); }
    void SetStaticBatchRoot(int32_t instanceID) { m_StaticBatchRoot.SetInstanceID(instanceID); }
    // The static batch root (or the hidden identity transform) for a
    // statically batched renderer, else the game object's own transform.
    Transform* GetRenderingTransform() const;

    // Kind 0: the lightmap index; 1: the realtime lightmap index. Negative
    // values and 65535 store "none"; anything from 65536 up does too, with an error.
    void SetLightmapIndex(int kind, int value);

    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(int32_t layerID);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    uint16_t GetSortingLayerValue() const { return m_SortingLayerValue; }

    // Created empty on first use.
    ShaderPropertyBlock& GetPropertyBlock();
    // Copies the block's values and hash, then rehashes.
    void SetPropertyBlock(const ShaderPropertyBlock& block);
    void ClearPropertyBlock();

    // The class callbacks: message handlers and animation bindings; the
    // hidden game object of the identity transform; the clean-up of both.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();
    // The transform of the hidden game object whose world matrix is the identity.
    static Transform* GetIdentityTransform();

    // ((layer value XOR 0x8000) << 16) | (order + 0x8000): an unsigned
    // compare orders by layer first, then by order.
    static uint32_t MakeSortKey(uint16_t sortingLayerValue, int16_t sortingOrder);

protected:
    int32_t GetLogInstanceID() const override { return GetInstanceID(); }

private:
    void ResolveSortingLayerValue();
    void RebuildSortKey() { m_SortKey = MakeSortKey(m_SortingLayerValue, m_SortingOrder); }

    int m_SceneHandle = -1;
    MaterialList m_Materials;
    SubsetIndices m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    ListNode<Renderer> m_PendingNode{this};
    LODGroup* m_LODGroup = nullptr;
    bool m_Enabled = true;
    bool m_Renderable = true;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    uint16_t m_SortingLayerValue = 0;
};
