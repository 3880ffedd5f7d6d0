// The per-vertex bone influence records that meshes keep and the skinning
// kernels read: two bones (the first two influences, renormalised) and four.
// One bone is an int32 index per vertex.
#pragma once

#include <cstdint>

struct BoneInfluence2
{
    float weight[2] = {0, 0};
    int32_t boneIndex[2] = {0, 0};
};
static_assert(sizeof(BoneInfluence2) == 16);

struct BoneWeight
{
    float weight[4] = {0, 0, 0, 0};
    int32_t boneIndex[4] = {0, 0, 0, 0};
};
static_assert(sizeof(BoneWeight) == 32);
