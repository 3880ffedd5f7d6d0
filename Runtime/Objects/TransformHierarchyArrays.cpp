// The arrays of one hierarchy: one block per array set, nodes pulled in
// depth-first order from the transforms' tree, and the passes that run
// straight through them.
#include "Runtime/Objects/TransformHierarchyArrays.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// A cache line, so that no world matrix (the first array) straddles two.
constexpr size_t kBlockAlignment = 64;
// Blocks of at least this size (some 34,000 nodes and more) start
// on a huge-page boundary and ask for huge pages: a pass, or a read in any
// order, over a large hierarchy otherwise misses the TLB on most nodes.
constexpr size_t kHugePageBytes = size_t(2) << 20;
constexpr size_t kHugePageBlockBytes = size_t(4) << 20;
// Bytes per node over all arrays: world matrix, local values, back-pointer,
// parent index, subtree end and the node's state.
constexpr size_t kNodeBytes = sizeof(Matrix4x4f) + sizeof(Quaternionf) + sizeof(TransformPositionAndState) +
                              sizeof(Vector3f) + sizeof(Transform*) + 2 * sizeof(int32_t);
// The set itself, padded so that a block behind it starts aligned.
constexpr size_t kHeaderBytes = (sizeof(TransformHierarchyArrays) + kBlockAlignment - 1) & ~(kBlockAlignment - 1);

// Range moves a set takes beyond its node count between two orderings, so
// that small sets still move a few nodes in place; also the nodes beyond the
// moved ones that a range shift may touch, and how much larger than the set
// it joins a whole set may be and still be copied.
constexpr int kMoveBudgetSlack = 64;
// A pass orders a set once its holes and copied nodes pass this share of it.
constexpr int kDisorderShare = 4;

// Each set's layout stamps count up from a base of its own, so that a set
// made where a freed one lay never repeats the stamps of the freed one.
// Sets are made on loading threads too.
std::atomic<uint64_t> g_NextLayoutBase{1};
constexpr int kLayoutBaseShift = 32;

int GrownCapacity(int capacity, int count) { return count <= capacity ? capacity : std::max(count, 2 * capacity); }

// Moves the values of count nodes between slots of the same or of two column
// sets, overlapping or not; the transforms' handles are left to the caller.
void MoveColumns(const TransformNodeColumns& to, int toIndex, const TransformNodeColumns& from, int fromIndex,
                 int count)
{
    // A set not yet given a block has no columns to move from.
    if (count == 0)
        return;
    const auto move = [&](auto* target, auto* source) {
        std::memmove(target + toIndex, source + fromIndex, sizeof(*source) * static_cast<size_t>(count));
    };
    move(to.m_Rotations, from.m_Rotations);
    move(to.m_PositionsAndStates, from.m_PositionsAndStates);
    move(to.m_Scales, from.m_Scales);
    move(to.m_WorldMatrices, from.m_WorldMatrices);
    move(to.m_Transforms, from.m_Transforms);
    move(to.m_Parents, from.m_Parents);
    move(to.m_SubtreeEnds, from.m_SubtreeEnds);
}

// Where the depth-first walk of a tree stands at one level.
struct OrderFrame
{
    int node;
    size_t nextChild;
};
}  // namespace

struct TransformHierarchyArrays::ListedNodes
{
    DynamicArray<Transform*> nodes = DynamicArray<Transform*>(kMemTempAllocId);
    DynamicArray<int32_t> parents = DynamicArray<int32_t>(kMemTempAllocId);
    DynamicArray<int32_t> ends = DynamicArray<int32_t>(kMemTempAllocId);
};

uint8_t FinishTransformTypeBits(uint8_t bits, uint8_t mirroredParity)
{
    if (bits & kOddNegativeScaleTransform)
        bits = static_cast<uint8_t>((bits & ~kOddNegativeScaleTransform) | mirroredParity);
    if (bits & kNonUniformScaleTransform)
        bits &= ~kUniformScaleTransform;
    return bits;
}

