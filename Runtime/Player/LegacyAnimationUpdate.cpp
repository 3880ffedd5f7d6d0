// The legacy animation step of the frame.
#include "Runtime/Player/LegacyAnimationUpdate.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
void UpdateLegacyAnimationsOfTheFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr || time->IsInFixedStep())
        return;
    UpdateAnimationManager(time->GetDynamicTime().deltaTime);
}
}  // namespace

void InstallLegacyAnimationUpdate() { GetPlayerLoopCallbacks().LegacyAnimationUpdate = &UpdateLegacyAnimationsOfTheFrame; }

void RemoveLegacyAnimationUpdate() { GetPlayerLoopCallbacks().LegacyAnimationUpdate = nullptr; }
