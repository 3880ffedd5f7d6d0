// Fuzz target: the avatar read from a stored file, in the plain, swapped and
// converting reads. Seeds are files of a generic avatar, of a human one and
// of constants stored with versions 1 and 2; each as the stored layout in
// both byte orders and as the avatar's own once read. The selector picks
// the seed and the rest is laid over it. Whatever was read, a constant the
// avatar hands out can be indexed without checks: every table entry names a
// node of the skeleton it points into and every parent comes first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredSeeds.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredAvatarLayout.h"

namespace
{
std::vector<DynamicArray<uint8_t>>* g_AvatarSeeds = nullptr;

// Reads through a volatile, so that an entry out of its table shows.
template <class T>
void Touch(const T& value)
{
    const volatile T copy = value;
    (void)copy;
}

void CheckSkeletonWalk(const kinetra::Skeleton* skeleton, const kinetra::SkeletonPose* pose)
{
    if (skeleton == nullptr)
        return;
    for (uint32_t i = 0; i < skeleton->m_Node.size(); ++i)
    {
        const int32_t parent = skeleton->m_Node[i].m_ParentId;
        FuzzCheck(i == 0 ? parent == -1 : parent >= 0 && static_cast<uint32_t>(parent) < i);
        Touch(skeleton->m_ID[i]);
        if (skeleton->m_Node[i].m_AxesId >= 0)
            Touch(skeleton->m_AxesArray[static_cast<uint32_t>(skeleton->m_Node[i].m_AxesId)].m_Length);
        if (pose != nullptr && i > 0)
            Touch(pose->m_X[static_cast<uint32_t>(parent)].t.x);
    }
}

void CheckAvatarLoaded(Avatar& avatar)
{
    avatar.CheckConsistency();
    avatar.AwakeFromLoad(0);
    avatar.IsHuman();
    const kinetra::AvatarConstant* constant = avatar.GetAvatarConstant();
    if (constant == nullptr)
        return;
    const kinetra::Skeleton* skeleton = constant->m_AvatarSkeleton.Get();
    CheckSkeletonWalk(skeleton, constant->m_AvatarSkeletonPose.Get());
    CheckSkeletonWalk(skeleton, constant->m_DefaultPose.Get());
    CheckSkeletonWalk(constant->m_RootMotionSkeleton.Get(), constant->m_RootMotionSkeletonPose.Get());
    for (int32_t node : constant->m_RootMotionSkeletonIndexArray)
        if (node >= 0)
            Touch(skeleton->m_ID[static_cast<uint32_t>(node)]);
    if (constant->m_RootMotionBoneIndex >= 0)
        Touch(skeleton->m_ID[static_cast<uint32_t>(constant->m_RootMotionBoneIndex)]);
    const kinetra::Human* human = constant->m_Human.Get();
    if (human == nullptr)
        return;
    CheckSkeletonWalk(human->m_Skeleton.Get(), human->m_SkeletonPose.Get());
    for (int32_t node : constant->m_HumanSkeletonIndexArray)
        if (node >= 0)
            Touch(skeleton->m_ID[static_cast<uint32_t>(node)]);
    for (int32_t node : constant->m_HumanSkeletonReverseIndexArray)
        if (node >= 0)
            Touch(human->m_Skeleton->m_ID[static_cast<uint32_t>(node)]);
    for (size_t bone = 0; bone < kinetra::kHumanBoneCount; ++bone)
    {
        if (human->m_HumanBoneIndex[bone] >= 0)
            Touch(human->m_Skeleton->m_ID[static_cast<uint32_t>(human->m_HumanBoneIndex[bone])]);
        if (human->m_ColliderIndex[bone] >= 0)
            Touch(human->m_ColliderArray[static_cast<uint32_t>(human->m_ColliderIndex[bone])].m_Type);
    }
}

}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Avatar>();
    StartObjectModel();
    g_AvatarSeeds = new std::vector<DynamicArray<uint8_t>>();

    static kinetra::memory::ChainedAllocator arena(4096);
    StoredAvatar generic;
    generic.constant.constant = MakeTestAvatarConstant(arena, 4);
    generic.constant.constant->m_RootMotionBoneIndex = 0;
    generic.tos = {{1, "Figure"}};
    AddStoredSeeds<Avatar>(*g_AvatarSeeds, generic);

    for (int16_t version : {int16_t(3), int16_t(2), int16_t(1)})
    {
        StoredAvatar human;
        human.avatarSize = 2048;
        human.constant.version = version;
        human.constant.constant = MakeTestAvatarConstant(arena, 5);
        AddTestHuman(*human.constant.constant, arena, {0, 2, 3});
        human.constant.constant->m_Human->m_HumanBoneIndex[0] = 0;
        human.constant.constant->m_RootMotionBoneIndex = 1;
        AddStoredSeeds<Avatar>(*g_AvatarSeeds, human);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = PickSeed(*g_AvatarSeeds, input);
    Avatar avatar(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, avatar, [&avatar] { CheckAvatarLoaded(avatar); });
}
