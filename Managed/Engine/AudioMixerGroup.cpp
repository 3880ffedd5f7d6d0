// MoxelEngine.AudioMixerGroup, by internal call.
#include "Managed/Engine/AudioMixerGroup.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AudioCalls.h"

namespace MoxelEngine
{
// Asks the engine for the mixer on every call, keeping no copy in the group, and casts the
// returned object to AudioMixer.
ostrac::Ref<AudioMixer> AudioMixerGroup::audioMixer() const
{
    return ostrac::CastTo<AudioMixer>(Calls::AudioMixerGroup::get_audioMixer(AsReceiver(this)));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AudioMixerGroup, MoxelEngine::Object) {}
