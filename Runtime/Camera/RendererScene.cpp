// Renderer scene nodes, their bounds and visibility, and the end-of-frame list.
#include "Runtime/Camera/RendererScene.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"

namespace
{
void NotifySceneVisible(CullingOutput& visible, const SceneNodeLists& /*lists*/)
{
    GetRendererScene().NotifyVisible(visible);
}
}  // namespace

RendererScene::RendererScene() { GetGlobalCallbacks().afterCulling.Register(&NotifySceneVisible); }

RendererScene::~RendererScene()
{
    GetGlobalCallbacks().afterCulling.Unregister(&NotifySceneVisible);
    DropOcclusionState();
}

void RendererScene::NotifyVisible(const CullingOutput& visible)
{
    // The static list indexes the nodes from the first, the dynamic one from the first dynamic node.
    const auto forEachListed = [&](auto&& function) {
        const RendererListIndex lists[] = {kRendererListStatic, kRendererListDynamic};
        const int firstOfList[] = {0, GetStaticNodeCount()};
        for (int i = 0; i < 2; ++i)
        {
            const int* indices = visible.visible[lists[i]];
            for (int k = 0; k < visible.visibleCount[lists[i]]; ++k)
            {
                const int handle = firstOfList[i] + indices[k];
                MOXEL_ASSERT_MSG(IsValidHandle(handle), "the visible lists index this scene's nodes");
                function(static_cast<size_t>(handle));
            }
        }
    };
    forEachListed([this](size_t handle) { m_Visibility[handle] |= kVisibleThisFrame; });
    // Only nodes listed here can read exactly "visible now, not before, not
    // told yet" (an earlier cull of this frame told its own), and the lists
    // run in node order: walking them tells the renderers in node order
    // without reading every node. A renderer told may change the scene; that waits.
    SetLocked(true);
    forEachListed([this](size_t handle) {
        if (m_Visibility[handle] != kVisibleThisFrame)
            return;
        m_Visibility[handle] |= kBecameVisibleSent;
        if (BaseRenderer* renderer = m_Nodes[handle].renderer)
            renderer->RendererBecameVisible();
    });
    SetLocked(false);
}

void RendererScene::EndFrameVisibility()
{
    // A renderer told it became invisible may change the scene; that waits.
    SetLocked(true);
    for (size_t handle = 0; handle < m_Nodes.size(); ++handle)
    {
        if (m_Visibility[handle] != kVisibleLastFrame)
            continue;
        if (BaseRenderer* renderer = m_Nodes[handle].renderer)
            renderer->RendererBecameInvisible();
    }
    for (uint8_t& visibility : m_Visibility)
        visibility = (visibility & kVisibleThisFrame) != 0 ? kVisibleLastFrame : 0;
    SetLocked(false);
    // No camera holds node handles between frames.
    if (!IsLocked())
        ApplyPendingRemovals();
}

void RendererScene::AddEndOfFrameCallback(EndOfFrameCallback callback, void* userData)
{
    m_EndOfFrameList.push_back(EndOfFrameEntry{callback, userData});
}

void RendererScene::FlushEndOfFrameList()
{
    DynamicArray<EndOfFrameEntry> due;
    std::swap(due, m_EndOfFrameList);
    for (const EndOfFrameEntry& entry : due)
        entry.callback(entry.userData);
}

int RendererScene::AddRenderer(BaseRenderer* renderer)
{
    if (IsLocked())
        return -1;
    MOXEL_ASSERT(renderer != nullptr);
    const AABB bounds = renderer->GetWorldAABB();
    return AddNode(renderer, renderer->GetLayer(), bounds);
}

int RendererScene::AddNode(BaseRenderer* renderer, int layer, const AABB& bounds)
{
    MOXEL_ASSERT_MSG(!IsLocked(), "nodes must not be added while the scene is locked");
    RendererSceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_BoundingBoxes.push_back(bounds);
    m_Visibility.push_back(0);
    return GetNodeCount() - 1;
}

