// The avatar constant's allocation, the upgrades of its old stored versions
// and the one validation pass over every index it holds.
#include "Runtime/Animation/Kinetra/AvatarConstant.h"

#include <numeric>

#include "Runtime/Core/StringFormat.h"

namespace kinetra
{
// Builds the tables that old data lacks and judges the finished constant. Both build steps run in
// the converting read, ahead of validation, so they test what they depend on and return quietly
// when it is absent. ValidateAvatarConstant goes from the avatar skeleton and its poses to the
// human part and then to the remaining index tables, because the node counts found first are the
// limits for later entries. It stops at the first fault and returns its text.
AvatarConstant* AllocateAvatarConstant(memory::Allocator& allocator) { return NewInArena<AvatarConstant>(allocator); }

void AvatarConstant::BuildRootMotionSkeleton(memory::Allocator& allocator)
{
    const Skeleton* avatarSkeleton = m_AvatarSkeleton.Get();
    uint32_t badNode = 0;
    // A damaged skeleton is refused by the validation; it is not copied.
    if (avatarSkeleton == nullptr || CheckSkeleton(*avatarSkeleton, badNode) != nullptr)
        return;
    const uint32_t nodeCount = avatarSkeleton->m_Node.size();
    Skeleton* skeleton = CreateSkeleton(nodeCount, avatarSkeleton->m_AxesArray.size(), allocator);
    if (skeleton == nullptr)
        return;
    CopySkeleton(*avatarSkeleton, *skeleton);
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
    if (pose != nullptr && m_AvatarSkeletonPose.Get() != nullptr)
        CopySkeletonPose(*m_AvatarSkeletonPose, *pose);
    // The skeleton is installed even when its pose was refused and is null; CheckSkeletonAndPose
    // accepts a skeleton without a pose.
    m_RootMotionSkeleton = skeleton;
    m_RootMotionSkeletonPose = pose;
    // The copy has the avatar skeleton's nodes in the same order, so each maps to itself: three
    // nodes give 0, 1, 2.
    if (m_RootMotionSkeletonIndexArray.Resize(allocator, nodeCount))
        std::iota(m_RootMotionSkeletonIndexArray.begin(), m_RootMotionSkeletonIndexArray.end(), 0);
}

// Derives the avatar-to-human table from the stored human-to-avatar one. The early returns leave
// the reverse table as it was read.
void AvatarConstant::UpgradeReverseIndexArray(memory::Allocator& allocator)
{
    const Human* human = m_Human.Get();
    const Skeleton* avatarSkeleton = m_AvatarSkeleton.Get();
    if (human == nullptr || HumanNodeCount(*human) == 0 || avatarSkeleton == nullptr)
        return;
    // Entries past the stored index table (a human skeleton longer than it) map nothing.
    const Skeleton& humanSkeleton = *human->m_Skeleton;
    if (humanSkeleton.m_Node.size() > m_HumanSkeletonIndexArray.size())
        return;
    if (!m_HumanSkeletonReverseIndexArray.Resize(allocator, avatarSkeleton->m_Node.size()))
        return;
    InvertSkeletonIndexMap(m_HumanSkeletonReverseIndexArray.begin(), m_HumanSkeletonIndexArray.begin(), humanSkeleton,
                           *avatarSkeleton);
}

namespace
{
// −1 stands for no target and passes for every count, so a count of 0 still accepts a table filled
// with −1. The 64-bit parameters take signed entries and unsigned sizes without a sign mix-up in
// the comparison.
bool InRange(int64_t index, int64_t count) { return index >= -1 && index < count; }

// The first entry of `table` outside −1 … count − 1, or −1 when all fit.
int64_t FirstEntryOutside(const OffsetPtrArray<int32_t>& table, int64_t count)
{
    for (uint32_t i = 0; i < table.size(); ++i)
    {
        if (!InRange(table[i], count))
            return i;
    }
    return -1;
}

template <class T, size_t N>
int64_t FirstEntryOutside(const StaticArray<T, N>& table, int64_t count)
{
    for (size_t i = 0; i < N; ++i)
    {
        if (!InRange(table[i], count))
            return static_cast<int64_t>(i);
    }
    return -1;
}

// A present skeleton sound and its present pose one transform per node.
std::string CheckSkeletonAndPose(const char* name, const Skeleton* skeleton, const SkeletonPose* pose)
{
    // A constant without this skeleton is valid as long as no transforms are left over; an empty
    // pose counts as none.
    if (skeleton == nullptr)
        return pose == nullptr || pose->m_X.size() == 0 ? std::string()
                                                        : FormatString("%s has a pose but no nodes", name);
    uint32_t badNode = 0;
    if (const char* fault = CheckSkeleton(*skeleton, badNode))
        return FormatString("%s node %u: %s", name, badNode, fault);
    if (pose != nullptr && pose->m_X.size() != skeleton->m_Node.size())
        return FormatString("%s has %u nodes but its pose %u transforms", name, skeleton->m_Node.size(),
                            pose->m_X.size());
    return std::string();
}

// Checks the human part against its own skeleton. The avatar is needed only for the length of its
// human index table, whose entries the caller checks against the avatar's nodes afterwards.
std::string CheckHuman(const Human& human, const AvatarConstant& avatar)
{
    std::string fault = CheckSkeletonAndPose("the human skeleton", human.m_Skeleton.Get(), human.m_SkeletonPose.Get());
    if (!fault.empty())
        return fault;
    const int64_t humanNodes = HumanNodeCount(human);
    if (const int64_t bad = FirstEntryOutside(human.m_HumanBoneIndex, humanNodes); bad >= 0)
        return FormatString("human bone %lld names no human skeleton node", static_cast<long long>(bad));
    // Without colliders the limit is 0, and each bone must then hold −1.
    if (const int64_t bad = FirstEntryOutside(human.m_ColliderIndex, human.m_ColliderArray.size()); bad >= 0)
        return FormatString("human bone %lld names no collider", static_cast<long long>(bad));
    const Hand* hands[] = {human.m_LeftHand.Get(), human.m_RightHand.Get()};
    for (const Hand* hand : hands)
    {
        if (hand == nullptr)
            continue;
        if (const int64_t bad = FirstEntryOutside(hand->m_HandBoneIndex, humanNodes); bad >= 0)
            return FormatString("%s hand bone %lld names no human skeleton node", hand == hands[0] ? "left" : "right",
                                static_cast<long long>(bad));
    }
    for (uint32_t i = 0; i < human.m_Handles.size(); ++i)
    {
        const uint32_t parent = human.m_Handles[i].m_ParentHumanIndex;
        // This index is unsigned and marks a missing parent with kNoHumanIndex, not −1, so it is
        // compared here and not through InRange.
        if (parent != kNoHumanIndex && parent >= humanNodes)
            return FormatString("handle %u has no parent node", i);
    }
    // Exactly one entry per human node is required, since a shorter table would be read past its
    // end. With no human nodes any length passes here, and only the entries are checked later.
    if (humanNodes != 0 && avatar.m_HumanSkeletonIndexArray.size() != humanNodes)
        return FormatString("the human index table has %u entries for %lld human nodes",
                            avatar.m_HumanSkeletonIndexArray.size(), static_cast<long long>(humanNodes));
    return std::string();
}
}  // namespace

std::string ValidateAvatarConstant(const AvatarConstant& avatar)
{
    std::string fault =
        CheckSkeletonAndPose("the avatar skeleton", avatar.m_AvatarSkeleton.Get(), avatar.m_AvatarSkeletonPose.Get());
    // A skeleton that is present has passed by now, so this call can only find fault with the
    // default pose.
    if (fault.empty())
        fault = CheckSkeletonAndPose("the avatar skeleton's default pose", avatar.m_AvatarSkeleton.Get(),
                                     avatar.m_DefaultPose.Get());
    if (!fault.empty())
        return fault;
    const int64_t nodeCount = SkeletonNodeCount(avatar);
    if (const Human* human = avatar.m_Human.Get())
    {
        fault = CheckHuman(*human, avatar);
        if (!fault.empty())
            return fault;
    }
    if (const int64_t bad = FirstEntryOutside(avatar.m_HumanSkeletonIndexArray, nodeCount); bad >= 0)
        return FormatString("human index table entry %lld names no avatar node", static_cast<long long>(bad));
    // An empty reverse table is accepted, and IsHumanBone then answers false for each node.
    const uint32_t reverseCount = avatar.m_HumanSkeletonReverseIndexArray.size();
    if (reverseCount != 0 && reverseCount != nodeCount)
        return FormatString("the reverse human index table has %u entries for %lld avatar nodes", reverseCount,
                            static_cast<long long>(nodeCount));
    // Without a human the limit is 0, so the reverse table may hold nothing but −1.
    const int64_t humanNodes = avatar.m_Human.Get() != nullptr ? HumanNodeCount(*avatar.m_Human) : 0;
    if (const int64_t bad = FirstEntryOutside(avatar.m_HumanSkeletonReverseIndexArray, humanNodes); bad >= 0)
        return FormatString("reverse human index table entry %lld names no human node", static_cast<long long>(bad));
    if (!InRange(avatar.m_RootMotionBoneIndex, nodeCount))
        return FormatString("the root-motion bone %d names no avatar node", avatar.m_RootMotionBoneIndex);
    const Skeleton* rootMotion = avatar.m_RootMotionSkeleton.Get();
    fault = CheckSkeletonAndPose("the root-motion skeleton", rootMotion, avatar.m_RootMotionSkeletonPose.Get());
    if (!fault.empty())
        return fault;
    // A missing root-motion skeleton counts 0 nodes and so demands an empty index table. A table
    // of 4 entries for 5 nodes fails even when its entries are in range.
    const uint32_t rootMotionNodes = rootMotion != nullptr ? rootMotion->m_Node.size() : 0;
    if (avatar.m_RootMotionSkeletonIndexArray.size() != rootMotionNodes)
        return FormatString("the root-motion index table has %u entries for %u root-motion nodes",
                            avatar.m_RootMotionSkeletonIndexArray.size(), rootMotionNodes);
    if (const int64_t bad = FirstEntryOutside(avatar.m_RootMotionSkeletonIndexArray, nodeCount); bad >= 0)
        return FormatString("root-motion index table entry %lld names no avatar node", static_cast<long long>(bad));
    return std::string();
}
}  // namespace kinetra
