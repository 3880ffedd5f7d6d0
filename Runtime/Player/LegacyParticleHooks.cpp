// The legacy particle update's places in the frame and in a scene load.
#include "Runtime/Player/LegacyParticleHooks.h"

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleUpdate.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// One function serves both the player loop and the scene-load callback; it looks up the time
// manager at each call and skips the update without one.
void UpdateLegacyParticlesOfFrame()
{
    if (const TimeManager* time = GetTimeManagerPtr())
        UpdateLegacyParticles(time->GetActiveTime().deltaTime);
}
}  // namespace

void InstallLegacyParticleHooks()
{
    ParticleEmitter::InitializeClass();
    GetPlayerLoopCallbacks().LegacyParticlesUpdate = &UpdateLegacyParticlesOfFrame;
    GetGlobalCallbacks().afterSingleSceneLoad.Register(&UpdateLegacyParticlesOfFrame);
}

void RemoveLegacyParticleHooks()
{
    GetPlayerLoopCallbacks().LegacyParticlesUpdate = nullptr;
    // Takes the same function pointer that was registered. Both hooks are gone before the class is
    // cleaned up.
    GetGlobalCallbacks().afterSingleSceneLoad.Unregister(&UpdateLegacyParticlesOfFrame);
    ParticleEmitter::CleanupClass();
}
