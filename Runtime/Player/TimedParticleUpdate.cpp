// The particle update's two places in the frame.
#include "Runtime/Player/TimedParticleUpdate.h"

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Serves both the frame hook and the scene-load callback, so it has to cope with running before
// the time manager exists.
void BeginFrameParticleUpdate()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the update still begins, with a zero step, so that the end call that
    // follows has a begin to match.
    if (time == nullptr)
    {
        BeginParticleUpdate(0.0f, 0.0);
        return;
    }
    // The particle clock is set before the update begins. It takes the raw active time, while the
    // update itself gets that time plus the scene-load offset.
    SetParticleClock(ParticleClock{time->GetFixedDeltaTime(), time->GetActiveTime().time});
    BeginParticleUpdate(time->GetActiveTime().deltaTime, time->GetTimeSinceSceneLoad());
}

// A loaded scene's systems take their first update before its first frame.
void UpdateParticlesOfLoadedScene()
{
    BeginFrameParticleUpdate();
    EndParticleUpdate();
}
}  // namespace

void InstallParticleSystemHooks()
{
    ParticleSystem::InitializeClass();
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    hooks.ParticleSystemUpdate = &BeginFrameParticleUpdate;
    hooks.ParticleSystemLateUpdate = &EndParticleUpdate;
    GetGlobalCallbacks().afterSingleSceneLoad.Register(&UpdateParticlesOfLoadedScene);
}

// The hooks and the callback go before the class clean-up, so no frame or scene load can start an
// update on a particle system that is already torn down.
void RemoveParticleSystemHooks()
{
    PlayerLoopCallbacks& hooks = GetPlayerLoopCallbacks();
    hooks.ParticleSystemUpdate = nullptr;
    hooks.ParticleSystemLateUpdate = nullptr;
    GetGlobalCallbacks().afterSingleSceneLoad.Unregister(&UpdateParticlesOfLoadedScene);
    ParticleSystem::CleanupClass();
}
