// An avatar's fields laid out as an avatar stores them, with its constant
// of any stored version, so tests and fuzz seeds make the bytes they read;
// and a small skeleton builder for the constants they hold.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"

// The constant's fields under the version the data says it has.
struct StoredAvatarConstant
{
    static const char* GetTypeString() { return "AvatarConstant"; }

    kinetra::AvatarConstant* constant = nullptr;
    int16_t version = 3;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        kinetra::AvatarConstant& c = *constant;
        transfer.SetVersion(version);
        transfer.Transfer(c.m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(c.m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(c.m_DefaultPose, "m_DefaultPose");
        transfer.Transfer(c.m_SkeletonNameIDArray, "m_SkeletonNameIDArray");
        transfer.Transfer(c.m_Human, "m_Human");
        transfer.Transfer(c.m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
        transfer.Transfer(c.m_HumanSkeletonReverseIndexArray, "m_HumanSkeletonReverseIndexArray");
        transfer.Transfer(c.m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(c.m_RootMotionBoneX, "m_RootMotionBoneX");
        transfer.Transfer(c.m_RootMotionSkeleton, "m_RootMotionSkeleton");
        transfer.Transfer(c.m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        transfer.Transfer(c.m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray");
        transfer.Align();
    }
};

struct StoredAvatar
{
    static const char* GetTypeString() { return "Avatar"; }

    std::string name = "Figure";
    uint32_t avatarSize = 0;
    StoredAvatarConstant constant;
    // Pairs as stored, so a key may repeat.
    std::vector<std::pair<uint32_t, std::string>> tos;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(avatarSize, "m_AvatarSize");
        transfer.Transfer(constant, "m_Avatar");
        transfer.Transfer(tos, "m_TOS");
    }
};

// A skeleton in `arena` with the given parents; node i's ID is 100 + i
// unless `ids` names them.
inline kinetra::Skeleton* MakeTestSkeleton(kinetra::memory::Allocator& arena, const std::vector<int32_t>& parents,
                                           const std::vector<uint32_t>& ids = {})
{
    kinetra::Skeleton* skeleton = kinetra::CreateSkeleton(static_cast<uint32_t>(parents.size()), 0, arena);
    for (uint32_t i = 0; i < parents.size(); ++i)
    {
        skeleton->m_Node[i].m_ParentId = parents[i];
        skeleton->m_ID[i] = ids.empty() ? 100 + i : ids[i];
    }
    return skeleton;
}

// A generic constant over a chain of `nodes` nodes with its pose and default pose.
inline kinetra::AvatarConstant* MakeTestAvatarConstant(kinetra::memory::Allocator& arena, uint32_t nodes)
{
    kinetra::AvatarConstant* constant = kinetra::AllocateAvatarConstant(arena);
    std::vector<int32_t> parents;
    for (uint32_t i = 0; i < nodes; ++i)
        parents.push_back(static_cast<int32_t>(i) - 1);
    constant->m_AvatarSkeleton = MakeTestSkeleton(arena, parents);
    constant->m_AvatarSkeletonPose = kinetra::CreateSkeletonPose(*constant->m_AvatarSkeleton, arena);
    constant->m_DefaultPose = kinetra::CreateSkeletonPose(*constant->m_AvatarSkeleton, arena);
    for (uint32_t i = 0; i < nodes; ++i)
        constant->m_AvatarSkeletonPose->m_X[i].t.y = static_cast<float>(i);
    return constant;
}

// Gives `constant` a human skeleton of the avatar nodes `bones` (by ID) and its index tables.
inline void AddTestHuman(kinetra::AvatarConstant& constant, kinetra::memory::Allocator& arena,
                         const std::vector<int32_t>& bones)
{
    kinetra::Human* human = NewInArena<kinetra::Human>(arena);
    std::vector<int32_t> parents;
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < bones.size(); ++i)
    {
        parents.push_back(static_cast<int32_t>(i) - 1);
        ids.push_back(100 + static_cast<uint32_t>(bones[i]));
    }
    human->m_Skeleton = MakeTestSkeleton(arena, parents, ids);
    human->m_SkeletonPose = kinetra::CreateSkeletonPose(*human->m_Skeleton, arena);
    constant.m_Human = human;
    constant.m_HumanSkeletonIndexArray.Resize(arena, static_cast<uint32_t>(bones.size()));
    std::copy(bones.begin(), bones.end(), constant.m_HumanSkeletonIndexArray.begin());
    constant.m_HumanSkeletonReverseIndexArray.Resize(arena, constant.m_AvatarSkeleton->m_Node.size());
    kinetra::InvertSkeletonIndexMap(constant.m_HumanSkeletonReverseIndexArray.begin(),
                                    constant.m_HumanSkeletonIndexArray.begin(), *human->m_Skeleton,
                                    *constant.m_AvatarSkeleton);
}
