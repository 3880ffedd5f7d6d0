// Renderer scene nodes, their bounds and the end-of-frame list.
#include "Runtime/Camera/RendererScene.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Core/LogMessage.h"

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
    if (m_Locked)
        return -1;
    RendererSceneNode node;
    node.renderer = renderer;
    m_Nodes.push_back(node);
    m_BoundingBoxes.push_back(AABB{});
    return GetNodeCount() - 1;
}

void RendererScene::RemoveRenderer(int handle)
{
    // A node already let go of under the lock counts as gone.
    if (!IsValidHandle(handle) || GetNode(handle).renderer == nullptr)
    {
        LogError("Invalid SceneHandle");
        return;
    }
    if (m_Locked)
    {
        // Handles must not move while culling reads them: the node stays,
        // empty, until the unlock.
        GetNode(handle).renderer = nullptr;
        m_PendingRemovals.push_back(handle);
        return;
    }
    RemoveNow(handle);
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
    if (handle != last)
    {
        RendererSceneNode& moved = GetNode(last);
        if (moved.dirty != 0)
            std::replace(m_DirtyList.begin(), m_DirtyList.end(), last, handle);
        node = moved;
        m_BoundingBoxes[static_cast<size_t>(handle)] = m_BoundingBoxes[static_cast<size_t>(last)];
        if (node.renderer != nullptr)
            node.renderer->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_BoundingBoxes.pop_back();
}

void RendererScene::Unlock()
{
    m_Locked = false;
    // Highest first: each removal moves only a node that is not queued.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end(), std::greater<int>());
    for (int handle : m_PendingRemovals)
        RemoveNow(handle);
    m_PendingRemovals.clear();
}

void RendererScene::MarkNodeDirty(int handle)
{
    RendererSceneNode& node = GetNode(handle);
    if (node.dirty != 0)
        return;
    node.dirty = 1;
    m_DirtyList.push_back(handle);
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
