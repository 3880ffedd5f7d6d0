// The animator's classes, its avatars' and its controllers' registered for a test that
// makes them, whether or not an earlier test of the program did.
#pragma once

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Objects/ClassRegistration.h"

inline void RegisterAnimatorClassesForTest()
{
    if (Object::ClassIDToClassInfo(RuntimeAnimatorController::kClassID) == nullptr)
        RegisterClassInfoOf<RuntimeAnimatorController>();
    if (Object::ClassIDToClassInfo(AnimatorController::kClassID) == nullptr)
        RegisterClassInfoOf<AnimatorController>();
    if (Object::ClassIDToClassInfo(Animator::kClassID) == nullptr)
        RegisterClassInfoOf<Animator>();
    if (Object::ClassIDToClassInfo(Avatar::kClassID) == nullptr)
        RegisterClassInfoOf<Avatar>();
    Object::RunClassRegistration();
}
