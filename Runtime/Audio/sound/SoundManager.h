// SoundManager: the owner of the kit sounds the audio manager's kit loaded,
// made at the end of every successful kit start and deleted at its close.
// It makes instances from streamed resources or kit sounds, shares them,
// polls non-blocking loads, starts the channels that waited for a load and
// releases disposed instances once the kit can release them. Main thread
// only: off it every operation logs its error and does nothing.
#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Objects/LinkedList.h"

class AudioClip;

class SoundManager
{
public:
    SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    ~SoundManager();

    SoundHandle GetHandle(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode, uint32_t flags,
                          PPtr<SampleClip> clip, bool unique);
    SoundHandle GetHandleFromFMODSound(FMOD::Sound* sound, uint32_t flags, PPtr<SampleClip> clip);
    FMOD_RESULT createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, SoundHandle& handle,
                            uint32_t flags, PPtr<SampleClip> clip);
    // False only when the load failed; a load still running counts as success.
    bool AwaitLoading(SoundHandle::Instance& instance);
    void DisposeSound(SoundHandle::Instance& instance);
    // The per-frame upkeep after the audio manager's update.
    void Update();
    void UpdateChannels();
    void FlushDisposedSounds();
    // Disposes the instance and every instance of its ring.
    void DynamicUnload(SoundHandle::Instance& instance);
    // The clips whose audio data LoadAudioData loaded, each once.
    void RegisterModifiedClip(AudioClip& clip);
    // DynamicUnload of the clip's instance, then the clip leaves the list.
    void UnloadDynamicClip(AudioClip& clip);
    int ModifiedClipCount() const;
    // At the end of play mode: clips preloaded or not loaded on demand are
    // read again from their files, the others unload their audio data.
    void OnExitPlayMode();
    static void OnExitPlayModeStatic();

    int LoadingCount() const;
    int LoadedCount() const;
    int DisposedCount() const;
    int ChannelCount() const;

private:
    friend class SoundHandle::Instance;
    friend class SoundChannelInstance;

    SoundHandle::Instance* NewInstance(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode,
                                       uint32_t flags, PPtr<SampleClip> clip, SoundHandle::LoadState state);
    static void DestroyInstance(SoundHandle::Instance* instance);
    // One pass over a loading instance; its node may move to another list.
    void PollLoadingInstance(SoundHandle::Instance& instance);

    List<SoundChannelInstance> m_Channels;
    List<SoundHandle::Instance> m_LoadingInstances;
    List<SoundHandle::Instance> m_LoadedInstances;
    List<SoundHandle::Instance> m_DisposedInstances;
    List<AudioClip> m_ModifiedClips;
};

// The audio manager's sound manager; null while the kit is not running.
SoundManager* GetSoundManager();
