// What a state machine hands a blend tree per motion set and gets back: the
// input (the parameter table and values), the output (leaves, each a clip
// ID with its weight, time scale, mirror flag and cycle offset, and the
// tree's duration) and the per-node weights. EvaluateBlendTree fills the
// output from a tree whose root is a leaf; a tree with blend nodes yields
// no leaves yet.
#pragma once

#include <cstdint>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
struct BlendTreeInput
{
    const ValueArrayConstant* valuesConstant = nullptr;
    const ValueArray* values = nullptr;
};

// Leaves in node order; the first whose clip ID is kNoBlendID ends them.
struct BlendTreeOutput
{
    uint32_t capacity = 0;
    uint32_t* clipID = nullptr;
    float* weight = nullptr;
    float* timeScale = nullptr;
    bool* mirror = nullptr;
    float* cycleOffset = nullptr;
    // The sum over the leaves of |clip length × the node's duration factor| × weight.
    float duration = 0.0f;
};

struct BlendTreeNodeWorkspace
{
    uint32_t nodeCount = 0;
    float* weights = nullptr;
};

// Each null when the allocator refuses (nothing is left allocated); each
// destroy accepts null.
BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendTreeNodeWorkspace* CreateBlendTreeNodeWorkspace(uint32_t nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeNodeWorkspace(BlendTreeNodeWorkspace* workspace, memory::Allocator& allocator);

// The tree's leaves of positive weight into `output` (at most its
// capacity), the rest ended by kNoBlendID. `clips` holds `clipCount` clip
// constants by controller clip index; leaf L's clip is clip indexOffset + L
// (null or past the end: a length of 0).
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeNodeWorkspace& workspace, const ClipMuscleConstant* const* clips, uint32_t clipCount,
                       uint32_t indexOffset);
}  // namespace kinetra
