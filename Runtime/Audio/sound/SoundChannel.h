// SoundChannelInstance: the engine's side of one playback of a sound. It may
// exist before the kit has a channel for it (the sound still loads, or its
// start was deferred): every setting is kept in a parameter buffer and sent
// to the kit channel too when there is one; when the kit channel arrives the
// buffered values are applied in a fixed order. The kit's end callback
// destroys the instance; SoundChannel handles then see null. Main thread
// only; every operation answers FMOD_ERR_INVALID_HANDLE on another thread.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Objects/LinkedList.h"

class AudioSource;

class SoundChannelInstance
{
public:
    struct ParameterBuffer
    {
        FMOD_VECTOR pos{}, vel{}, orientation{};
        float insideconeangle = 0.0f, outsideconeangle = 0.0f, outsidevolume = 0.0f;
        float dopplerlevel = 0.0f, minDist = 0.0f, maxDist = 0.0f, panlevel = 0.0f, spread = 0.0f;
        FMOD_CHANNEL_CALLBACK callback = nullptr;
        FMOD::ChannelGroup* group = nullptr;
        unsigned int delayhi[FMOD_DELAYTYPE_MAX] = {};
        unsigned int delaylo[FMOD_DELAYTYPE_MAX] = {};
        float pan = 0.0f;
        unsigned int position_pcm = 0, position_ms = 0;
        int priority = 0;
        FMOD_REVERB_CHANNELPROPERTIES reverbproperties{};
        bool mute = false, loop = false;

        bool posChanged = false, velChanged = false, orientationChanged = false, coneChanged = false;
        bool dopplerlevelChanged = false, distanceChanged = false, panlevelChanged = false, spreadChanged = false;
        bool callbackChanged = false, groupChanged = false, panChanged = false, positionPcmChanged = false;
        bool positionMsChanged = false, priorityChanged = false, reverbChanged = false, muteChanged = false;
        bool loopChanged = false;
        bool delayhiChanged[FMOD_DELAYTYPE_MAX] = {};
        bool delayloChanged[FMOD_DELAYTYPE_MAX] = {};
        bool anyChanged = false;

        // Sends every buffered value to channel in the fixed order.
        void Apply(FMOD::Channel* channel);
    };

    // What one 3D update gives a channel: its position, velocity and cone
    // orientation and, with a listener, the pan level, the reverb room level
    // and, for a source with a clip, the spread.
    struct Placement3D
    {
        FMOD_VECTOR position{}, velocity{}, orientation{};
        bool heard = false;
        float panLevel = 0.0f;
        int room = 0;
        bool spreads = false;
        float spread = 0.0f;
    };

    static constexpr uint32_t kOneShot = 1u << 0;

    SoundChannelInstance(const SoundHandle& sound, bool paused);
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;
    virtual ~SoundChannelInstance();

    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel);
    FMOD_RESULT set3DConeOrientation(FMOD_VECTOR* orientation);
    FMOD_RESULT set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume);
    FMOD_RESULT set3DDopplerLevel(float level);
    FMOD_RESULT set3DMinMaxDistance(float minDist, float maxDist);
    // Buffers the level as given; the kit gets it clamped to 0 .. 1.
    FMOD_RESULT set3DPanLevel(float level);
    FMOD_RESULT set3DSpread(float spread);
    // Stores and sends the placement as set3DConeOrientation,
    // set3DAttributes, set3DPanLevel, setReverbProperties (the channel's
    // properties with the new Room) and set3DSpread would, with one thread
    // check; answers the first failure of the kit.
    FMOD_RESULT Set3DPlacement(const Placement3D& placement);
    FMOD_RESULT setChannelGroup(FMOD::ChannelGroup* group);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE type, unsigned int hi, unsigned int lo);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT SetLoop(bool loop);
    // A position the stream cannot seek to yet stays buffered and Update
    // retries it; FMOD_OK in every case but off the main thread.
    FMOD_RESULT SetPositionPCM(unsigned int position);

    // The buffered delay; the kit is not asked.
    FMOD_RESULT getDelay(FMOD_DELAYTYPE type, unsigned int* hi, unsigned int* lo);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties);
    // False without a kit channel.
    FMOD_RESULT isPlaying(bool* playing);

    void SetFMODChannel(FMOD::Channel* channel);
    void ApplyBufferedParameters();
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    // A playing channel is destroyed inside this call, by the kit's end
    // callback: callers hold a SoundChannel across it, never a raw pointer.
    void Stop();
    // Retries the buffered positions.
    void Update();

    FMOD::Channel* GetFMODChannel() const { return m_FMODChannel; }
    bool WasStoppedBeforeStart() const { return m_StoppedBeforeStart; }
    const ParameterBuffer& GetBuffer() const { return m_Buffer; }
    WeakPtr<SoundChannelInstance>::SharedData* GetSharedData() const { return m_SharedData; }

    // Set directly by the owner, then the matching update.
    float m_Volume = 1.0f;
    float m_OneShotVolumeScale = 1.0f;
    float m_Pitch = 1.0f;
    float m_BaseFrequency = 1.0f;
    bool m_Paused;
    AudioSource* m_OwnerSource = nullptr;
    uint32_t m_Flags = 0;

private:
    friend class SoundHandle::Instance;
    friend class SoundManager;
    static FMOD_RESULT FMODChannelCallback(FMOD::Channel* channel, FMOD_CHANNEL_CALLBACKTYPE type, void* data1,
                                           void* data2);
    FMOD_RESULT CheckedCall(FMOD_RESULT result, const char* callText);
    // Marks the stored value's flags when there is no kit channel, else
    // clears them and sends it with send(channel).
    template <class Send> FMOD_RESULT BufferedSet(std::initializer_list<bool*> flags, Send send, const char* callText);

    ParameterBuffer m_Buffer;
    SoundUserData m_UserData;
    FMOD::Channel* m_FMODChannel = nullptr;
    SoundHandle m_Sound;
    ListNode<SoundChannelInstance> m_SoundNode{this};
    ListNode<SoundChannelInstance> m_PendingNode{this};
    ListNode<SoundChannelInstance> m_ManagerNode{this};
    bool m_StoppedBeforeStart = false;
    WeakPtr<SoundChannelInstance>::SharedData* m_SharedData;
};

class SoundChannel
{
public:
    SoundChannel() = default;
    explicit SoundChannel(SoundChannelInstance* instance);
    static SoundChannel Create(const SoundHandle& sound, bool paused);

    SoundChannelInstance* operator->() const { return m_Instance.Get(); }
    SoundChannelInstance* Get() const { return m_Instance.Get(); }
    bool IsValid() const { return m_Instance.Get() != nullptr; }

private:
    WeakPtr<SoundChannelInstance> m_Instance;
};

template <> const char* SoundUserDataGeneric::GetUserDataString<SoundChannelInstance>();
