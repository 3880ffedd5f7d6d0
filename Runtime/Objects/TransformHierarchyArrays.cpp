// The arrays of one hierarchy: one block per array set, nodes pulled in
// depth-first order from the transforms' tree, and the passes that run
// straight through them.
#include "Runtime/Objects/TransformHierarchyArrays.h"

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr size_t kBlockAlignment = 16;
// Bytes per node over all arrays: world matrix, local values, back-pointer,
// parent index, subtree end and four bytes of type bits, changes and flags.
constexpr size_t kNodeBytes = sizeof(Matrix4x4f) + sizeof(TransformLocalValues) + sizeof(Transform*) +
                              2 * sizeof(int32_t) + 4 * sizeof(uint8_t);

// Where the depth-first walk of Order stands at one level.
struct OrderFrame
{
    int node;
    size_t nextChild;
};
}  // namespace

uint8_t FinishTransformTypeBits(uint8_t bits, uint8_t mirroredParity)
{
    if (bits & kOddNegativeScaleTransform)
        bits = static_cast<uint8_t>((bits & ~kOddNegativeScaleTransform) | mirroredParity);
    if (bits & kNonUniformScaleTransform)
        bits &= ~kUniformScaleTransform;
    return bits;
}

uint8_t CalculateLocalMatrix(const TransformLocalValues& local, uint8_t localType, Matrix4x4f& matrix)
{
    if (localType != kNoScaleTransform)
        matrix.SetTRS(local.position, local.rotation, local.scale);
    else
        matrix.SetTR(local.position, local.rotation);
    return localType;
}

TransformHierarchyArrays* TransformHierarchyArrays::Create(Transform* owner, MemLabelIdentifier label)
{
    void* memory = LabelNew(sizeof(TransformHierarchyArrays), label, true, kBlockAlignment, __FILE__, __LINE__);
    return new (memory) TransformHierarchyArrays(owner, label);
}

void TransformHierarchyArrays::Destroy(TransformHierarchyArrays* arrays)
{
    LabelFree(arrays->m_Block, arrays->m_Label);
    LabelDeleteObject(arrays, arrays->m_Label);
}

TransformHierarchyArrays* TransformHierarchyArrays::CreateFor(Transform& transform, MemLabelIdentifier label)
{
    TransformHierarchyArrays* arrays = Create(&transform, label);
    arrays->SwapBlock(1);
    const int index = arrays->m_Count++;
    ++arrays->m_Live;
    arrays->m_Transforms[index] = &transform;
    arrays->m_Parents[index] = -1;
    arrays->m_SubtreeEnds[index] = index + 1;
    arrays->m_Locals[index] = TransformLocalValues{};
    arrays->m_CachedTypes[index] = 0;
    arrays->m_LocalTypes[index] = 0;
    arrays->m_PendingChanges[index] = kPositionChanged | kRotationChanged | kScaleChanged;
    arrays->m_Flags[index] = 0;
    transform.m_Hierarchy = arrays;
    transform.m_HierarchyIndex = index;
    return arrays;
}

void TransformHierarchyArrays::ReleaseNode(TransformHierarchyArrays* arrays, int index)
{
    if (arrays->m_Transforms[index] == arrays->m_Owner)
        arrays->m_Owner = nullptr;
    arrays->m_Transforms[index] = nullptr;
    arrays->m_Ordered = false;
    if (--arrays->m_Live == 0)
        Destroy(arrays);
}

TransformNodeColumns TransformHierarchyArrays::SwapBlock(int capacity)
{
    const TransformNodeColumns old = *this;
    uint8_t* block = static_cast<uint8_t*>(
        LabelAlloc(kNodeBytes * static_cast<size_t>(capacity), kBlockAlignment, m_Label, kAllocateOptionNone,
                   __FILE__, __LINE__));
    const size_t count = static_cast<size_t>(capacity);
    m_Block = block;
    m_WorldMatrices = reinterpret_cast<Matrix4x4f*>(block);
    block += sizeof(Matrix4x4f) * count;
    m_Locals = reinterpret_cast<TransformLocalValues*>(block);
    block += sizeof(TransformLocalValues) * count;
    m_Transforms = reinterpret_cast<Transform**>(block);
    block += sizeof(Transform*) * count;
    m_Parents = reinterpret_cast<int32_t*>(block);
    block += sizeof(int32_t) * count;
    m_SubtreeEnds = reinterpret_cast<int32_t*>(block);
    block += sizeof(int32_t) * count;
    m_CachedTypes = block;
    m_LocalTypes = block + count;
    m_PendingChanges = block + 2 * count;
    m_Flags = block + 3 * count;
    m_Capacity = capacity;
    return old;
}

void TransformHierarchyArrays::AppendNode(Transform& transform, const TransformNodeColumns& from, int index)
{
    const int to = m_Count++;
    ++m_Live;
    m_Transforms[to] = &transform;
    m_Locals[to] = from.m_Locals[index];
    m_WorldMatrices[to] = from.m_WorldMatrices[index];
    m_CachedTypes[to] = from.m_CachedTypes[index];
    m_LocalTypes[to] = from.m_LocalTypes[index];
    m_PendingChanges[to] = from.m_PendingChanges[index];
    m_Flags[to] = from.m_Flags[index] & ~kNodeBeingOrdered;
    transform.m_Hierarchy = this;
    transform.m_HierarchyIndex = to;
}

