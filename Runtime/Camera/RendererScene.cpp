// Renderer scene nodes, their bounds and visibility, and the end-of-frame list.
#include "Runtime/Camera/RendererScene.h"

#include <algorithm>
#include <utility>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
void NotifySceneVisible(CullingOutput& visible, const SceneNodeLists& /*lists*/)
{
    GetRendererScene().NotifyVisible(visible);
}
}  // namespace

RendererScene::RendererScene() { GetGlobalCallbacks().afterCulling.Register(&NotifySceneVisible); }

RendererScene::~RendererScene() { GetGlobalCallbacks().afterCulling.Unregister(&NotifySceneVisible); }

void RendererScene::NotifyVisible(const CullingOutput& visible)
{
    const int firstOfList[] = {0, GetStaticNodeCount()};
    const RendererListIndex lists[] = {kRendererListStatic, kRendererListDynamic};
    for (int i = 0; i < 2; ++i)
    {
        const int* indices = visible.visible[lists[i]];
        for (int k = 0; k < visible.visibleCount[lists[i]]; ++k)
        {
            const int handle = firstOfList[i] + indices[k];
            MOXEL_ASSERT_MSG(IsValidHandle(handle), "the visible lists index this scene's nodes");
            m_Visibility[static_cast<size_t>(handle)] |= kVisibleThisFrame;
        }
    }
    // A renderer told it became visible may change the scene; that waits.
    SetLocked(true);
    for (size_t handle = 0; handle < m_Nodes.size(); ++handle)
    {
        if (m_Visibility[handle] != kVisibleThisFrame)
            continue;
        m_Visibility[handle] |= kBecameVisibleSent;
        if (BaseRenderer* renderer = m_Nodes[handle].renderer)
            renderer->RendererBecameVisible();
    }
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
    const int last = GetNodeCount() - 1;
    const size_t slot = static_cast<size_t>(handle);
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
    RecalculateDirtyBounds();
    DropOcclusionState();
}

void RendererScene::DropOcclusionState()
{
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
