// The blend-tree records of a motion set and the evaluation of leaf trees.
#include "Runtime/Animation/Kinetra/BlendTreeWorkspace.h"

#include <algorithm>
#include <cmath>

namespace kinetra
{
BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator) { return NewInArena<BlendTreeInput>(allocator); }

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator) { DeallocateIfAny(allocator, input); }

BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator)
{
    auto* output = NewInArena<BlendTreeOutput>(allocator);
    if (output == nullptr || capacity == 0)
        return output;
    output->capacity = capacity;
    if (!NewArraysInArena(allocator, capacity, output->clipID, output->weight, output->timeScale, output->mirror,
                          output->cycleOffset))
    {
        DestroyBlendTreeOutput(output, allocator);
        return nullptr;
    }
    std::fill_n(output->clipID, capacity, kNoBlendID);
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DeallocateArrays(allocator, output->clipID, output->weight, output->timeScale, output->mirror, output->cycleOffset);
    allocator.Deallocate(output);
}

BlendTreeNodeWorkspace* CreateBlendTreeNodeWorkspace(uint32_t nodeCount, memory::Allocator& allocator)
{
    auto* workspace = NewInArena<BlendTreeNodeWorkspace>(allocator);
    if (workspace == nullptr || nodeCount == 0)
        return workspace;
    workspace->weights = NewArrayInArena<float>(allocator, nodeCount, 0.0f);
    if (workspace->weights == nullptr)
    {
        allocator.Deallocate(workspace);
        return nullptr;
    }
    workspace->nodeCount = nodeCount;
    return workspace;
}

void DestroyBlendTreeNodeWorkspace(BlendTreeNodeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DeallocateIfAny(allocator, workspace->weights);
    allocator.Deallocate(workspace);
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput&, BlendTreeOutput& output,
                       BlendTreeNodeWorkspace& workspace, const ClipMuscleConstant* const* clips, uint32_t clipCount,
                       uint32_t indexOffset)
{
    for (uint32_t i = 0; i < output.capacity; ++i)
        output.clipID[i] = kNoBlendID;
    output.duration = 0.0f;
    const BlendTreeNodeConstant* root = tree.m_NodeArray.size() != 0 ? tree.m_NodeArray[0].Get() : nullptr;
    if (root == nullptr || !root->IsLeaf() || output.capacity == 0)
        return;
    if (workspace.nodeCount != 0)
        workspace.weights[0] = 1.0f;
    output.clipID[0] = root->m_ClipID;
    output.weight[0] = 1.0f;
    output.timeScale[0] = root->PlaybackRate();
    output.mirror[0] = root->m_Mirror;
    output.cycleOffset[0] = root->m_CycleOffset;
    const ClipMuscleConstant* clip = indexOffset < clipCount && clips != nullptr ? clips[indexOffset] : nullptr;
    const float length = clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
    output.duration = std::fabs(length * root->m_Duration);
}
}  // namespace kinetra
