// What the audio manager and the audio sources ask of the mixers. The mixer
// classes stand in a library above the audio layer, which installs this
// interface when its classes register; without it no mixer exists and a
// source plays into the manager's own groups.
#pragma once

#include "Runtime/Audio/AudioMixerReferences.h"

namespace FMOD
{
class ChannelGroup;
}

class IAudioMixers
{
public:
    virtual ~IAudioMixers() = default;

    virtual void UpdateMixer(AudioMixer& mixer, float deltaTime) = 0;
    virtual void RouteMixerOutput(AudioMixer& mixer) = 0;
    // Every live mixer's runtime, when the kit closes.
    virtual void ReleaseAllRuntimes() = 0;
    virtual void UnloadMixer(AudioMixer& mixer) = 0;
    // Whether the output group of `mixer` belongs to `target`.
    virtual bool OutputsTo(AudioMixer& mixer, const AudioMixer& target) = 0;
    // The channel group a source playing into `group` joins; null when the
    // group or its mixer does not resolve or the mixer cannot provide one.
    virtual FMOD::ChannelGroup* GroupChannelGroup(const PPtr<AudioMixerGroup>& group) = 0;
    // Resumes the mixer of `group` and every mixer down its output chain.
    virtual void WakeUpOutputChainOf(const PPtr<AudioMixerGroup>& group) = 0;
};

void SetAudioMixerHooks(IAudioMixers* mixers);
// Null until the mixer library installs itself.
IAudioMixers* GetAudioMixerHooks();
