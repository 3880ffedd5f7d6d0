// The physics steps of the frame, fed with the time manager's fixed step.
#include "Runtime/Player/PhysicsHooks.h"

#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
void ResetInterpolatedTransforms()
{
    // The manager is looked up at each call and never kept, so the hook does nothing while there
    // is no manager.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->PhysicsResetInterpolatedTransforms();
}

void FixedUpdate()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    TimeManager* time = GetTimeManagerPtr();
    if (manager != nullptr && time != nullptr)
        manager->PhysicsFixedUpdate(time->GetFixedDeltaTime());
}

void ClothUpdate()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->PhysicsClothUpdate(PhysicsManager::GetDeltaTime());
}

// Reads the dynamic clock's delta, not the fixed step. Without a time manager the frame counts as
// taking no time.
float DeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDynamicTime().deltaTime : 0.0f;
}

float InverseDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDynamicTime().invDeltaTime : 0.0f;
}

void Interpolate()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    TimeManager* time = GetTimeManagerPtr();
    if (manager == nullptr || time == nullptr)
        return;
    // How far the frame's clock has run past the last fixed step. With the active time at 10.03,
    // the fixed time at 10.02 and a step of 0.02, the manager gets about 0.01 and 0.02, which is
    // half a step.
    const float sinceLastStep =
        static_cast<float>(time->GetActiveTime().time) - static_cast<float>(time->GetFixedTime().time);
    manager->PhysicsInterpolate(sinceLastStep, time->GetFixedDeltaTime());
}
}  // namespace

void InitializePhysicsWithHooks()
{
    InitializePhysicsManagerClass();
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    hooks.PhysicsBeforeFixedLoop = &ResetInterpolatedTransforms;
    hooks.PhysicsFixedStep = &FixedUpdate;
    hooks.PhysicsAfterFixedLoop = &Interpolate;
    hooks.ClothUpdate = &ClothUpdate;
    // Both sources look the time manager up when called, so it need not exist yet at this point.
    PhysicsManager::SetInverseDeltaTimeSource(&InverseDeltaTime);
    PhysicsManager::SetDeltaTimeSource(&DeltaTime);
}

void CleanupPhysicsWithHooks()
{
    // The reverse of the set-up: the hooks and time sources go first, so no frame step can call
    // into the manager's class once it is cleaned up.
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    hooks.PhysicsBeforeFixedLoop = nullptr;
    hooks.PhysicsFixedStep = nullptr;
    hooks.PhysicsAfterFixedLoop = nullptr;
    hooks.ClothUpdate = nullptr;
    PhysicsManager::SetInverseDeltaTimeSource(nullptr);
    PhysicsManager::SetDeltaTimeSource(nullptr);
    CleanupPhysicsManagerClass();
}
