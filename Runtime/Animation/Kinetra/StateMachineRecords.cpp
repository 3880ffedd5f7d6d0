// Creating and destroying a state machine's memory, output and workspace.
#include "Runtime/Animation/Kinetra/StateMachineRecords.h"

#include <algorithm>

namespace kinetra
{
// Builds the memory, output and workspace that evaluating one StateMachineConstant needs, sized by
// its motion set count and, for the workspace, its largest blend tree. Each Create function
// returns null when an allocation fails, after releasing what it had already taken, so a caller
// gets a whole record or nothing. Each Destroy function accepts null and needs the allocator the
// record was created with; two of them also serve as the clean-up for half-built records.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    auto* memory = NewInArena<StateMachineMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    if (!memory->m_MotionSetAutoWeightArray.Resize(allocator, constant.m_MotionSetCount))
    {
        allocator.Deallocate(memory);
        return nullptr;
    }
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    // The index is copied as stored, so code that reads it must check it against the state count
    // first.
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    DeallocateIfAny(allocator, memory->m_MotionSetAutoWeightArray.begin());
    allocator.Deallocate(memory);
}

namespace
{
// The five arrays run in parallel, one element per clip, and share this one capacity. A failure is
// only reported; the caller then destroys the whole output.
bool AllocateClipList(StateClipList& list, uint32_t capacity, memory::Allocator& allocator)
{
    list.capacity = capacity;
    return NewArraysInArena(allocator, capacity, list.clipIndex, list.weight, list.timeScale, list.mirror,
                            list.cycleOffset);
}

void FreeClipList(StateClipList& list, memory::Allocator& allocator)
{
    DeallocateArrays(allocator, list.clipIndex, list.weight, list.timeScale, list.mirror, list.cycleOffset);
}
}  // namespace

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t capacity,
                                             memory::Allocator& allocator)
{
    auto* output = NewInArena<StateMachineOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    const uint32_t sets = constant.m_MotionSetCount;
    // Set before any list is allocated, because DestroyStateMachineOutput takes its loop bound
    // from here when creation fails halfway.
    output->motionSetCount = sets;
    output->current.clipLists = NewArrayInArena<StateClipList>(allocator, sets);
    output->next.clipLists = NewArrayInArena<StateClipList>(allocator, sets);
    // Without motion sets there is nothing to allocate, so null list arrays don't count as a
    // failure then.
    bool complete = sets == 0 || (output->current.clipLists != nullptr && output->next.clipLists != nullptr);
    // Stops at the first failure. With 3 sets and a failure at set 1, set 2 is never filled, yet
    // the clean-up still visits it, so a newly created list must already be fit to free.
    for (uint32_t set = 0; complete && set < sets; ++set)
        complete = AllocateClipList(output->current.clipLists[set], capacity, allocator) &&
                   AllocateClipList(output->next.clipLists[set], capacity, allocator);
    if (!complete)
    {
        DestroyStateMachineOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    for (uint32_t set = 0; set < output->motionSetCount; ++set)
    {
        // Either list array can be null when this runs on a half-built output, so each is tested
        // separately. The arrays inside the lists go first, since the lists hold the only pointers
        // to them.
        if (output->next.clipLists != nullptr)
            FreeClipList(output->next.clipLists[set], allocator);
        if (output->current.clipLists != nullptr)
            FreeClipList(output->current.clipLists[set], allocator);
    }
    DeallocateIfAny(allocator, output->current.clipLists);
    DeallocateIfAny(allocator, output->next.clipLists);
    allocator.Deallocate(output);
}

// Takes the maximum over the trees that the states' motion sets refer to, so trees of 3, 7 and 5
// nodes give 7. The result is 0 when no tree is found.
uint32_t GetLargestBlendTreeNodeCount(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    for (const OffsetPtr<StateConstant>& pointer : constant.m_StateConstantArray)
    {
        const StateConstant* state = pointer.Get();
        if (state == nullptr)
            continue;
        for (int32_t index : state->m_BlendTreeConstantIndexArray)
        {
            // An index outside the state's tree array is skipped: with 2 trees, only 0 and 1 are
            // looked up, and −1 adds nothing.
            if (index < 0 || static_cast<uint32_t>(index) >= state->m_BlendTreeConstantArray.size())
                continue;
            if (const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[static_cast<uint32_t>(index)].Get())
                largest = std::max(largest, tree->m_NodeArray.size());
        }
    }
    return largest;
}

// Makes only the blend tree part; the parameter table and trigger bytes must still be set before
// evaluation.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t capacity,
                                                   memory::Allocator& allocator)
{
    auto* workspace = NewInArena<StateMachineWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    // Sizing for the largest tree lets the same scratch serve whichever state is evaluated.
    workspace->blendTrees = CreateBlendTreeWorkspaceSet(constant.m_MotionSetCount,
                                                        GetLargestBlendTreeNodeCount(constant), capacity, allocator);
    // Null means a failed allocation here, since zero motion sets still yield an empty set.
    if (workspace->blendTrees == nullptr)
    {
        allocator.Deallocate(workspace);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroyBlendTreeWorkspaceSet(workspace->blendTrees, allocator);
    allocator.Deallocate(workspace);
}

BlendTreeWorkspaceSet* CreateBlendTreeWorkspaceSet(uint32_t motionSetCount, uint32_t nodeCount, uint32_t capacity,
                                                   memory::Allocator& allocator)
{
    auto* set = NewInArena<BlendTreeWorkspaceSet>(allocator);
    // Covers two cases: null after a failed allocation, or a set without arrays when there are no
    // motion sets.
    if (set == nullptr || motionSetCount == 0)
        return set;
    // The pointers start as null so that the clean-up can tell entries never created from real
    // ones.
    set->parameters = NewArrayInArena<BlendTreeParameters*>(allocator, motionSetCount, nullptr);
    set->leafLists = NewArrayInArena<BlendLeafList*>(allocator, motionSetCount, nullptr);
    set->scratches = NewArrayInArena<BlendTreeScratch*>(allocator, motionSetCount, nullptr);
    set->motionSetCount = motionSetCount;
    bool complete = set->parameters != nullptr && set->leafLists != nullptr && set->scratches != nullptr;
    for (uint32_t i = 0; complete && i < motionSetCount; ++i)
    {
        set->parameters[i] = CreateBlendTreeParameters(allocator);
        set->leafLists[i] = CreateBlendLeafList(capacity, allocator);
        set->scratches[i] = CreateBlendTreeScratch(nodeCount, allocator);
        // Checked after all three creations, so a failing entry may be partly filled; the clean-up
        // releases what exists and passes null for the rest.
        complete = set->parameters[i] != nullptr && set->leafLists[i] != nullptr && set->scratches[i] != nullptr;
    }
    if (!complete)
    {
        DestroyBlendTreeWorkspaceSet(set, allocator);
        return nullptr;
    }
    return set;
}

void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // Entries are destroyed before the arrays that hold their pointers.
    for (uint32_t i = 0; i < set->motionSetCount; ++i)
    {
        if (set->parameters != nullptr)
            DestroyBlendTreeParameters(set->parameters[i], allocator);
        if (set->leafLists != nullptr)
            DestroyBlendLeafList(set->leafLists[i], allocator);
        if (set->scratches != nullptr)
            DestroyBlendTreeScratch(set->scratches[i], allocator);
    }
    DeallocateIfAny(allocator, set->parameters);
    DeallocateIfAny(allocator, set->leafLists);
    DeallocateIfAny(allocator, set->scratches);
    allocator.Deallocate(set);
}
}  // namespace kinetra
