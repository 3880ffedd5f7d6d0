// MoxelEngine.AudioListener, by internal call.
#include "Managed/Engine/AudioListener.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AudioCalls.h"

namespace MoxelEngine
{
// Both setters are static and hand their value to the engine unchanged, without a receiver, so no
// single listener is addressed and no range is checked here.
void AudioListener::set_volume(float value)
{
    Calls::AudioListener::set_volume(value);
}

void AudioListener::set_pause(bool value)
{
    Calls::AudioListener::set_pause(value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AudioListener, MoxelEngine::Behaviour) {}
