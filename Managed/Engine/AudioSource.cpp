// MoxelEngine.AudioSource, by internal call.
#include "Managed/Engine/AudioSource.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
float AudioSource::volume() const { return CallEngine<"MoxelEngine.AudioSource::get_volume()", float>(AsReceiver(this)); }

void AudioSource::set_volume(float value)
{
    CallEngine<"MoxelEngine.AudioSource::set_volume(System.Single)", void>(AsReceiver(this), value);
}

void AudioSource::set_pitch(float value)
{
    CallEngine<"MoxelEngine.AudioSource::set_pitch(System.Single)", void>(AsReceiver(this), value);
}

ostrac::Ref<AudioClip> AudioSource::clip() const
{
    return ostrac::CastTo<AudioClip>(
        CallEngine<"MoxelEngine.AudioSource::get_clip()", ostrac::Ref<ostrac::Object>>(AsReceiver(this)));
}

void AudioSource::set_clip(AudioClip* value)
{
    CallEngine<"MoxelEngine.AudioSource::set_clip(MoxelEngine.AudioClip)", void>(AsReceiver(this), AsReceiver(value));
}

void AudioSource::set_loop(bool value)
{
    CallEngine<"MoxelEngine.AudioSource::set_loop(System.Boolean)", void>(AsReceiver(this), value);
}

void AudioSource::Play(uint64_t delay)
{
    CallEngine<"MoxelEngine.AudioSource::Play(System.UInt64)", void>(AsReceiver(this), delay);
}

void AudioSource::Stop() { CallEngine<"MoxelEngine.AudioSource::Stop()", void>(AsReceiver(this)); }

void AudioSource::Pause()
{
    CallEngine<"MoxelEngine.AudioSource::INTERNAL_CALL_Pause(MoxelEngine.AudioSource)", void>(AsReceiver(this));
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    CallEngine<"MoxelEngine.AudioSource::PlayOneShot(MoxelEngine.AudioClip,System.Single)", void>(
        AsReceiver(this), AsReceiver(clip), volumeScale);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AudioSource, MoxelEngine::Behaviour, "AudioSource") {}
