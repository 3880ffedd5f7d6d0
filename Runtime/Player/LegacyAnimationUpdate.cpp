// The legacy animation step of the frame and of the fixed step.
#include "Runtime/Player/LegacyAnimationUpdate.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Gives the player loop its legacy animation step, which looks up the time manager at each call
// and does nothing without one.
void UpdateLegacyAnimations()
{
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    UpdateAnimationManager(time->IsInFixedStep(), time->GetActiveTime().time);
}
}  // namespace

void InstallLegacyAnimationUpdate()
{
    InitializeAnimationClass();
    GetPlayerLoopCallbacks().LegacyAnimationUpdate = &UpdateLegacyAnimations;
}

void RemoveLegacyAnimationUpdate()
{
    // The hook goes first, so the loop cannot call the step after the class is cleaned up.
    GetPlayerLoopCallbacks().LegacyAnimationUpdate = nullptr;
    CleanupAnimationClass();
}
