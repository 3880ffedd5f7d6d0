// The node pool and the open list of the navmesh searches.
#include "Runtime/Navigation/NavMesh/NavMeshNodes.h"

#include "Runtime/Core/Assert.h"

namespace MoxelNav
{
// Replaces any earlier storage. The hash size must be a power of two because bucketOf masks with
// size - 1, and the node limit keeps the highest index at 65,534, apart from kNone.
NavStatus NavNodePool::init(int maxNodes, int hashSize)
{
    if (maxNodes <= 0 || maxNodes > kMaxNodes || hashSize <= 0 || (hashSize & (hashSize - 1)) != 0)
        return NavStatusFailure | NavStatusInvalidParam;
    release();
    m_Nodes = static_cast<NavNode*>(NavAlloc(sizeof(NavNode) * static_cast<size_t>(maxNodes)));
    m_Next = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * static_cast<size_t>(maxNodes)));
    m_Heads = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * static_cast<size_t>(hashSize)));
    if (m_Nodes == nullptr || m_Next == nullptr || m_Heads == nullptr)
    {
        release();
        return NavStatusFailure | NavStatusOutOfMemory;
    }
    for (int i = 0; i < maxNodes; ++i)
        m_Nodes[i] = NavNode{};
    m_MaxNodes = maxNodes;
    m_HashSize = hashSize;
    // Has to follow the m_HashSize assignment, since it walks that many bucket heads to empty
    // them.
    clear();
    return NavStatusSuccess;
}

void NavNodePool::release()
{
    NavFree(m_Nodes);
    NavFree(m_Next);
    NavFree(m_Heads);
    m_Nodes = nullptr;
    m_Next = m_Heads = nullptr;
    m_MaxNodes = m_HashSize = m_Count = 0;
}

uint32_t NavNodePool::bucketOf(NavPolyRef ref) const
{
    uint64_t a = ref;
    a = ~a + (a << 18);
    a ^= a >> 31;
    a *= 21;
    a ^= a >> 11;
    a += a << 6;
    a ^= a >> 22;
    return static_cast<uint32_t>(a) & static_cast<uint32_t>(m_HashSize - 1);
}

// Only the bucket heads are reset. Old nodes and chain entries stay in memory, unreachable until
// getNode hands them out again.
void NavNodePool::clear()
{
    for (int i = 0; i < m_HashSize; ++i)
        m_Heads[i] = kNone;
    m_Count = 0;
}

NavNode* NavNodePool::findNode(NavPolyRef ref) const
{
    MOXEL_ASSERT(m_Heads != nullptr);
    for (uint16_t i = m_Heads[bucketOf(ref)]; i != kNone; i = m_Next[i])
    {
        if (m_Nodes[i].ref == ref)
            return &m_Nodes[i];
    }
    return nullptr;
}

// Finds the node of ref or takes the next unused one, and returns null once the pool is full. A
// new node has no parent and no flags, but its position keeps old contents until the caller sets
// it.
NavNode* NavNodePool::getNode(NavPolyRef ref)
{
    MOXEL_ASSERT(m_Heads != nullptr);
    const uint32_t bucket = bucketOf(ref);
    for (uint16_t i = m_Heads[bucket]; i != kNone; i = m_Next[i])
    {
        if (m_Nodes[i].ref == ref)
            return &m_Nodes[i];
    }
    if (m_Count >= m_MaxNodes)
        return nullptr;
    const uint16_t index = static_cast<uint16_t>(m_Count++);
    NavNode& node = m_Nodes[index];
    node.cost = 0.0f;
    node.total = 0.0f;
    node.state = 0;
    node.ref = ref;
    // The new node goes to the front of its bucket's chain.
    m_Next[index] = m_Heads[bucket];
    m_Heads[bucket] = index;
    return &node;
}

NavStatus NavNodeQueue::init(int capacity)
{
    release();
    m_Heap = static_cast<NavNode**>(NavAlloc(sizeof(NavNode*) * static_cast<size_t>(capacity + 1)));
    if (m_Heap == nullptr)
        return NavStatusFailure | NavStatusOutOfMemory;
    m_Capacity = capacity;
    m_Count = 0;
    return NavStatusSuccess;
}

void NavNodeQueue::release()
{
    NavFree(m_Heap);
    m_Heap = nullptr;
    m_Capacity = m_Count = 0;
}

void NavNodeQueue::bubbleUp(int position, NavNode* node)
{
    while (position > 0)
    {
        const int parent = (position - 1) / 2;
        // Equal totals stop the climb, so a node does not pass a parent of the same cost.
        if (!(m_Heap[parent]->total > node->total))
            break;
        m_Heap[position] = m_Heap[parent];
        position = parent;
    }
    m_Heap[position] = node;
}

// Moves the hole down to a leaf along the cheaper children, then lets bubbleUp place the node.
// With totals 2, 5, 3, 9, popping 2 lifts 3 to the top, and 9 settles in its old place.
void NavNodeQueue::trickleDown(int position, NavNode* node)
{
    int child = position * 2 + 1;
    while (child < m_Count)
    {
        if (child + 1 < m_Count && m_Heap[child]->total > m_Heap[child + 1]->total)
            ++child;
        m_Heap[position] = m_Heap[child];
        position = child;
        child = position * 2 + 1;
    }
    bubbleUp(position, node);
}

void NavNodeQueue::push(NavNode* node)
{
    MOXEL_ASSERT(node != nullptr && m_Heap != nullptr);
    // The pool holds at most capacity nodes, and each is queued at most once.
    if (m_Count > m_Capacity)
        return;
    ++m_Count;
    bubbleUp(m_Count - 1, node);
}

NavNode* NavNodeQueue::pop()
{
    // Searches pop only while the list is not empty.
    MOXEL_ASSERT(m_Count > 0);
    NavNode* top = m_Heap[0];
    // The count drops first, so m_Heap[m_Count] is the last entry, which needs a new place.
    --m_Count;
    if (m_Count > 0)
        trickleDown(0, m_Heap[m_Count]);
    return top;
}

// Restores the order after a queued node became cheaper. It only moves nodes up, so the total must
// not have grown. Finding the node is a linear scan, and one that is not queued changes nothing.
void NavNodeQueue::modify(NavNode* node)
{
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Heap[i] == node)
        {
            bubbleUp(i, node);
            return;
        }
    }
}
}  // namespace MoxelNav
