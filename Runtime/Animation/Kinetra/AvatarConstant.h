// The parts of an avatar's constant that scene binding reads: the skeleton
// (each node's parent and path hash), its pose, the node name hashes, the
// human skeleton's bones and the root motion bone. Indexes in it come from
// files; readers check each against its array.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/MathRecords.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"

namespace kinetra
{
struct SkeletonNode
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;
};

struct Skeleton
{
    OffsetPtrArray<SkeletonNode> m_Node;
    // Per node, the hash of its path below the avatar's root.
    OffsetPtrArray<uint32_t> m_ID;
};

struct SkeletonPose
{
    OffsetPtrArray<math::xform> m_X;
};

struct Human
{
    OffsetPtr<Skeleton> m_Skeleton;
};

struct AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtrArray<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    // Per human bone its skeleton node (the hips first); per skeleton node its human bone or −1.
    OffsetPtrArray<int32_t> m_HumanSkeletonIndexArray;
    OffsetPtrArray<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
};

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
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (humanSkeleton == nullptr || humanSkeleton->m_Node.size() == 0 || node < 0 ||
        static_cast<uint32_t>(node) >= avatar.m_HumanSkeletonReverseIndexArray.size())
        return false;
    return avatar.m_HumanSkeletonReverseIndexArray[static_cast<uint32_t>(node)] != -1;
}
}  // namespace kinetra