// Children whose parent reference agrees are placed in list order; null
// entries are passed over and an entry repeated in a list is placed once.
TransformHierarchyArrays* TransformHierarchyArrays::Order(Transform& root)
{
    TransformHierarchyArrays* arrays = root.m_Hierarchy;
    if (arrays->m_Owner == &root && arrays->m_Ordered)
        return arrays;

    DynamicArray<Transform*> nodes(kMemTempAllocId);
    DynamicArray<int32_t> parents(kMemTempAllocId);
    DynamicArray<int32_t> ends(kMemTempAllocId);
    DynamicArray<OrderFrame> stack(kMemTempAllocId);
    bool regular = true;
    nodes.push_back(&root);
    parents.push_back(-1);
    ends.push_back(0);
    root.NodeFlags() |= kNodeBeingOrdered;
    stack.push_back(OrderFrame{0, 0});
    while (!stack.empty())
    {
        OrderFrame& frame = stack.back();
        const Transform::TransformChildren& children = nodes[static_cast<size_t>(frame.node)]->m_Children;
        if (frame.nextChild == children.size())
        {
            ends[static_cast<size_t>(frame.node)] = static_cast<int32_t>(nodes.size());
            stack.pop_back();
            continue;
        }
        Transform* child = children[frame.nextChild++];
        const int parent = frame.node;
        if (child == nullptr || (child->NodeFlags() & kNodeBeingOrdered) != 0)
            continue;
        if (child->m_Father != nodes[static_cast<size_t>(parent)])
        {
            regular = false;
            break;
        }
        child->NodeFlags() |= kNodeBeingOrdered;
        stack.push_back(OrderFrame{static_cast<int>(nodes.size()), 0});
        nodes.push_back(child);
        parents.push_back(parent);
        ends.push_back(0);
    }
    if (!regular)
    {
        for (Transform* node : nodes)
            node->NodeFlags() &= ~kNodeBeingOrdered;
        return nullptr;
    }

    if (arrays->m_Owner != &root)
        arrays = Create(&root, root.GetMemoryLabel());
    const int count = static_cast<int>(nodes.size());
    const int oldCount = arrays->m_Count;
    const int capacity =
        count <= arrays->m_Capacity ? arrays->m_Capacity : (count > 2 * arrays->m_Capacity ? count : 2 * arrays->m_Capacity);
    const TransformNodeColumns old = arrays->SwapBlock(capacity);
    arrays->m_Count = 0;
    arrays->m_Live = 0;
    for (int i = 0; i < count; ++i)
    {
        Transform& node = *nodes[static_cast<size_t>(i)];
        TransformHierarchyArrays* source = node.m_Hierarchy;
        const int index = node.m_HierarchyIndex;
        arrays->AppendNode(node, source == arrays ? old : *source, index);
        arrays->m_Parents[i] = parents[static_cast<size_t>(i)];
        arrays->m_SubtreeEnds[i] = ends[static_cast<size_t>(i)];
        if (source == arrays)
            old.m_Transforms[index] = nullptr;
        else
            ReleaseNode(source, index);
    }
    // Nodes left behind belong to other trees now: each gets arrays of its
    // own until its root's arrays pull it in.
    for (int i = 0; i < oldCount; ++i)
    {
        if (Transform* stray = old.m_Transforms[i])
        {
            TransformHierarchyArrays* own = Create(stray, arrays->m_Label);
            own->SwapBlock(1);
            own->AppendNode(*stray, old, i);
            own->m_Parents[0] = -1;
            own->m_SubtreeEnds[0] = 1;
            own->m_Ordered = false;
        }
    }
    LabelFree(old.m_Block, arrays->m_Label);
    arrays->m_Owner = &root;
    arrays->m_Ordered = true;
    return arrays;
}

uint8_t TransformHierarchyArrays::CombineTypeBits(uint8_t bits, int index) const
{
    uint8_t mirrored = 0;
    if (bits & kOddNegativeScaleTransform)
    {
        for (int level = index; level >= 0; level = m_Parents[level])
            mirrored ^= m_LocalTypes[level] & kOddNegativeScaleTransform;
    }
    return FinishTransformTypeBits(bits, mirrored);
}

// The same product and bits as the walk up the parents, so the stored
// matrices do not depend on which of the two computed them.
void TransformHierarchyArrays::UpdateWorldMatrices(int begin, int end)
{
    for (int i = begin; i < end; ++i)
    {
        if (m_Flags[i] & kNodeMatrixValid)
            continue;
        Matrix4x4f local;
        uint8_t bits = CalculateLocalMatrix(m_Locals[i], m_LocalTypes[i], local);
        const int parent = m_Parents[i];
        if (parent >= 0)
        {
            MultiplyMatrices3x4(m_WorldMatrices[parent], local, m_WorldMatrices[i]);
            bits |= m_CachedTypes[parent];
        }
        else
            m_WorldMatrices[i] = local;
        m_CachedTypes[i] = CombineTypeBits(bits, i);
        // Ancestors of an invalid node were invalid too and came first, so
        // no marked ancestor is left above a valid matrix.
        m_Flags[i] = static_cast<uint8_t>((m_Flags[i] | kNodeMatrixValid) & ~kNodeSubtreeAlreadyInvalid);
    }
}

bool TransformHierarchyArrays::IsSubtreeSilent(int index, uint8_t hierarchyChanges) const
{
    for (int i = index; i < m_SubtreeEnds[index]; ++i)
    {
        if ((m_Flags[i] & kNodeHasChangeListeners) != 0 || (m_PendingChanges[i] & hierarchyChanges) != 0)
            return false;
    }
    return true;
}

void TransformHierarchyArrays::InvalidateSubtreeSilently(int index)
{
    for (int i = index; i < m_SubtreeEnds[index]; ++i)
    {
        m_PendingChanges[i] = 0;
        m_Flags[i] = static_cast<uint8_t>((m_Flags[i] & ~kNodeMatrixValid) | kNodeSubtreeAlreadyInvalid);
    }
}