// A set made for one node keeps its block right behind itself: one
// allocation per new transform, and not one of the transform's own size, so
// that transforms made in a row lie next to each other and a pass reading
// them all touches fewer lines.
TransformHierarchyArrays* TransformHierarchyArrays::Create(Transform* owner, MemLabelIdentifier label,
                                                           int inlineCapacity)
{
    const size_t bytes = kHeaderBytes + kNodeBytes * static_cast<size_t>(inlineCapacity);
    void* memory = LabelNew(bytes, label, true, kBlockAlignment, __FILE__, __LINE__);
    TransformHierarchyArrays* arrays = new (memory) TransformHierarchyArrays(owner, label);
    arrays->m_LayoutStamp = g_NextLayoutBase.fetch_add(1, std::memory_order_relaxed) << kLayoutBaseShift;
    if (inlineCapacity > 0)
        arrays->PointColumnsAt(static_cast<uint8_t*>(memory) + kHeaderBytes, inlineCapacity);
    return arrays;
}

void TransformHierarchyArrays::Destroy(TransformHierarchyArrays* arrays)
{
    LabelFree(arrays->m_Block, arrays->m_Label);
    LabelDeleteObject(arrays, arrays->m_Label);
}

TransformHierarchyArrays* TransformHierarchyArrays::CreateFor(Transform& transform, MemLabelIdentifier label)
{
    TransformHierarchyArrays* arrays = Create(&transform, label, 1);
    const int index = arrays->m_Count++;
    ++arrays->m_Live;
    arrays->m_Transforms[index] = &transform;
    arrays->m_Parents[index] = -1;
    arrays->m_SubtreeEnds[index] = index + 1;
    arrays->m_Rotations[index] = Quaternionf{};
    arrays->PositionAt(index) = Vector3f{};
    arrays->m_Scales[index] = Vector3f{};
    arrays->StateAt(index) = TransformNodeState{0, 0, kPositionChanged | kRotationChanged | kScaleChanged, 0};
    arrays->m_InvalidCount = 1;
    arrays->m_OrderedEnd = 1;
    arrays->PointTransformAt(transform, index);
    return arrays;
}

void TransformHierarchyArrays::ReleaseNode(TransformHierarchyArrays* arrays, int index)
{
    if (arrays->m_Transforms[index] == arrays->m_Owner)
        arrays->m_Owner = nullptr;
    arrays->m_Transforms[index] = nullptr;
    arrays->ChangeLayout();
    arrays->MarkUnordered();
    if (--arrays->m_Live == 0)
        Destroy(arrays);
}

TransformNodeColumns TransformHierarchyArrays::SwapBlock(int capacity)
{
    const TransformNodeColumns old = *this;
    const size_t bytes = kNodeBytes * static_cast<size_t>(capacity);
    const bool huge = bytes >= kHugePageBlockBytes;
    uint8_t* block = static_cast<uint8_t*>(LabelAlloc(bytes, huge ? kHugePageBytes : kBlockAlignment, m_Label,
                                                      kAllocateOptionNone, __FILE__, __LINE__));
    // Only a hint: without huge pages the block works the same, more slowly.
    if (huge)
        madvise(block, bytes & ~(kHugePageBytes - 1), MADV_HUGEPAGE);
    PointColumnsAt(block, capacity);
    m_Block = block;
    ChangeLayout();
    return old;
}

void TransformHierarchyArrays::PointColumnsAt(uint8_t* block, int capacity)
{
    const size_t count = static_cast<size_t>(capacity);
    m_WorldMatrices = reinterpret_cast<Matrix4x4f*>(block);
    block += sizeof(Matrix4x4f) * count;
    // Wider elements first, so that every array starts aligned to its own.
    m_Rotations = reinterpret_cast<Quaternionf*>(block);
    block += sizeof(Quaternionf) * count;
    m_PositionsAndStates = reinterpret_cast<TransformPositionAndState*>(block);
    block += sizeof(TransformPositionAndState) * count;
    m_Transforms = reinterpret_cast<Transform**>(block);
    block += sizeof(Transform*) * count;
    m_Scales = reinterpret_cast<Vector3f*>(block);
    block += sizeof(Vector3f) * count;
    m_Parents = reinterpret_cast<int32_t*>(block);
    block += sizeof(int32_t) * count;
    m_SubtreeEnds = reinterpret_cast<int32_t*>(block);
    block += sizeof(int32_t) * count;
    m_Capacity = capacity;
}

