// MoxelEngine.AudioSource: the component that plays a clip. Every member
// forwards to the engine, which clamps the volume, refuses pitches that are
// not finite and does not play a disabled source.
#pragma once

#include <cstdint>

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioMixerGroup.h"
#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Runtime/InternalCalls/AudioCalls.h"

namespace MoxelEngine
{
class AudioSource : public Behaviour
{
public:
    MOXEL_AUDIO_SOURCE_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    void set_pitch(float value);
    ostrac::Ref<AudioClip> clip() const;
    // The mixer group the source plays into; null when it plays into none.
    ostrac::Ref<AudioMixerGroup> outputAudioMixerGroup() const;
    void set_clip(AudioClip* value);
    void set_loop(bool value);

    // A delay in samples at 44100 Hz; a non-zero one is deprecated (warned).
    void Play(uint64_t delay = 0);
    void Stop();
    void Pause();
    // Plays the clip once beside the source's own sound; nothing for null.
    void PlayOneShot(AudioClip* clip, float volumeScale);
};
}  // namespace MoxelEngine
