// The compiled rig of an avatar: the skeleton of the animated hierarchy with
// a pose and the default pose, the node name hashes, the optional human
// description with the index tables between the human skeleton and the
// avatar skeleton, and the skeleton root motion is taken from. Stored with
// version 3; the converting read upgrades versions 1 and 2. Its indices come
// from files: ValidateAvatarConstant checks every one before the constant is
// used, and readers index it without checks afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Animation/Kinetra/Human.h"

namespace kinetra
{
struct AvatarConstant
{
    DECLARE_SERIALIZE(AvatarConstant)

    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    OffsetPtrArray<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    // Per human skeleton node its avatar node; per avatar node its human node; −1 for none.
    OffsetPtrArray<int32_t> m_HumanSkeletonIndexArray;
    OffsetPtrArray<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    math::xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    // Per root-motion skeleton node its avatar node.
    OffsetPtrArray<int32_t> m_RootMotionSkeletonIndexArray;

    // The root-motion skeleton as a copy of the avatar skeleton with its pose
    // and the identity index table: what the data of version 1 lacked, and
    // what the builder gives a generic avatar. Nothing for a damaged skeleton.
    void BuildRootMotionSkeleton(memory::Allocator& allocator);

private:
    // The data of version 2 had no reverse table.
    void UpgradeReverseIndexArray(memory::Allocator& allocator);
};

// A default constant at alignment 16; null when the allocator refuses.
AvatarConstant* AllocateAvatarConstant(memory::Allocator& allocator);

// Empty when every index inside the constant lies in its table, else what
// the first offending record is and what is wrong with it.
std::string ValidateAvatarConstant(const AvatarConstant& avatar);

inline uint32_t SkeletonNodeCount(const AvatarConstant& avatar)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    return skeleton != nullptr ? skeleton->m_Node.size() : 0;
}

// The node's path hash; 0 for an index outside the skeleton.
inline uint32_t SkeletonNodeID(const AvatarConstant& avatar, int32_t node)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr || node < 0 || static_cast<uint32_t>(node) >= skeleton->m_ID.size())
        return 0;
    return skeleton->m_ID[static_cast<uint32_t>(node)];
}

// Whether the node is a bone of a human skeleton that has bones.
inline bool IsHumanBone(const AvatarConstant& avatar, int32_t node)
{
    const Human* human = avatar.m_Human.Get();
    if (human == nullptr || HumanNodeCount(*human) == 0 || node < 0 ||
        static_cast<uint32_t>(node) >= avatar.m_HumanSkeletonReverseIndexArray.size())
        return false;
    return avatar.m_HumanSkeletonReverseIndexArray[static_cast<uint32_t>(node)] != -1;
}

template <class TransferFunction>
void AvatarConstant::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    TRANSFER(m_AvatarSkeleton);
    TRANSFER(m_AvatarSkeletonPose);
    TRANSFER(m_DefaultPose);
    TRANSFER(m_SkeletonNameIDArray);
    TRANSFER(m_Human);
    TRANSFER(m_HumanSkeletonIndexArray);
    TRANSFER(m_HumanSkeletonReverseIndexArray);
    TRANSFER(m_RootMotionBoneIndex);
    TRANSFER(m_RootMotionBoneX);
    TRANSFER(m_RootMotionSkeleton);
    TRANSFER(m_RootMotionSkeletonPose);
    TRANSFER(m_RootMotionSkeletonIndexArray);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        memory::Allocator* allocator = transfer.GetAllocator();
        if (allocator == nullptr)
            return;
        if (transfer.IsVersionOlderThan(2) && m_RootMotionBoneIndex != -1)
            BuildRootMotionSkeleton(*allocator);
        if (transfer.IsVersionOlderThan(3))
            UpgradeReverseIndexArray(*allocator);
    }
}
}  // namespace kinetra