void TransformHierarchyArrays::AppendNode(const TransformNodeColumns& from, int index)
{
    const int to = m_Count++;
    ++m_Live;
    Transform& transform = *from.m_Transforms[index];
    m_Transforms[to] = &transform;
    m_Rotations[to] = from.m_Rotations[index];
    m_PositionsAndStates[to] = from.m_PositionsAndStates[index];
    m_Scales[to] = from.m_Scales[index];
    m_WorldMatrices[to] = from.m_WorldMatrices[index];
    TransformNodeState& state = StateAt(to);
    state.flags &= ~kNodeBeingOrdered;
    m_InvalidCount += (state.flags & kNodeMatrixValid) == 0;
    if ((state.flags & kNodeHasChangeListeners) != 0 || (state.pending & kHierarchyChanges) != 0)
        m_MayHaveMessages = true;
    PointTransformAt(transform, to);
}

// Children whose parent reference agrees are placed in list order; null
// entries are passed over and an entry repeated in a list is placed once.
// Every listed node is left marked as being ordered; false, with no node
// marked, when a list names a child whose parent reference is another one.
bool TransformHierarchyArrays::ListDepthFirst(Transform& top, ListedNodes& listed)
{
    DynamicArray<Transform*>& nodes = listed.nodes;
    DynamicArray<int32_t>& parents = listed.parents;
    DynamicArray<int32_t>& ends = listed.ends;
    DynamicArray<OrderFrame> stack(kMemTempAllocId);
    bool regular = true;
    nodes.push_back(&top);
    parents.push_back(-1);
    ends.push_back(0);
    top.NodeFlags() |= kNodeBeingOrdered;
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
    }
    return regular;
}

TransformHierarchyArrays* TransformHierarchyArrays::Order(Transform& root)
{
    TransformHierarchyArrays* arrays = root.m_Hierarchy;
    if (arrays->m_Owner == &root && arrays->m_Ordered)
    {
        arrays->m_MoveWork = 0;
        return arrays;
    }
    ListedNodes listed;
    if (!ListDepthFirst(root, listed))
        return nullptr;

    const DynamicArray<Transform*>& nodes = listed.nodes;
    if (arrays->m_Owner != &root)
        arrays = Create(&root, root.GetMemoryLabel());
    const int count = static_cast<int>(nodes.size());
    const int oldCount = arrays->m_Count;
    const TransformNodeColumns old = arrays->SwapBlock(GrownCapacity(arrays->m_Capacity, count));
    arrays->m_Count = 0;
    arrays->m_Live = 0;
    arrays->m_InvalidCount = 0;
    for (int i = 0; i < count; ++i)
    {
        Transform& node = *nodes[static_cast<size_t>(i)];
        TransformHierarchyArrays* source = node.m_Hierarchy;
        const int index = node.m_HierarchyIndex;
        arrays->AppendNode(source == arrays ? old : *source, index);
        arrays->m_Parents[i] = listed.parents[static_cast<size_t>(i)];
        arrays->m_SubtreeEnds[i] = listed.ends[static_cast<size_t>(i)];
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
            TransformHierarchyArrays* own = Create(stray, arrays->m_Label, 1);
            own->AppendNode(old, i);
            own->m_Parents[0] = -1;
            own->m_SubtreeEnds[0] = 1;
            own->MarkUnordered();
        }
    }
    LabelFree(old.m_Block, arrays->m_Label);
    arrays->m_Owner = &root;
    arrays->MarkOrderedAsItIs();
    arrays->m_Disorder = 0;
    arrays->m_MoveWork = 0;
    return arrays;
}

TransformHierarchyArrays* TransformHierarchyArrays::OrderForPass(Transform& root)
{
    TransformHierarchyArrays* arrays = root.m_Hierarchy;
    if (arrays->m_Owner == &root && arrays->m_ParentsFirst && !arrays->HasDisorderToOrder())
    {
        arrays->m_MoveWork = 0;
        return arrays;
    }
    return Order(root);
}

void TransformHierarchyArrays::Reserve(int count)
{
    if (count <= m_Capacity)
        return;
    const TransformNodeColumns old = SwapBlock(GrownCapacity(m_Capacity, count));
    MoveColumns(*this, 0, old, 0, m_Count);
    RepointTransforms(0, m_Count);
    LabelFree(old.m_Block, m_Label);
}

