// The audio mixer module's classes.
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
// AudioMixer alone passes functions: one installs the hooks through which the audio manager
// reaches mixers, the other removes them. Groups and snapshots need no set-up of their own.
const ClassListEntry kAudioMixerClasses[] = {
    MOXEL_BUILT_CLASS(AudioMixer, &AudioMixer::InitializeClass, nullptr, &AudioMixer::CleanupClass),
    MOXEL_BUILT_CLASS(AudioMixerGroup, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioMixerSnapshot, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_audiomixer, kAudioMixerClasses, nullptr);
