// RendererScene: the nodes of every renderer that culling considers, with
// their world bounds in an array of their own (culling reads it in one
// sweep) and a visibility byte per node, the list of nodes whose bounds
// changed, the became-visible and became-invisible notifications that
// culling's visibility bits drive, and the callbacks that run once the frame
// has been presented. A node's handle is its index; removing a node moves
// the last one into the hole and tells its renderer the new handle. While
// the scene is locked (culling jobs read it, or code walks it and calls out
// to renderers) nodes are neither added nor moved: removals wait for
// ApplyPendingRemovals.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/AABB.h"

class BaseRenderer;
struct CullingOutput;
namespace OcclusionKit
{
class Tome;
}  // namespace OcclusionKit
struct SceneNodeLists;

struct RendererSceneNode
{
    // Null once a removal made under the lock is queued.
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0;
    // The index in the occlusion data's object list; -1 when none.
    int32_t staticIndex = -1;
    // The LOD group manager's ID (0: the global one).
    uint16_t lodGroupManager = 0;
    uint16_t lodGroupIndex = 0;
    // 0 shows the node at every level.
    uint32_t lodMask = 0;
    // Bit 0x10 of the game object's supported messages: wants "OnWillRenderObject".
    uint8_t needsCullCallback = 0;
    // Set while the node is on the dirty list.
    uint8_t dirty = 0;
    // The node was removed while the scene was locked; culling skips it.
    uint8_t removalPending = 0;
};

// The bits of a node's visibility byte.
enum RendererVisibilityBits : uint8_t
{
    kVisibleThisFrame = 1 << 0,
    kVisibleLastFrame = 1 << 1,
    // The became-visible notification of this frame was sent.
    kBecameVisibleSent = 1 << 2,
};

class RendererScene
{
public:
    using EndOfFrameCallback = void (*)(void* userData);

    // Registers the became-visible step with the culling callbacks; the
    // destructor removes it.
    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // After culling: marks the listed nodes visible this frame and tells each
    // renderer that was not visible last frame, once per frame however many
    // cameras see it. Called through the culling callbacks.
    void NotifyVisible(const CullingOutput& visible);
    // Renderers visible last frame but not this one become invisible, and
    // this frame's visibility becomes last frame's; then the removals queued
    // meanwhile are applied.
    void EndFrameVisibility();
    uint8_t GetVisibility(int handle) const { return m_Visibility[static_cast<size_t>(handle)]; }

    void AddEndOfFrameCallback(EndOfFrameCallback callback, void* userData);
    // Runs each entry once and empties the list; entries added meanwhile wait for the next flush.
    void FlushEndOfFrameList();

    // The new node's handle, with the renderer's world bounds and layer; -1
    // while the scene is locked (the renderer stays out).
    int AddRenderer(BaseRenderer* renderer);
    // Appends the node and returns its handle.
    int AddNode(BaseRenderer* renderer, int layer, const AABB& bounds);
    // The node's renderer; logs "Invalid SceneHandle" and answers null for a
    // handle outside the scene or of a node already removed. While the scene
    // is locked the node lets go of its renderer and leaves at
    // ApplyPendingRemovals.
    BaseRenderer* RemoveRenderer(int handle);

    // Nests: the scene is locked while more locks than unlocks were made.
    void SetLocked(bool locked);
    bool IsLocked() const { return m_LockCount > 0; }
    // Removes the nodes queued while locked, highest handle first, so that no
    // queued node is moved before its own removal.
    void ApplyPendingRemovals();

    // The occlusion data changed: every node becomes dynamic again at the
    // next PrepareForCulling.
    void NotifyOcclusionDataChanged();
    // Before each camera's cull: sets the nodes up again after the occlusion
    // data changed.
    void PrepareForCulling();
    // The nodes the occlusion data covers come first, node i holding the
    // data's object i; without occlusion data there are none.
    int GetStaticNodeCount() const { return m_StaticNodeCount; }
    int GetDynamicNodeCount() const { return GetNodeCount() - GetStaticNodeCount(); }
    const RendererSceneNode* GetStaticNodes() const { return m_Nodes.data(); }
    const AABB* GetStaticBounds() const { return m_BoundingBoxes.data(); }
    const RendererSceneNode* GetDynamicNodes() const { return m_Nodes.data() + GetStaticNodeCount(); }
    const AABB* GetDynamicBounds() const { return m_BoundingBoxes.data() + GetStaticNodeCount(); }

    // The scene's occlusion data (borrowed from its SceneSettings) and the
    // module's portal states for it; null without.
    const OcclusionKit::Tome* GetOcclusionData() const { return m_OcclusionData; }
    const uint32_t* GetPortalStates() const { return m_PortalStates; }
    // Through the occlusion module, which refuses an index the data does not have.
    void SetOcclusionPortalState(int portalIndex, bool open);

    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    RendererSceneNode& GetNode(int handle) { return m_Nodes[static_cast<size_t>(handle)]; }
    const RendererSceneNode& GetNode(int handle) const { return m_Nodes[static_cast<size_t>(handle)]; }
    AABB* GetBoundingBoxes() { return m_BoundingBoxes.data(); }
    const AABB* GetBoundingBoxes() const { return m_BoundingBoxes.data(); }
    bool IsValidHandle(int handle) const { return handle >= 0 && handle < GetNodeCount(); }

    // Puts the node on the dirty list unless it is there already.
    void MarkNodeDirty(int handle);
    const DynamicArray<int>& GetDirtyList() const { return m_DirtyList; }
    // Stores the world bounds of every node on the dirty list, then empties it.
    void RecalculateDirtyBounds();
    // Empties the list and clears the nodes' marks.
    void ClearDirtyList();

private:
    void RemoveNow(int handle);
    void InitializeStaticNodes();
    void SwapNodes(int a, int b);
    void DropOcclusionState();

    struct EndOfFrameEntry
    {
        EndOfFrameCallback callback;
        void* userData;
    };
    DynamicArray<EndOfFrameEntry> m_EndOfFrameList;
    DynamicArray<int> m_PendingRemovals{kMemRendererId};
    DynamicArray<RendererSceneNode> m_Nodes{kMemRendererId};
    DynamicArray<AABB> m_BoundingBoxes{kMemRendererId};
    DynamicArray<uint8_t> m_Visibility{kMemRendererId};
    DynamicArray<int> m_DirtyList{kMemRendererId};
    const OcclusionKit::Tome* m_OcclusionData = nullptr;
    uint32_t* m_PortalStates = nullptr;
    int m_StaticNodeCount = 0;
    bool m_ReinitializeStaticNodes = false;
    int m_LockCount = 0;
};

RendererScene& GetRendererScene();