void TransformHierarchyArrays::PointTransformAt(Transform& transform, int index)
{
    transform.m_Hierarchy = this;
    transform.m_HierarchyIndex = index;
    transform.m_WorldMatrix = &m_WorldMatrices[index];
    ChangeLayout();
}

void TransformHierarchyArrays::RepointTransforms(int begin, int end)
{
    for (int i = begin; i < end; ++i)
    {
        if (Transform* transform = m_Transforms[i])
            PointTransformAt(*transform, i);
    }
}

// A set in parents-first order holds only its owner's tree, so a new parent
// in another set lies outside the subtree; in the same set, an ordered one
// answers by the subtree's range and another by a walk up from the parent.
TransformHierarchyArrays::SubtreeMove TransformHierarchyArrays::PlanSubtreeMove(const Transform& transform,
                                                                                const Transform* newParent)
{
    const TransformHierarchyArrays* from = transform.m_Hierarchy;
    const TransformHierarchyArrays* to = newParent != nullptr ? newParent->m_Hierarchy : nullptr;
    if (!from->m_ParentsFirst || from->m_Owner == nullptr ||
        (to != nullptr && (!to->m_ParentsFirst || to->m_Owner == nullptr)))
        return SubtreeMove::kLeftToOrdering;
    const int index = transform.m_HierarchyIndex;
    if (index == 0 && to == nullptr)
        return from->m_Ordered ? SubtreeMove::kShiftRange : SubtreeMove::kLeftToOrdering;
    if (from->m_Ordered && (to == nullptr || to->m_Ordered))
    {
        const int end = from->m_SubtreeEnds[index];
        const int moved = end - index;
        if (to == from && newParent->m_HierarchyIndex >= index && newParent->m_HierarchyIndex < end)
            return SubtreeMove::kLeftToOrdering;
        bool shifts = index == 0 || (from->m_Count - end <= moved + kMoveBudgetSlack &&
                                     from->MoveFitsBudget(end, 0, from->m_Parents[index]));
        if (shifts && to != nullptr)
        {
            const int parentEnd = to->m_SubtreeEnds[newParent->m_HierarchyIndex];
            shifts = to->m_Count - parentEnd <= moved + kMoveBudgetSlack &&
                     to->MoveFitsBudget(parentEnd, moved, newParent->m_HierarchyIndex);
        }
        if (shifts)
            return SubtreeMove::kShiftRange;
    }
    else if (to == from)
    {
        for (const Transform* level = newParent; level != nullptr; level = level->m_Father)
        {
            if (level == &transform)
                return SubtreeMove::kLeftToOrdering;
        }
    }
    // Copies stop where the next pass orders the set anyway, so that moves
    // with no pass between them grow the arrays by no more than a share.
    if (from->HasDisorderToOrder() || (to != nullptr && to->HasDisorderToOrder()))
        return SubtreeMove::kLeftToOrdering;
    // Copying whole sets only into sets not much smaller keeps a hierarchy
    // linked one set at a time from copying a node more than a few times.
    if (index == 0 && from->m_Live > to->m_Live + kMoveBudgetSlack)
        return SubtreeMove::kLeftToOrdering;
    return SubtreeMove::kCopyToEnd;
}

bool TransformHierarchyArrays::MoveFitsBudget(int rangeEnd, int moved, int ancestor) const
{
    const int budget = m_Count + kMoveBudgetSlack - m_MoveWork;
    int work = m_Count - rangeEnd + moved;
    for (; ancestor >= 0 && work <= budget; ancestor = m_Parents[ancestor])
        ++work;
    return work <= budget;
}

// The re-linking marked both sets unordered; the move puts them back in the
// order the plan promised.
void TransformHierarchyArrays::MoveSubtree(Transform& transform, Transform* newParent, SubtreeMove plan)
{
    if (plan == SubtreeMove::kShiftRange)
        ShiftSubtree(transform, newParent);
    else if (plan == SubtreeMove::kCopyToEnd)
        CopySubtreeToEnd(transform, newParent);
}

