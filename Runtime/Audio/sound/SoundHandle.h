// SoundHandle: a weak, shared handle to a SoundHandle::Instance, the
// engine's side of one kit sound (or of the resource it is being opened
// from), with its load state, its channels and the channels waiting for its
// load. The sound manager makes, polls and releases instances; the last
// handle going lets a loaded instance be disposed. Main thread only.
#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/FileSystem/StreamedResource.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Serialize/PPtr.h"

class Object;
class SampleClip;
class SoundChannel;
class SoundChannelInstance;
class SoundManager;

class SoundHandle
{
public:
    enum LoadState
    {
        kUnloaded = 0,
        kLoadingBase = 1,
        kLoadingSubSound = 2,
        kLoaded = 3,
        kFailed = 4,
    };
    // Flag bits of an instance.
    static constexpr uint32_t kShareable = 1u << 0;
    static constexpr uint32_t kInstancePerPlayback = 1u << 1;

    class Instance;

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other) = default;
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle();

    Instance* operator->() const { return m_Instance.Get(); }
    Instance* Get() const { return m_Instance.Get(); }
    bool IsValid() const { return m_Instance.Get() != nullptr; }
    void Release() { *this = SoundHandle(); }
    // Empty when the handle is empty or the load failed.
    SoundChannel CreateChannel(bool paused);

private:
    WeakPtr<Instance> m_Instance;
};

// The queries scripts and components make through a handle.
namespace SoundHandleAPI
{
SoundHandle::LoadState GetLoadState(const SoundHandle& handle);
}

class SoundHandle::Instance
{
public:
    Instance(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode, uint32_t flags, PPtr<SampleClip> clip,
             LoadState state);
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    ~Instance();

    // Re-points handle to a fresh instance when every playback needs its own.
    SoundChannel CreateChannel(SoundHandle& handle, bool paused);
    void UpdateLoadState();
    // The sound's open state, loading while the kit cannot say; a failed
    // open is logged with the kit's error and fails the instance.
    FMOD_OPENSTATE ReadOpenState(FMOD::Sound* sound);
    void Dispose();
    void ReleaseIfNotReferenced();
    // The clip object resolved when the instance was made (null when none).
    Object* GetClip() const { return m_ResolvedClip; }

    LoadState GetLoadState() const { return m_LoadState; }
    FMOD::Sound* GetSound() const { return m_Sound; }
    FMOD_MODE GetMode() const { return m_Mode; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsDisposed() const { return m_Disposed; }
    const StreamedResource& GetResource() const { return m_Resource; }
    int GetSubsoundIndex() const { return m_SubsoundIndex; }
    Instance* NextInRing() const { return m_RingNext; }
    bool HasPendingChannels() const { return !m_PendingChannels.empty(); }

private:
    friend class SoundHandle;
    friend class SoundManager;
    friend class SoundChannelInstance;

    void LinkIntoRing(Instance* other);
    void UnlinkFromRing();
    // Clears the handles' target and drops the instance's own reference.
    void DetachFromHandles();
    // Starts one waiting channel; false (reported) when the kit refused.
    bool StartPendingChannel(SoundChannelInstance& channel);
    // Reports the result of a start that gave no kit channel.
    void ReportPlayFailure(FMOD_RESULT result) const;

    ListNode<Instance> m_Node{this};
    SoundUserData m_UserData;
    int m_SubsoundIndex;
    List<SoundChannelInstance> m_Channels;
    FMOD::Sound* m_FSB = nullptr;
    FMOD::Sound* m_Sound = nullptr;
    LoadState m_LoadState;
    FMOD_MODE m_Mode;
    PPtr<SampleClip> m_Clip;
    Object* m_ResolvedClip = nullptr;
    uint32_t m_Flags;
    StreamedResource m_Resource;
    List<SoundChannelInstance> m_PendingChannels;
    Instance* m_RingPrev = this;
    Instance* m_RingNext = this;
    bool m_Disposed = false;
    WeakPtr<Instance>::SharedData* m_SharedData;
};

template <> const char* SoundUserDataGeneric::GetUserDataString<SoundHandle::Instance>();
