// The blend trees of a state: nodes in an array whose root is node 0 and
// whose children come after their parent, leaves naming a clip, inner nodes
// mixing their children in one or two dimensions or directly by one value
// each; and per motion set the clip IDs of a tree's leaves. The node record
// is stored with version 2; version 1 kept the 1D thresholds in the node.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "Runtime/Animation/Kinetra/BlobTransfers.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

class ConvertingReadTransfer;

namespace kinetra
{
// An inner node's clip ID, and a node's blend parameter that is not given.
constexpr uint32_t kNoBlendID = 0xFFFFFFFFu;

enum BlendTreeType : uint32_t
{
    kBlend1D = 0,
    kBlendSimpleDirectional2D = 1,
    kBlendFreeformDirectional2D = 2,
    kBlendFreeformCartesian2D = 3,
    kBlendDirect = 4,
};

struct Blend1dDataConstant
{
    DECLARE_SERIALIZE(Blend1dDataConstant)

    // Per child, the parameter value of its full weight.
    OffsetPtrArray<float> m_ChildThresholdArray;
};

struct MotionNeighborList
{
    DECLARE_SERIALIZE(MotionNeighborList)

    OffsetPtrArray<uint32_t> m_NeighborArray;
};

struct Blend2dDataConstant
{
    DECLARE_SERIALIZE(Blend2dDataConstant)

    OffsetPtrArray<Vector2f> m_ChildPositionArray;
    OffsetPtrArray<float> m_ChildMagnitudeArray;
    // One entry per ordered pair of children.
    OffsetPtrArray<Vector2f> m_ChildPairVectorArray;
    OffsetPtrArray<float> m_ChildPairAvgMagInvArray;
    OffsetPtrArray<MotionNeighborList> m_ChildNeighborListArray;
};

struct BlendDirectDataConstant
{
    DECLARE_SERIALIZE(BlendDirectDataConstant)

    // Per child, the ID of the float value that gives its weight.
    OffsetPtrArray<uint32_t> m_ChildBlendEventIDArray;
    bool m_NormalizedBlendValues = false;
};

struct BlendTreeNodeConstant
{
    DECLARE_SERIALIZE(BlendTreeNodeConstant)

    uint32_t m_BlendType = kBlend1D;
    uint32_t m_BlendEventID = kNoBlendID;
    uint32_t m_BlendEventYID = kNoBlendID;
    OffsetPtrArray<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    OffsetPtr<BlendDirectDataConstant> m_BlendDirectData;
    // A leaf's clip; kNoBlendID for an inner node.
    uint32_t m_ClipID = kNoBlendID;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    bool IsLeaf() const { return m_ClipID != kNoBlendID; }
    // A leaf plays at 1 / its duration factor, at 1 for a factor of 0.
    float PlaybackRate() const { return m_Duration == 0.0f ? 1.0f : 1.0f / m_Duration; }
};

struct BlendTreeConstant
{
    DECLARE_SERIALIZE(BlendTreeConstant)

    OffsetPtrArray<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
};

struct LeafInfoConstant
{
    DECLARE_SERIALIZE(LeafInfoConstant)

    // The leaves' clip IDs in node order; leaf L's clip is entry m_IndexOffset + L of the clip list.
    OffsetPtrArray<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
};

// The most clips the tree blends at once: a 1D node blends two neighbouring
// children, every other node all of them. Computed in node order without
// recursion; 0 for a tree without nodes. The tree must have passed
// CheckBlendTree.
uint32_t GetMaxBlendedClipCount(const BlendTreeConstant& tree);

// Empty when every node is present, every child index lies after its parent
// inside the node array and the node's data holds one entry per child (and
// one per ordered pair of children in the 2D pair arrays); else the fault.
std::string CheckBlendTree(const BlendTreeConstant& tree);

template <class TransferFunction>
void Blend1dDataConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ChildThresholdArray);
}

template <class TransferFunction>
void MotionNeighborList::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_NeighborArray);
}

template <class TransferFunction>
void Blend2dDataConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ChildPositionArray);
    TRANSFER(m_ChildMagnitudeArray);
    TRANSFER(m_ChildPairVectorArray);
    TRANSFER(m_ChildPairAvgMagInvArray);
    TRANSFER(m_ChildNeighborListArray);
}

template <class TransferFunction>
void BlendDirectDataConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ChildBlendEventIDArray);
    TRANSFER(m_NormalizedBlendValues);
    transfer.Align();
}

template <class TransferFunction>
void BlendTreeNodeConstant::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(m_BlendType);
    TRANSFER(m_BlendEventID);
    TRANSFER(m_BlendEventYID);
    TRANSFER(m_ChildIndices);
    TRANSFER(m_Blend1dData);
    TRANSFER(m_Blend2dData);
    TRANSFER(m_BlendDirectData);
    TRANSFER(m_ClipID);
    TRANSFER(m_Duration);
    TRANSFER(m_CycleOffset);
    TRANSFER(m_Mirror);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Version 1 stored the thresholds in the node itself.
        if (transfer.IsStoredVersion(1))
        {
            if (m_Blend1dData.IsNull())
            {
                if (memory::Allocator* allocator = transfer.GetAllocator())
                    m_Blend1dData = NewInArena<Blend1dDataConstant>(*allocator);
            }
            if (Blend1dDataConstant* data = m_Blend1dData.Get())
                transfer.Transfer(data->m_ChildThresholdArray, "m_ChildThresholdArray");
        }
    }
}

template <class TransferFunction>
void BlendTreeConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_NodeArray);
}

template <class TransferFunction>
void LeafInfoConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_IDArray);
    TRANSFER(m_IndexOffset);
}
}  // namespace kinetra
