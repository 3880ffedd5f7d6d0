// Fuzz target: an animator bound over assets read from arbitrary bytes. The
// selector's low bit picks whether the input is laid over one of the
// avatar's or one of the controller's seed files (the other asset is read
// from its first seed intact), bit 1 whether the animator binds a transform
// hierarchy, bit 2 whether it applies root motion, the rest which seed (15:
// both assets intact). Both assets are woken and set on an animator over a fixed figure
// (a root, hips and a spine); it binds, records its memory twice, copies it
// flat, seeks back into the first frame and unbinds. Whatever was read, a
// binding that claims memory holds it, and nothing outlives the unbinding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredSeeds.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredAvatarLayout.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
std::vector<DynamicArray<uint8_t>>* g_BindingAvatarSeeds = nullptr;
std::vector<DynamicArray<uint8_t>>* g_BindingControllerSeeds = nullptr;
Animator* g_BoundAnimator = nullptr;

void AddAvatarSeeds(kinetra::memory::Allocator& arena)
{
    StoredAvatar generic;
    generic.constant.constant = MakeTestAvatarConstant(arena, 3);
    AddStoredSeeds<Avatar>(*g_BindingAvatarSeeds, generic);
    StoredAvatar human;
    human.constant.constant = MakeTestAvatarConstant(arena, 3);
    AddTestHuman(*human.constant.constant, arena, {0, 1, 2});
    human.constant.constant->m_Human->m_HumanBoneIndex[0] = 1;
    AddStoredSeeds<Avatar>(*g_BindingAvatarSeeds, human);
}

void AddControllerSeeds()
{
    using namespace controller_fixtures;
    OneLayerController built(2);
    built.AddTransition(built.State(0).m_TransitionConstantArray, 10, 1);
    built.AddTransition(built.State(1).m_TransitionConstantArray, 11, 0);
    StoredController stored;
    stored.constant = &built.constant;
    stored.controllerSize = 4096;
    AddStoredSeeds<AnimatorController>(*g_BindingControllerSeeds, stored);
}

void BindRecordSeekAndUnbind(Animator& animator)
{
    animator.CreateEvaluationData();
    FuzzCheck(!animator.HasEvaluationMemory() || animator.GetEvaluationData().memory != nullptr);
    if (const kinetra::AvatarMemory* memory = animator.GetEvaluationData().memory)
    {
        AvatarPlayback& recorder = animator.GetRecorder();
        recorder.SetFrameLimit(2);
        recorder.RecordFrame(*memory, 0.1f);
        recorder.RecordFrame(*memory, 0.1f);
        kinetra::memory::ChainedAllocator arena(1024);
        uint64_t size = 0;
        FuzzCheck(kinetra::CopyAvatarMemory(*memory, arena, size) != nullptr && size != 0);
        animator.SeekPlaybackMemory(0.05f);
    }
    animator.ClearEvaluationData();
    FuzzCheck(animator.GetEvaluationData().memory == nullptr);
    FuzzCheck(animator.GetRecorder().IsEmpty());
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllClasses();
    Object::RunClassRegistration();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
    g_BindingAvatarSeeds = new std::vector<DynamicArray<uint8_t>>();
    g_BindingControllerSeeds = new std::vector<DynamicArray<uint8_t>>();
    static kinetra::memory::ChainedAllocator arena(4096);
    AddAvatarSeeds(arena);
    AddControllerSeeds();

    Moxel::GameObject& root = CreateGameObject("Figure", "Transform", nullptr);
    Moxel::GameObject& hips = CreateGameObject("Hips", "Transform", nullptr);
    Moxel::GameObject& spine = CreateGameObject("Spine", "Transform", nullptr);
    SetParent(*hips.QueryTransform(), root.QueryTransform(), false);
    SetParent(*spine.QueryTransform(), hips.QueryTransform(), false);
    g_BoundAnimator = static_cast<Animator*>(AddComponent(root, Animator::kClassID, nullptr));
    FuzzCheck(g_BoundAnimator != nullptr);
}

void FuzzOneInput(const FuzzInput& input)
{
    const bool fuzzAvatar = (input.selector & 1) != 0;
    // The fuzzed file is the seed the selector's high bits pick; the other
    // is the first seed.
    const FuzzInput fuzzed{static_cast<uint8_t>(input.selector >> 3), input.bytes, input.size};
    const FuzzInput intact{0, input.bytes, 0};
    // A seed pick of 15 binds both intact: the whole binding of valid assets.
    const bool bothIntact = (input.selector >> 3) == 15;
    const DynamicArray<uint8_t> avatarBytes =
        PickSeed(*g_BindingAvatarSeeds, fuzzAvatar && !bothIntact ? fuzzed : intact);
    const DynamicArray<uint8_t> controllerBytes =
        PickSeed(*g_BindingControllerSeeds, fuzzAvatar || bothIntact ? intact : fuzzed);
    // Made with instance IDs, by which the animator holds them.
    Avatar* avatar = ProduceObject<Avatar>();
    AnimatorController* controller = ProduceObject<AnimatorController>();
    ReadStoredFileInto(avatarBytes, *avatar, [&] { avatar->AwakeFromLoad(0); });
    ReadStoredFileInto(controllerBytes, *controller, [&] { controller->AwakeFromLoad(0); });
    Animator& animator = *g_BoundAnimator;
    animator.SetHasTransformHierarchy((input.selector & 2) != 0);
    animator.SetApplyRootMotion((input.selector & 4) != 0);
    animator.SetAvatar(avatar);
    animator.SetRuntimeAnimatorController(controller);
    BindRecordSeekAndUnbind(animator);
    animator.SetRuntimeAnimatorController(nullptr);
    animator.SetAvatar(nullptr);
    DestroySingleObject(controller);
    DestroySingleObject(avatar);
}
