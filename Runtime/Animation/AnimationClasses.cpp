// The animation module's classes and internal calls.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindings.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
// Describes the animation module to the engine: a table of its classes, and one function that
// registers its script calls, both handed to the module macro together with the install function.
// Most entries carry null hooks; the two controller classes with an InitializeClass and Animator
// name their own, and Animator alone also has a cleanup hook.
const ClassListEntry kAnimationClasses[] = {
    MOXEL_BUILT_CLASS(Animation, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AnimationClip, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(RuntimeAnimatorController, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AnimatorController, &AnimatorController::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Animator, &Animator::InitializeClass, nullptr, &Animator::CleanupClass),
    MOXEL_BUILT_CLASS(Avatar, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Motion, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AnimatorOverrideController, &AnimatorOverrideController::InitializeClass, nullptr, nullptr),
};

void RegisterAnimationModuleBindings()
{
    // The legacy animation calls and the Animator calls are registered by separate functions, so
    // both are needed here for the module's full set.
    RegisterAnimationBindings();
    RegisterAnimatorBindings();
}
}  // namespace

MOXEL_MODULE(moxel_animation, kAnimationClasses, &InstallAnimationModule, &RegisterAnimationModuleBindings);
