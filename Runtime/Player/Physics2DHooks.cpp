// The 2D physics steps of the frame. Each hook asks for the module's
// interface at every call, so a hook that runs before the module's create
// callback or after its release does nothing.
#include "Runtime/Player/Physics2DHooks.h"

#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
void FixedUpdate2D()
{
    IPhysics2D* physics = GetIPhysics2D();
    TimeManager* time = GetTimeManagerPtr();
    if (physics != nullptr && time != nullptr)
        physics->FixedUpdate(time->GetFixedDeltaTime());
}

void DynamicUpdate2D()
{
    IPhysics2D* physics = GetIPhysics2D();
    TimeManager* time = GetTimeManagerPtr();
    if (physics == nullptr || time == nullptr)
        return;
    const float sinceLastStep =
        static_cast<float>(time->GetActiveTime().time) - static_cast<float>(time->GetFixedTime().time);
    physics->DynamicUpdate(sinceLastStep, time->GetFixedDeltaTime());
}
}  // namespace

void InitializePhysics2DWithHooks()
{
    InitializePhysics2DSettingsClass();
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    hooks.Physics2DFixedStep = &FixedUpdate2D;
    hooks.Physics2DAfterFixedLoop = &DynamicUpdate2D;
}

void CleanupPhysics2DWithHooks()
{
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    hooks.Physics2DFixedStep = nullptr;
    hooks.Physics2DAfterFixedLoop = nullptr;
    CleanupPhysics2DSettingsClass();
}
