// MoxelEngine.AudioListener, by internal call.
#include "Managed/Engine/AudioListener.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
void AudioListener::set_volume(float value)
{
    CallEngine<"MoxelEngine.AudioListener::set_volume(System.Single)", void>(value);
}

void AudioListener::set_pause(bool value)
{
    CallEngine<"MoxelEngine.AudioListener::set_pause(System.Boolean)", void>(value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AudioListener, MoxelEngine::Behaviour, "AudioListener") {}
