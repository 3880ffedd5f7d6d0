// The 2D physics steps of the frame. Each hook asks for the module's
// interface at every call, so a hook that runs before the module's create
// callback or after its release does nothing.
#include "Runtime/Player/Physics2DHooks.h"

#include "Runtime/Animation/AnimatorMoveRecord.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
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

// The animator's record lives a layer above the 2D bodies, so the player,
// which sees both, unpacks it for them.
void OnAnimatorMoveBuiltin2D(Object* receiver, int, MessageData& data)
{
    auto* motion = reinterpret_cast<AnimatorMoveRecord*>(data.value);
    if (motion == nullptr || motion->consumed)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float inverseDeltaTime = time != nullptr ? time->GetActiveTime().invDeltaTime : 0.0f;
    if (static_cast<Rigidbody2D*>(receiver)->ApplyRootMotion(motion->deltaPosition, motion->targetRotation,
                                                             motion->gravityWeight, inverseDeltaTime))
        motion->consumed = true;
}
}  // namespace

void InitializeRigidbody2DWithRootMotion()
{
    Rigidbody2D::InitializeClass();
    Moxel::GameObject::RegisterMessageHandler(Rigidbody2D::kClassID, kOnAnimatorMoveBuiltin, &OnAnimatorMoveBuiltin2D,
                                              kOnAnimatorMoveBuiltin.parameterType);
}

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