// A set in order holds only its owner's tree, so a transform at node 0 is
// that root and its whole set moves as it is.
void TransformHierarchyArrays::ShiftSubtree(Transform& transform, Transform* newParent)
{
    TransformHierarchyArrays* from = transform.m_Hierarchy;
    const int index = transform.m_HierarchyIndex;
    TransformHierarchyArrays* moved = index == 0 ? from : ExtractSubtree(*from, index);
    if (moved != from)
        from->MarkOrderedAsItIs();
    if (newParent == nullptr)
    {
        moved->MarkOrderedAsItIs();
        return;
    }
    TransformHierarchyArrays* to = newParent->m_Hierarchy;
    to->InsertAsLastChild(*moved, newParent->m_HierarchyIndex);
    to->MarkOrderedAsItIs();
    Destroy(moved);
}

// The subtree's lists were not touched by the re-linking, and every other
// change of a list unorders its set, so they hold exactly the subtree. Its
// nodes land depth first behind the last node, the top one under the new
// parent, which comes earlier: parents still come first. Node 0's subtree
// end stays the count, so that a scan of the whole set reads every node.
void TransformHierarchyArrays::CopySubtreeToEnd(Transform& transform, Transform* newParent)
{
    TransformHierarchyArrays* from = transform.m_Hierarchy;
    ListedNodes listed;
    if (!ListDepthFirst(transform, listed))
        return;
    const int count = static_cast<int>(listed.nodes.size());
    TransformHierarchyArrays* to = newParent != nullptr ? newParent->m_Hierarchy : Create(&transform, from->m_Label);
    to->Reserve(to->m_Count + count);
    const int base = to->m_Count;
    for (int i = 0; i < count; ++i)
    {
        const int index = listed.nodes[static_cast<size_t>(i)]->m_HierarchyIndex;
        to->AppendNode(*from, index);
        to->m_Parents[base + i] = i == 0 ? (newParent != nullptr ? newParent->m_HierarchyIndex : -1)
                                         : base + listed.parents[static_cast<size_t>(i)];
        to->m_SubtreeEnds[base + i] = base + listed.ends[static_cast<size_t>(i)];
        from->MakeHole(index);
    }
    to->m_SubtreeEnds[0] = to->m_Count;
    if (newParent != nullptr)
    {
        to->m_Ordered = false;
        to->m_ParentsFirst = true;
        to->m_Disorder += count;
    }
    else
        to->MarkOrderedAsItIs();
    if (from->m_Live == 0)
    {
        Destroy(from);
        return;
    }
    from->m_ParentsFirst = true;
    from->m_Ordered = false;
    from->m_Disorder += count;
}

void TransformHierarchyArrays::MakeHole(int index)
{
    TransformNodeState& state = StateAt(index);
    m_InvalidCount -= (state.flags & kNodeMatrixValid) == 0;
    state = TransformNodeState{0, 0, 0, kNodeMatrixValid};
    m_Transforms[index] = nullptr;
    m_Parents[index] = -1;
    m_SubtreeEnds[index] = index + 1;
    --m_Live;
    ChangeLayout();
}

TransformHierarchyArrays* TransformHierarchyArrays::ExtractSubtree(TransformHierarchyArrays& from, int index)
{
    const int count = from.m_SubtreeEnds[index] - index;
    TransformHierarchyArrays* arrays = Create(from.m_Transforms[index], from.m_Label);
    arrays->SwapBlock(count);
    MoveColumns(*arrays, 0, from, index, count);
    arrays->m_Parents[0] = -1;
    int invalid = 0;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            arrays->m_Parents[i] -= index;
        arrays->m_SubtreeEnds[i] -= index;
        invalid += (arrays->StateAt(i).flags & kNodeMatrixValid) == 0;
    }
    arrays->m_InvalidCount = invalid;
    from.m_InvalidCount -= invalid;
    arrays->m_Count = count;
    arrays->m_Live = count;
    arrays->RepointTransforms(0, count);
    from.RemoveRange(index, count);
    return arrays;
}

