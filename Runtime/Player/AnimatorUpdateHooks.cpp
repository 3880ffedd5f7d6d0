// The animator passes of the fixed step and of the frame.
#include "Runtime/Player/AnimatorUpdateHooks.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Adapts a manager method to the plain functions the player loop calls. The method is a template
// argument, so each pass gets its own function and needs no stored state. The manager and the
// times are fetched on every call, and a pass does nothing while either manager is absent.
template <void (AnimatorManager::*pass)(const AnimatorFrameTiming&)>
void RunAnimatorPass()
{
    AnimatorManager* manager = GetAnimatorManagerPtr();
    const TimeManager* time = GetTimeManagerPtr();
    if (manager == nullptr || time == nullptr)
        return;
    AnimatorFrameTiming timing;
    timing.deltaTime = time->GetDynamicTime().deltaTime;
    timing.unscaledDeltaTime = static_cast<float>(time->GetUnscaledDeltaTime());
    timing.timeScale = time->GetTimeScale();
    timing.fixedDeltaTime = time->GetFixedDeltaTime();
    (manager->*pass)(timing);
}
}  // namespace

// The class is set up before the hooks are filled, so the loop gets no pass before its manager
// exists.
void InstallAnimatorUpdateHooks()
{
    Animator::InitializeClass();
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    hooks.AnimatorFixedUpdateLate = &RunAnimatorPass<&AnimatorManager::WritePhysicsList>;
    hooks.AnimatorUpdateLate = &RunAnimatorPass<&AnimatorManager::WriteNormalList>;
    hooks.AnimatorUpdate = &RunAnimatorPass<&AnimatorManager::EvaluateNormalList>;
    hooks.AnimatorFixedUpdate = &RunAnimatorPass<&AnimatorManager::EvaluatePhysicsList>;
}

// Undoes the installation in reverse: the hooks are cleared first so that the loop cannot call a
// pass once the class is cleaned up.
void RemoveAnimatorUpdateHooks()
{
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    hooks.AnimatorFixedUpdateLate = nullptr;
    hooks.AnimatorUpdateLate = nullptr;
    hooks.AnimatorUpdate = nullptr;
    hooks.AnimatorFixedUpdate = nullptr;
    Animator::CleanupClass();
}
