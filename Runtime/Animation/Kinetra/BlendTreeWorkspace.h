// What a state machine hands a blend tree per motion set and gets back: the
// parameters (the parameter table and values), the leaf list (leaves, each
// a clip ID with its weight, time scale, mirror flag and cycle offset, and
// the tree's blended duration) and the scratch of per-node and per-child
// weights. The five blend types weight a node's children from one or two
// float parameters (1D, simple and freeform directional, freeform
// cartesian) or one parameter per child (direct); a parameter the table
// does not hold counts as 0, as an unset one does.
#pragma once

#include <cstdint>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Numerics/Vector2.h"

namespace kinetra
{
struct BlendTreeParameters
{
    const ValueArrayConstant* valuesConstant = nullptr;
    const ValueArray* values = nullptr;
};

// Leaves in node order; the first whose clip ID is kNoBlendID ends them.
struct BlendLeafList
{
    uint32_t capacity = 0;
    uint32_t* clipID = nullptr;
    float* weight = nullptr;
    float* timeScale = nullptr;
    bool* mirror = nullptr;
    float* cycleOffset = nullptr;
    // The sum over the leaves of |clip length × the node's duration factor|
    // × weight, divided by a total weight below 1; 1 without weight.
    float duration = 0.0f;
};

// Sized by the largest node count of the trees it serves; a node's
// children are fewer than the tree's nodes.
struct BlendTreeScratch
{
    uint32_t nodeCount = 0;
    float* nodeWeights = nullptr;
    float* childWeights = nullptr;
    Vector2f* childInputs = nullptr;
};

// Each null when the allocator refuses (nothing is left allocated); each
// destroy accepts null.
BlendTreeParameters* CreateBlendTreeParameters(memory::Allocator& allocator);
void DestroyBlendTreeParameters(BlendTreeParameters* parameters, memory::Allocator& allocator);
BlendLeafList* CreateBlendLeafList(uint32_t capacity, memory::Allocator& allocator);
void DestroyBlendLeafList(BlendLeafList* list, memory::Allocator& allocator);
BlendTreeScratch* CreateBlendTreeScratch(uint32_t nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeScratch(BlendTreeScratch* scratch, memory::Allocator& allocator);

// The tree's leaves of positive weight into `list`, the rest ended by
// kNoBlendID. Past the list's capacity a leaf replaces the lightest one
// when it weighs more (the order of the others kept). `clips` holds
// `clipCount` clip constants by controller clip index; leaf L (counted in
// node order whatever its weight) uses clip indexOffset + L, a length of 0
// when null or past the end. The tree must have passed CheckBlendTree; a
// tree with more nodes than the scratch yields no leaves.
void EvaluateBlendTreeLeaves(const BlendTreeConstant& tree, const BlendTreeParameters& parameters, BlendLeafList& list,
                             BlendTreeScratch& scratch, const ClipMuscleConstant* const* clips, uint32_t clipCount,
                             uint32_t indexOffset);

// One inner node's child weights by its blend type, into `childWeights`
// (one per child); the direct type and unknown ones give 0 here.
void ComputeBlendTreeWeights(const BlendTreeNodeConstant& node, BlendTreeScratch& scratch, float* childWeights, float x,
                             float y);
// Neighbouring thresholds share the weight between them; at a threshold
// several children hold, the first of them takes it all.
void Compute1DWeights(const Blend1dDataConstant& data, float* weights, float x);
float Get1DChildWeight(const float* thresholds, uint32_t count, uint32_t child, float x);
void ComputeSimpleDirectionalWeights(const Blend2dDataConstant& data, float* weights, float x, float y);
void ComputeFreeformDirectionalWeights(const Blend2dDataConstant& data, float* weights, Vector2f* inputs, float x,
                                       float y);
float GetDirectionalPairWeight(const Blend2dDataConstant& data, const Vector2f* inputs, uint32_t i, uint32_t j, float x,
                               float y);
void ComputeFreeformCartesianWeights(const Blend2dDataConstant& data, float* weights, Vector2f* inputs, float x,
                                     float y);
}  // namespace kinetra