// Nodes after the range move down over it; nothing after it has a parent
// inside it, since the range is a whole subtree.
void TransformHierarchyArrays::RemoveRange(int begin, int count)
{
    for (int ancestor = m_Parents[begin]; ancestor >= 0; ancestor = m_Parents[ancestor])
    {
        m_SubtreeEnds[ancestor] -= count;
        ++m_MoveWork;
    }
    const int end = begin + count;
    const int tail = m_Count - end;
    m_MoveWork += tail;
    MoveColumns(*this, begin, *this, end, tail);
    for (int i = begin; i < begin + tail; ++i)
    {
        if (m_Parents[i] >= end)
            m_Parents[i] -= count;
        m_SubtreeEnds[i] -= count;
    }
    m_Count -= count;
    m_Live -= count;
    ChangeLayout();
    RepointTransforms(begin, m_Count);
}

// The new last child's subtree starts where the parent's ends; only the
// parent and its ancestors grow around it.
void TransformHierarchyArrays::InsertAsLastChild(TransformHierarchyArrays& from, int parent)
{
    const int count = from.m_Count;
    Reserve(m_Count + count);
    const int begin = m_SubtreeEnds[parent];
    MoveColumns(*this, begin + count, *this, begin, m_Count - begin);
    for (int i = begin + count; i < m_Count + count; ++i)
    {
        if (m_Parents[i] >= begin)
            m_Parents[i] += count;
        m_SubtreeEnds[i] += count;
    }
    for (int ancestor = parent; ancestor >= 0; ancestor = m_Parents[ancestor])
    {
        m_SubtreeEnds[ancestor] += count;
        ++m_MoveWork;
    }
    m_MoveWork += m_Count - begin + count;
    MoveColumns(*this, begin, from, 0, count);
    m_Parents[begin] = parent;
    for (int i = begin; i < begin + count; ++i)
    {
        if (i > begin)
            m_Parents[i] += begin;
        m_SubtreeEnds[i] += begin;
    }
    m_Count += count;
    m_Live += count;
    m_InvalidCount += from.m_InvalidCount;
    m_MayHaveMessages |= from.m_MayHaveMessages;
    RepointTransforms(begin, m_Count);
    from.m_Count = 0;
    from.m_Live = 0;
    from.m_InvalidCount = 0;
}

uint8_t TransformHierarchyArrays::CombineTypeBits(uint8_t bits, int index) const
{
    uint8_t mirrored = 0;
    if (bits & kOddNegativeScaleTransform)
    {
        for (int level = index; level >= 0; level = m_Parents[level])
            mirrored ^= StateAt(level).localType & kOddNegativeScaleTransform;
    }
    return FinishTransformTypeBits(bits, mirrored);
}

// The same product and bits as the walk up the parents, so the stored
// matrices do not depend on which of the two computed them. The columns are
// held in locals: the state stores are bytes, which may alias anything, and
// would otherwise make every node load the column pointers again.
[[gnu::always_inline]] inline void TransformHierarchyArrays::UpdateWorldMatricesInRange(int begin, int end)
{
    Matrix4x4f* const worlds = m_WorldMatrices;
    const Quaternionf* const rotations = m_Rotations;
    TransformPositionAndState* const nodes = m_PositionsAndStates;
    const Vector3f* const scales = m_Scales;
    const int32_t* const parents = m_Parents;
    for (int i = begin; i < end; ++i)
    {
        TransformNodeState& state = nodes[i].state;
        const uint8_t flags = state.flags;
        if (flags & kNodeMatrixValid)
            continue;
        uint8_t bits = state.localType;
        const int parent = parents[i];
        if (parent >= 0)
        {
            MultiplyByTRS3x4(worlds[parent], nodes[i].position, rotations[i], bits != 0 ? &scales[i] : nullptr,
                             worlds[i]);
            bits |= nodes[parent].state.cachedType;
        }
        else
            CalculateLocalMatrix(nodes[i].position, rotations[i], scales[i], bits, worlds[i]);
        state.cachedType = (bits & kOddNegativeScaleTransform) != 0 ? CombineTypeBits(bits, i)
                                                                     : FinishTransformTypeBits(bits, 0);
        // Ancestors of an invalid node were invalid too and came first, so
        // no marked ancestor is left above a valid matrix.
        state.flags = static_cast<uint8_t>((flags | kNodeMatrixValid) & ~kNodeSubtreeAlreadyInvalid);
    }
}

void TransformHierarchyArrays::UpdateWorldMatricesPortably(int begin, int end)
{
    UpdateWorldMatricesInRange(begin, end);
}

