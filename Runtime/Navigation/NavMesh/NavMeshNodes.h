// The search nodes of the navmesh queries: a fixed pool hashed by polygon
// reference (Thomas Wang's 64-to-32-bit hash) and a binary min-heap of open
// nodes ordered by their total cost. Both are allocated once.
#pragma once

#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"

namespace MoxelNav
{
constexpr uint32_t kNavNodeParentMask = 0x3FFFFFFFu;
constexpr uint32_t kNavNodeOpen = 1u << 30;
constexpr uint32_t kNavNodeClosed = 1u << 31;

struct NavNode
{
    float position[3];
    float cost;
    float total;
    uint32_t state;  // bits 0-29 parent index + 1, bit 30 open, bit 31 closed
    NavPolyRef ref;
};

class NavNodePool
{
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr int kMaxNodes = 0xFFFF;

    // Failure | InvalidParam above 65,535 nodes or for a hash size that is
    // not a power of two; Failure | OutOfMemory when allocation fails.
    NavStatus init(int maxNodes, int hashSize);
    void release();

    NavNode* getNode(NavPolyRef ref);
    NavNode* findNode(NavPolyRef ref) const;
    void clear();

    int nodeIndex(const NavNode* node) const { return static_cast<int>(node - m_Nodes); }
    NavNode* nodeAt(int index) const { return &m_Nodes[index]; }
    NavNode* parentOf(const NavNode* node) const
    {
        const uint32_t parent = node->state & kNavNodeParentMask;
        return parent == 0 ? nullptr : &m_Nodes[parent - 1];
    }
    static void setParent(NavNode* node, int parentIndex)
    {
        node->state =
            (node->state & ~kNavNodeParentMask) | (static_cast<uint32_t>(parentIndex + 1) & kNavNodeParentMask);
    }
    int maxNodes() const { return m_MaxNodes; }
    int count() const { return m_Count; }

private:
    uint32_t bucketOf(NavPolyRef ref) const;

    NavNode* m_Nodes = nullptr;
    uint16_t* m_Next = nullptr;
    uint16_t* m_Heads = nullptr;
    int m_MaxNodes = 0;
    int m_HashSize = 0;
    int m_Count = 0;
};

class NavNodeQueue
{
public:
    NavStatus init(int capacity);
    void release();

    void clear() { m_Count = 0; }
    bool empty() const { return m_Count == 0; }
    void push(NavNode* node);
    NavNode* pop();
    void modify(NavNode* node);

private:
    void bubbleUp(int position, NavNode* node);
    void trickleDown(int position, NavNode* node);

    NavNode** m_Heap = nullptr;
    int m_Capacity = 0;
    int m_Count = 0;
};
}  // namespace MoxelNav
