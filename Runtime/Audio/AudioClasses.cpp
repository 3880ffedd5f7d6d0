// The audio module's classes: the manager, the listener and source, clips
// and the built-in filters; and its interface, the engine's IAudio.
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
const ClassListEntry kAudioClasses[] = {
    // The player hooks the scripting side of sound into the manager's set-up.
    MOXEL_BUILT_CLASS(AudioManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioListener, &AudioListener::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioSource, &AudioSource::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioClip, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioBehaviour, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SampleClip, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioReverbFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioHighPassFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioChorusFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioReverbZone, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioEchoFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioLowPassFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioDistortionFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioFilter, &AudioFilter::InitializeClass, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_audio, kAudioClasses, &InstallAudioModule);