// Three-operand instructions need none of the register copies of the
// two-operand ones: a fifth fewer instructions per node. Fused multiply-adds
// stay out, so that every processor stores the same bits.
[[gnu::target("avx2")]] void TransformHierarchyArrays::UpdateWorldMatricesWithAvx2(int begin, int end)
{
    UpdateWorldMatricesInRange(begin, end);
}

// A pass from the root (or from its first child, the root being valid) to
// the end leaves the whole set valid.
void TransformHierarchyArrays::UpdateWorldMatrices(int begin, int end)
{
    MOXEL_ASSERT(begin >= 0 && begin <= end && end <= m_Count);
    MOXEL_ASSERT(begin == end || m_Parents[begin] < 0 ||
                 (m_PositionsAndStates[m_Parents[begin]].state.flags & kNodeMatrixValid) != 0);
    // Asked at the first pass rather than chosen while the program is
    // relocated, which runs before the sanitizers' runtimes are set up.
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2)
        UpdateWorldMatricesWithAvx2(begin, end);
    else
        UpdateWorldMatricesPortably(begin, end);
    if (begin <= 1 && end == m_Count && m_ParentsFirst && (m_PositionsAndStates[0].state.flags & kNodeMatrixValid) != 0)
        m_InvalidCount = 0;
}

bool TransformHierarchyArrays::HasDisorderToOrder() const { return m_Disorder * kDisorderShare > m_Count; }

void TransformHierarchyArrays::MarkOrderedAsItIs()
{
    m_Ordered = true;
    m_ParentsFirst = true;
    m_OrderedEnd = m_Count;
}

void TransformHierarchyArrays::MarkAllMatricesValid()
{
    MOXEL_ASSERT(m_ParentsFirst);
    MOXEL_ASSERT(std::all_of(m_PositionsAndStates, m_PositionsAndStates + m_Count,
                             [](const TransformPositionAndState& node) {
                                 return (node.state.flags & kNodeMatrixValid) != 0;
                             }));
    m_InvalidCount = 0;
}

bool TransformHierarchyArrays::IsSubtreeSilent(int index)
{
    if (!m_MayHaveMessages)
        return true;
    const int end = m_SubtreeEnds[index];
    for (int i = index; i < end; ++i)
    {
        if ((StateAt(i).flags & kNodeHasChangeListeners) != 0 || (StateAt(i).pending & kHierarchyChanges) != 0)
            return false;
    }
    if (index == 0 && end == m_Count)
        m_MayHaveMessages = false;
    return true;
}

void TransformHierarchyArrays::InvalidateSubtreeSilently(int index)
{
    // Counted aside: the state stores could alias the count.
    int invalidated = 0;
    const int end = m_SubtreeEnds[index];
    for (int i = index; i < end; ++i)
    {
        invalidated += (StateAt(i).flags & kNodeMatrixValid) != 0;
        StateAt(i).pending = 0;
        StateAt(i).flags = static_cast<uint8_t>((StateAt(i).flags & ~kNodeMatrixValid) | kNodeSubtreeAlreadyInvalid);
    }
    m_InvalidCount += invalidated;
}

// A node's subtree is invalid as a whole once the node is marked, so in
// parents-first order a node is reached by the invalidation when it is
// pending or its parent is marked. A node marked by an earlier notification
// has its whole subtree invalid already, with nothing pending, so passing
// through it again changes nothing. Holes have no parent and nothing pending.
bool TransformHierarchyArrays::InvalidatePendingSubtreesSilently()
{
    MOXEL_ASSERT(m_ParentsFirst);
    if (!IsSubtreeSilent(0))
        return false;
    int invalidated = 0;
    for (int i = 0; i < m_Count; ++i)
    {
        TransformNodeState& state = StateAt(i);
        const int parent = m_Parents[i];
        if (state.pending == 0 && (parent < 0 || (StateAt(parent).flags & kNodeSubtreeAlreadyInvalid) == 0))
            continue;
        invalidated += (state.flags & kNodeMatrixValid) != 0;
        state.pending = 0;
        state.flags = static_cast<uint8_t>((state.flags & ~kNodeMatrixValid) | kNodeSubtreeAlreadyInvalid);
    }
    m_InvalidCount += invalidated;
    return true;
}
