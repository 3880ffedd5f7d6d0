// MoxelEngine.AudioMixerSnapshot, by internal call.
#include "Managed/Engine/AudioMixerSnapshot.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AudioCalls.h"

namespace MoxelEngine
{
// Hands the snapshot and the time to the engine and keeps no state of the transition; timeToReach
// is not checked here, so zero or negative values are passed on.
void AudioMixerSnapshot::TransitionTo(float timeToReach)
{
    Calls::AudioMixerSnapshot::TransitionTo(AsReceiver(this), timeToReach);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AudioMixerSnapshot, MoxelEngine::Object) {}