BaseRenderer* RendererScene::RemoveRenderer(int handle)
{
    // A node already let go of under the lock counts as gone.
    if (!IsValidHandle(handle) || GetNode(handle).renderer == nullptr)
    {
        LogError("Invalid SceneHandle");
        return nullptr;
    }
    RendererSceneNode& node = GetNode(handle);
    BaseRenderer* renderer = node.renderer;
    if (IsLocked())
    {
        // Handles must not move while culling reads them: the node stays,
        // empty, until the pending removals are applied.
        node.renderer = nullptr;
        node.removalPending = 1;
        m_PendingRemovals.push_back(handle);
        return renderer;
    }
    RemoveNow(handle);
    return renderer;
}

void RendererScene::RemoveNow(int handle)
{
    RendererSceneNode& node = GetNode(handle);
    if (node.dirty != 0)
    {
        int* listed = std::find(m_DirtyList.begin(), m_DirtyList.end(), handle);
        if (listed != m_DirtyList.end())
            m_DirtyList.erase(listed);
    }
    const size_t slot = static_cast<size_t>(handle);
    if (handle < m_StaticNodeCount)
    {
        // Static slots stay, so that node i keeps holding the data's object i.
        node.renderer = nullptr;
        node.dirty = 0;
        node.removalPending = 0;
        m_Visibility[slot] = 0;
        return;
    }
    const int last = GetNodeCount() - 1;
    if (handle != last)
    {
        RendererSceneNode& moved = GetNode(last);
        if (moved.dirty != 0)
            std::replace(m_DirtyList.begin(), m_DirtyList.end(), last, handle);
        node = moved;
        m_BoundingBoxes[slot] = m_BoundingBoxes[static_cast<size_t>(last)];
        m_Visibility[slot] = m_Visibility[static_cast<size_t>(last)];
        if (node.renderer != nullptr)
            node.renderer->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_BoundingBoxes.pop_back();
    m_Visibility.pop_back();
}

void RendererScene::SetLocked(bool locked)
{
    m_LockCount += locked ? 1 : -1;
    MOXEL_ASSERT_MSG(m_LockCount >= 0, "the scene was unlocked more often than locked");
}

void RendererScene::ApplyPendingRemovals()
{
    MOXEL_ASSERT_MSG(!IsLocked(), "pending removals wait until the scene is unlocked");
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
        RemoveNow(m_PendingRemovals[i]);
    m_PendingRemovals.clear();
}

void RendererScene::NotifyOcclusionDataChanged()
{
    DropOcclusionState();
    m_ReinitializeStaticNodes = true;
}

void RendererScene::PrepareForCulling()
{
    if (!m_ReinitializeStaticNodes)
        return;
    m_ReinitializeStaticNodes = false;
    InitializeStaticNodes();
}

void RendererScene::InitializeStaticNodes()
{
    // Queued removals name handles that the layout below moves.
    ApplyPendingRemovals();
    RecalculateDirtyBounds();
    DropOcclusionState();
    IUmbra* umbra = GetIUmbra();
    const SceneSettings* settings = GetSceneSettings();
    if (umbra == nullptr || settings == nullptr || settings->GetOcclusionData() == nullptr)
        return;
    const OcclusionKit::Tome* data = settings->GetOcclusionData();
    const std::vector<PPtr<Renderer>>& renderers = settings->GetStaticRenderers();

    std::unordered_map<const BaseRenderer*, int> handleOfRenderer;
    for (int handle = 0; handle < GetNodeCount(); ++handle)
    {
        if (const BaseRenderer* renderer = GetNode(handle).renderer)
            handleOfRenderer.emplace(renderer, handle);
    }
    constexpr int kRendererClassID = 25;
    const int objectCount = umbra->GetStaticObjectCount(data);
    for (int object = 0; object < objectCount; ++object)
    {
        // An object whose position is past the list gets a placeholder like a
        // gone renderer: skipping it would leave the static nodes short of
        // the data's objects.
        const int listed = umbra->GetStaticObjectRendererIndex(data, object);
        const bool inList = listed >= 0 && listed < static_cast<int>(renderers.size());
        Object* live = inList ? InstanceIDToObject(renderers[static_cast<size_t>(listed)].GetInstanceID()) : nullptr;
        const auto* renderer = live != nullptr && live->IsDerivedFrom(kRendererClassID)
                                   ? dynamic_cast<const BaseRenderer*>(live)
                                   : nullptr;
        const auto found = handleOfRenderer.find(renderer);
        int handle = -1;
        if (renderer != nullptr && found != handleOfRenderer.end() && GetNode(found->second).staticIndex == -1)
            handle = found->second;
        else
            // A listed renderer that is gone keeps its object's slot, so later objects stay aligned.
            handle = AddNode(nullptr, 0, AABB());
        GetNode(handle).staticIndex = object;
    }
    // Node k comes to hold object k: each swap puts one node at its place.
    for (int handle = 0; handle < GetNodeCount(); ++handle)
    {
        for (int wanted = GetNode(handle).staticIndex; wanted != -1 && wanted != handle;
             wanted = GetNode(handle).staticIndex)
            SwapNodes(handle, wanted);
    }
    m_OcclusionData = data;
    m_StaticNodeCount = objectCount;
    m_PortalStates = umbra->CreatePortalStates();
}

void RendererScene::SwapNodes(int a, int b)
{
    const auto first = static_cast<size_t>(a);
    const auto second = static_cast<size_t>(b);
    std::swap(m_Nodes[first], m_Nodes[second]);
    std::swap(m_BoundingBoxes[first], m_BoundingBoxes[second]);
    std::swap(m_Visibility[first], m_Visibility[second]);
    if (m_Nodes[first].renderer != nullptr)
        m_Nodes[first].renderer->SetSceneHandle(a);
    if (m_Nodes[second].renderer != nullptr)
        m_Nodes[second].renderer->SetSceneHandle(b);
}

void RendererScene::DropOcclusionState()
{
    m_OcclusionData = nullptr;
    m_StaticNodeCount = 0;
    if (m_PortalStates != nullptr)
    {
        LabelFree(m_PortalStates, kMemCullingId);
        m_PortalStates = nullptr;
    }
    // Placeholders of occlusion objects go; nodes waiting for their pending
    // removal stay, as their handles are queued.
    for (int handle = GetNodeCount(); handle-- > 0;)
    {
        RendererSceneNode& node = GetNode(handle);
        node.staticIndex = -1;
        if (node.renderer == nullptr && node.removalPending == 0)
            RemoveNow(handle);
    }
}

void RendererScene::SetOcclusionPortalState(int portalIndex, bool open)
{
    if (IUmbra* umbra = GetIUmbra())
        umbra->SetPortalState(m_OcclusionData, m_PortalStates, portalIndex, open);
}

void RendererScene::MarkNodeDirty(int handle)
{
    RendererSceneNode& node = GetNode(handle);
    if (node.dirty != 0)
        return;
    node.dirty = 1;
    m_DirtyList.push_back(handle);
}

void RendererScene::RecalculateDirtyBounds()
{
    for (int handle : m_DirtyList)
    {
        if (!IsValidHandle(handle))
            continue;
        RendererSceneNode& node = GetNode(handle);
        if (node.dirty == 0)
            continue;
        if (node.renderer != nullptr)
            m_BoundingBoxes[static_cast<size_t>(handle)] = node.renderer->GetWorldAABB();
        node.dirty = 0;
    }
    m_DirtyList.clear();
}

void RendererScene::ClearDirtyList()
{
    for (int handle : m_DirtyList)
        GetNode(handle).dirty = 0;
    m_DirtyList.clear();
}

RendererScene& GetRendererScene()
{
    static RendererScene s_RendererScene;
    return s_RendererScene;
}
