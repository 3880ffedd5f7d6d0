// RendererScene: the nodes of every renderer that culling considers, with
// their world bounds in an array of their own (culling reads it in one
// sweep), the list of nodes whose bounds changed, the frame's
// renderer-visibility step and the callbacks that run once the frame has
// been presented. A node's handle is its index; removing a node moves the
// last one into the hole and tells its renderer the new handle.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/AABB.h"

class BaseRenderer;

struct RendererSceneNode
{
    // Null while a removal made under the lock waits for the unlock.
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0;
    // The LOD group manager's ID (0: the global one).
    uint16_t lodGroupManager = 0;
    uint16_t lodGroupIndex = 0;
    // 0 shows the node at every level.
    uint32_t lodMask = 0;
    // Bit 0x10 of the game object's supported messages: wants "OnWillRenderObject".
    uint8_t needsCullCallback = 0;
    // Set while the node is on the dirty list.
    uint8_t dirty = 0;
};

class RendererScene
{
public:
    using EndOfFrameCallback = void (*)(void* userData);

    // Renderers visible last frame but not this one become invisible, and
    // this frame's visibility becomes last frame's.
    void EndFrameVisibility() {}

    void AddEndOfFrameCallback(EndOfFrameCallback callback, void* userData);
    // Runs each entry once and empties the list; entries added meanwhile wait for the next flush.
    void FlushEndOfFrameList();

    // The new node's handle; -1 while the scene is locked.
    int AddRenderer(BaseRenderer* renderer);
    // Logs "Invalid SceneHandle" for a handle outside the scene. While the
    // scene is locked the node only lets go of its renderer, and leaves at
    // the unlock.
    void RemoveRenderer(int handle);

    // Culling locks the scene while its jobs read the nodes.
    void Lock() { m_Locked = true; }
    // Applies the removals queued while locked.
    void Unlock();
    bool IsLocked() const { return m_Locked; }

    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    RendererSceneNode& GetNode(int handle) { return m_Nodes[static_cast<size_t>(handle)]; }
    const RendererSceneNode& GetNode(int handle) const { return m_Nodes[static_cast<size_t>(handle)]; }
    AABB* GetBoundingBoxes() { return m_BoundingBoxes.data(); }
    const AABB* GetBoundingBoxes() const { return m_BoundingBoxes.data(); }
    bool IsValidHandle(int handle) const { return handle >= 0 && handle < GetNodeCount(); }

    // Puts the node on the dirty list unless it is there already.
    void MarkNodeDirty(int handle);
    const DynamicArray<int>& GetDirtyList() const { return m_DirtyList; }
    // Empties the list and clears the nodes' marks.
    void ClearDirtyList();

private:
    void RemoveNow(int handle);

    struct EndOfFrameEntry
    {
        EndOfFrameCallback callback;
        void* userData;
    };
    DynamicArray<EndOfFrameEntry> m_EndOfFrameList;
    DynamicArray<RendererSceneNode> m_Nodes{kMemRendererId};
    DynamicArray<AABB> m_BoundingBoxes{kMemRendererId};
    DynamicArray<int> m_DirtyList{kMemRendererId};
    DynamicArray<int> m_PendingRemovals{kMemRendererId};
    bool m_Locked = false;
};

RendererScene& GetRendererScene();
