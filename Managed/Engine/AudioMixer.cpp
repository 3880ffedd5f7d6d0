// MoxelEngine.AudioMixer, by internal call.
#include "Managed/Engine/AudioMixer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AudioCalls.h"

namespace MoxelEngine
{
// Looks the snapshot up through the engine and casts the result to AudioMixerSnapshot. The name is
// passed on unchecked, so a null or empty one reaches the internal call.
ostrac::Ref<AudioMixerSnapshot> AudioMixer::FindSnapshot(const ostrac::Ref<ostrac::String>& name) const
{
    return ostrac::CastTo<AudioMixerSnapshot>(Calls::AudioMixer::FindSnapshot(AsReceiver(this), name.Get()));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AudioMixer, MoxelEngine::Object) {}
