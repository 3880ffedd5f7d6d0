// MoxelEngine.AudioSource, by internal call.
#include "Managed/Engine/AudioSource.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AudioCalls.h"

namespace MoxelEngine
{
// Forwards each member to the engine with this source as receiver and keeps no playing state of
// its own. Getters cast the returned object to its managed type, and values are passed on without
// a check here.
void AudioSource::set_pitch(float value)
{
    Calls::AudioSource::set_pitch(AsReceiver(this), value);
}

ostrac::Ref<AudioClip> AudioSource::clip() const
{
    return ostrac::CastTo<AudioClip>(Calls::AudioSource::get_clip(AsReceiver(this)));
}

ostrac::Ref<AudioMixerGroup> AudioSource::outputAudioMixerGroup() const
{
    return ostrac::CastTo<AudioMixerGroup>(Calls::AudioSource::get_outputAudioMixerGroup(AsReceiver(this)));
}

void AudioSource::set_clip(AudioClip* value)
{
    // The clip is an engine object as well, so it goes through AsReceiver just like the source;
    // PlayOneShot does the same.
    Calls::AudioSource::set_clip(AsReceiver(this), AsReceiver(value));
}

void AudioSource::set_loop(bool value)
{
    Calls::AudioSource::set_loop(AsReceiver(this), value);
}

void AudioSource::Play(uint64_t delay)
{
    // The delay counts samples, not seconds: 22050 at 44100 Hz is half a second.
    Calls::AudioSource::Play(AsReceiver(this), delay);
}

void AudioSource::Stop() { Calls::AudioSource::Stop(AsReceiver(this)); }

void AudioSource::Pause()
{
    Calls::AudioSource::INTERNAL_CALL_Pause(AsReceiver(this));
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    Calls::AudioSource::PlayOneShot(AsReceiver(this), AsReceiver(clip), volumeScale);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AudioSource, MoxelEngine::Behaviour) {}
