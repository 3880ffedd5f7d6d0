// The skeleton of an animated hierarchy and its poses: nodes whose parent
// comes before them (node 0 the root), one name hash per node, per-node
// rotation axes with limits, and a pose as one transform per node. The
// operations make, copy and match skeletons in an allocator; none of them
// checks indices, which a constant's validation has done before any use.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobTransfers.h"
#include "Runtime/Animation/Kinetra/MathRecords.h"

namespace kinetra
{
struct Node
{
    DECLARE_SERIALIZE(Node)

    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;
};

struct Limit
{
    DECLARE_SERIALIZE(Limit)

    math::float4 m_Min{1.0f, 1.0f, 1.0f, 1.0f};
    math::float4 m_Max{-1.0f, -1.0f, -1.0f, -1.0f};
};

struct Axes
{
    DECLARE_SERIALIZE(Axes)

    math::float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    math::float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 3;
};

// m_Node and m_ID are stored as two arrays; each keeps the count it was
// read with, and a skeleton whose two counts differ is refused by validation.
struct Skeleton
{
    DECLARE_SERIALIZE(Skeleton)

    OffsetPtrArray<Node> m_Node;
    // Per node, the hash of its path below the avatar's root.
    OffsetPtrArray<uint32_t> m_ID;
    OffsetPtrArray<Axes> m_AxesArray;
};

struct SkeletonPose
{
    DECLARE_SERIALIZE(SkeletonPose)

    OffsetPtrArray<math::xform> m_X;
};

// A skeleton of `nodeCount` nodes (parents and axes −1, IDs 0) and
// `axesCount` default axes; null when the allocator refuses.
Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator);
// Nodes, IDs and axes of `source`; `destination` has at least its counts.
void CopySkeleton(const Skeleton& source, Skeleton& destination);
// One identity transform per node of `skeleton`; null when refused.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
// The first min(source count, destination count) transforms.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
// Each node's transform in the root's space from the local ones: entry 0
// as it is, every further node its parent's global transform applied to its
// local one (scale, then rotation, then translation). `local` and `global`
// may be one pose; both hold the skeleton's node count. A node whose parent
// does not come before it keeps its local transform.
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);

// The first node whose ID is `id`; −1 for none.
int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id);
// For each node i of `a` (map has a's node count), the node of `b` with a's ID of i, or −1.
void BuildSkeletonIndexMap(int32_t* map, const Skeleton& a, const Skeleton& b);
// For each node of `b` (inverse has b's node count), the last node of `a`
// that `map` sends to it, or −1. Map entries outside `b` are skipped.
void InvertSkeletonIndexMap(int32_t* inverse, const int32_t* map, const Skeleton& a, const Skeleton& b);

// Empty when the skeleton is sound, else what is wrong with its first bad
// node: matching node and ID counts, node 0 a root and every other node's
// parent before it, axes indices inside the axes array.
const char* CheckSkeleton(const Skeleton& skeleton, uint32_t& badNode);

template <class TransferFunction>
void Node::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ParentId);
    TRANSFER(m_AxesId);
}

template <class TransferFunction>
void Limit::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Min);
    TRANSFER(m_Max);
}

template <class TransferFunction>
void Axes::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_PreQ);
    TRANSFER(m_PostQ);
    TRANSFER(m_Sgn);
    TRANSFER(m_Limit);
    TRANSFER(m_Length);
    TRANSFER(m_Type);
}

template <class TransferFunction>
void Skeleton::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Node);
    TRANSFER(m_ID);
    TRANSFER(m_AxesArray);
}

template <class TransferFunction>
void SkeletonPose::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_X);
}
}  // namespace kinetra
