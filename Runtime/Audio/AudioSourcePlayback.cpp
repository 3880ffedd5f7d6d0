// The audio source's playback: Play with its start time, Stop, Pause,
// one-shots, the clip, the pause state that joins the source's own pause
// with the audio manager's, the shift of a pending start across a pause,
// and the end of a channel.
#include <algorithm>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioMixerHooks.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr char kDisabledSource[] = "Can not play a disabled audio source";
constexpr char kOnlyCustomFilters[] =
    "Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).";
constexpr char kFilterHeldByListener[] =
    "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are "
    "instantiated separately, the custom script DSP filter components may only be used by either the AudioSource or "
    "AudioListener at a time. In this case it was attached to the AudioListener first, so it remains connected to "
    "this.";
constexpr char kOutOfChannels[] = "Ran out of virtual channels. Sound will not be played.";
constexpr char kNotPlayed[] = "Sound could not be played. FMOD Error: %s";

// A missing manager counts as disabled, so Play and PlayOneShot can call GetAudioManager() after
// this test without checking it again.
bool AudioIsDisabled()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager == nullptr || manager->IsAudioDisabled();
}

// The distinct channels of a source's one-shots, collected before any of
// them stops: stopping one destroys its record.
using SoundChannelStopList = DynamicArray<SoundChannel>;
}  // namespace

// A live channel is not enough: the source must also be in one of the manager's lists, started or
// still waiting. A pause that comes from the manager alone leaves m_Paused as it is, so the source
// still counts as playing.
bool AudioSource::IsPlaying() const
{
    return m_Channel.IsValid() && !m_Paused && (m_ManagerNode.IsInList() || m_ScheduleNode.IsInList());
}

void AudioSource::SetClip(AudioClip* clip)
{
    const int32_t instanceID = clip != nullptr ? clip->GetInstanceID() : 0;
    // Setting the same clip again leaves its channels sounding; no clip compares as ID 0.
    if (instanceID == m_audioClip.GetInstanceID())
        return;
    Stop(true);
    m_audioClip.SetInstanceID(instanceID);
}

void AudioSource::WakeUpOutputMixers()
{
    if (IAudioMixers* mixers = GetAudioMixerHooks())
        mixers->WakeUpOutputChainOf(OutputAudioMixerGroup);
}

// Either resumes the paused main channel where it stood, without using startTime, or replaces a
// running one with a channel that begins at sample 0. A new channel is routed, filtered, given its
// parameters and placed before the pause state goes out, so nothing is heard with half its
// settings.
void AudioSource::Play(double startTime)
{
    if (AudioIsDisabled())
        return;
    if (!IsAddedToManager())
    {
        LogWarning(kDisabledSource, 0, GetInstanceID());
        return;
    }
    SetupGroups();
    WakeUpOutputMixers();
    AudioClip* clip = GetClip();
    if (clip != nullptr && clip->GetLoadState() == 0)
        clip->LoadAudioData();
    if (SoundChannelInstance* main = m_Channel.Get())
    {
        main->setChannelGroup(m_dryGroup);
        // This is the channel's flag, which UpdatePauseState sets for the source's pause and for
        // the manager's. Play during a manager pause therefore also ends here and keeps the
        // position instead of starting over.
        if (main->m_Paused)
        {
            ApplyParameters();
            m_Paused = false;
            UpdatePauseState();
            return;
        }
        // Leaves one-shots sounding and empties m_Channel, so the block below makes a new channel.
        Stop(false);
    }
    if (!m_Channel.IsValid())
    {
        if (clip != nullptr)
        {
            m_Channel = clip->CreateChannel(true);
            if (!m_Channel.IsValid())
                return;
            m_Channel->m_OwnerSource = this;
        }
        else
            PlayFilterWithoutClip();
        if (!m_Channel.IsValid())
            return;
    }
    m_Channel->setChannelGroup(m_dryGroup);
    ApplyFilters();
    ApplyParameters();
    UpdateChannel3D(*m_Channel.Get());
    m_Channel->SetPositionPCM(0);
    // Needs the main channel in place: SetScheduledStartTick puts the start delay on m_Channel
    // and, without a live one, only stores the tick.
    GetAudioManager().ScheduleAudioSource(this, startTime);
    m_Paused = false;
    UpdatePauseState();
}

// Reports failure only by leaving m_Channel empty, which Play tests afterwards. Only the first
// filter unit in component order is considered, so a script filter that comes after another unit
// is not picked and the warning is logged.
void AudioSource::PlayFilterWithoutClip()
{
    DynamicArray<FMOD::DSP*> dsps(kMemAudioId);
    if (!GetFilterDSPs(dsps, true))
        return;
    void* filter = ScriptFilterOf(dsps[0]);
    if (filter == nullptr)
    {
        const char* name = GetGameObjectPtr() != nullptr ? GetGameObject().GetName() : "";
        LogWarning(FormatString(kOnlyCustomFilters, name).c_str(), 0, GetInstanceID());
        return;
    }
    const AudioFilterUnitQueries& queries = GetAudioFilterUnitQueries();
    if (queries.isHeldByListener != nullptr && queries.isHeldByListener(filter))
    {
        LogWarning(kFilterHeldByListener, 0, GetInstanceID());
        return;
    }
    // The query pointers are optional; each is tested before its call.
    if (queries.setPlayedBySource != nullptr)
        queries.setPlayedBySource(filter, this);
    // Kept before the kit is asked to play, so that even after a failed playDSP a later Stop finds
    // the unit, detaches it and clears the filter's source.
    m_PlayingDSP = dsps[0];
    FMOD_CHECK(m_PlayingDSP->remove(), kSourcePath, "m_PlayingDSP->remove()");
    FMOD::System* system = GetAudioManager().GetFMODSystem();
    FMOD::Channel* fmodChannel = nullptr;
    // The third argument starts the channel paused; it stays silent until Play has finished its
    // setup and calls UpdatePauseState.
    const FMOD_RESULT result = system->playDSP(FMOD_CHANNEL_FREE, m_PlayingDSP, true, &fmodChannel);
    if (result == FMOD_ERR_CHANNEL_ALLOC)
    {
        LogWarning(kOutOfChannels, 0, GetInstanceID());
        return;
    }
    if (result != FMOD_OK)
    {
        LogError(FormatString(kNotPlayed, FMOD_ErrorString(result)).c_str(), 0, GetInstanceID());
        return;
    }
    const FMOD_MODE mode = FMOD_LOOP_NORMAL | FMOD_3D | FMOD_SOFTWARE;
    FMOD_CHECK(fmodChannel->setMode(mode), kSourcePath, "fmodChannel->setMode (mode)");
    // The channel runs at the mixer's own rate, so the generated samples need no resampling at
    // normal pitch: a 48000 Hz mixer gives a channel frequency of 48000.
    int samplerate = 0;
    FMOD_CHECK(system->getSoftwareFormat(&samplerate, nullptr, nullptr, nullptr, nullptr, nullptr), kSourcePath,
               "GetAudioManager().GetFMODSystem()->getSoftwareFormat(&samplerate, NULL, NULL, NULL, NULL, NULL)");
    FMOD_CHECK(fmodChannel->setFrequency(static_cast<float>(samplerate)), kSourcePath,
               "fmodChannel->setFrequency(samplerate)");
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    if (SoundChannelInstance* instance = m_Channel.Get())
    {
        instance->SetFMODChannel(fmodChannel);
        instance->m_OwnerSource = this;
    }
}

void AudioSource::Stop(bool stopOneShots)
{
    m_ScheduledStart = false;
    if (SoundChannelInstance* main = m_Channel.Get())
    {
        // The link back is cut first, so the channel no longer names this source while it is being
        // stopped.
        main->m_OwnerSource = nullptr;
        main->Stop();
    }
    m_Channel = SoundChannel();
    if (stopOneShots)
    {
        SoundChannelStopList stopList(kMemAudioId);
        for (auto* node = m_OneShots.begin(); node != m_OneShots.end(); node = node->GetNext())
        {
            const SoundChannel& channel = node->GetOwner()->channel;
            const bool listed = std::any_of(stopList.begin(), stopList.end(),
                                            [&](const SoundChannel& other) { return other.Get() == channel.Get(); });
            if (channel.IsValid() && !listed)
                stopList.push_back(channel);
        }
        // The list holds handles, not instances: one whose channel has died in the meantime gives
        // null and is skipped.
        for (const SoundChannel& channel : stopList)
            if (SoundChannelInstance* instance = channel.Get())
                instance->Stop();
    }
    // Undoes PlayFilterWithoutClip: the unit leaves the graph, and the script filter, found
    // through the unit's user data, is told that no source plays it.
    if (m_PlayingDSP != nullptr)
    {
        FMOD_CHECK(m_PlayingDSP->remove(), kSourcePath, "m_PlayingDSP->remove()");
        const AudioFilterUnitQueries& queries = GetAudioFilterUnitQueries();
        void* filter = nullptr;
        FMOD_CHECK(m_PlayingDSP->getUserData((void**)&filter), kSourcePath,
                   "m_PlayingDSP->getUserData((void**)&filter)");
        if (filter != nullptr && queries.setPlayedBySource != nullptr)
            queries.setPlayedBySource(filter, nullptr);
        m_PlayingDSP = nullptr;
    }
    // One-shots share the filter units and the manager's list entry with the main channel. After
    // Stop(false) with a one-shot still alive, both stay in place.
    if (m_OneShots.empty())
    {
        DynamicArray<FMOD::DSP*> dsps(kMemAudioId);
        // Passing false asks for existing units only; none should be created just to be removed.
        GetFilterDSPs(dsps, false);
        for (FMOD::DSP* dsp : dsps)
            FMOD_CHECK(dsp->remove(), kSourcePath, "dsp->remove()");
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveAudioSource(this);
    }
}

void AudioSource::Pause()
{
    m_Paused = true;
    UpdatePauseState();
}

// Adds a channel beside the main one and stops nothing. Because it clears m_Paused for the whole
// source, a paused main channel resumes with it, unless the manager holds a pause.
void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    if (AudioIsDisabled())
        return;
    if (!IsAddedToManager())
    {
        LogWarning(kDisabledSource, 0, GetInstanceID());
        return;
    }
    SetupGroups();
    WakeUpOutputMixers();
    if (clip.GetLoadState() == 0)
        clip.LoadAudioData();
    SoundChannel channel = clip.CreateChannel(true);
    SoundChannelInstance* instance = channel.Get();
    if (instance == nullptr)
        return;
    instance->m_Flags |= SoundChannelInstance::kOneShot;
    instance->m_OneShotVolumeScale = volumeScale;
    instance->UpdateVolume();
    instance->SetLoop(false);
    instance->m_OwnerSource = this;
    ApplyFilters();
    if (m_dryGroup != nullptr)
        instance->setChannelGroup(m_dryGroup);
    // Without a transform the sound is placed at the world origin. The null velocity leaves the
    // kit's value unchanged.
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const FMOD_VECTOR kitPosition{position.x, position.y, position.z};
    instance->set3DAttributes(&kitPosition, nullptr);
    // The record joins the list before ApplyParameters and UpdatePauseState, which reach one-shots
    // through that list. OnChannelDestroyed frees it under the same memory label.
    OneShot* record = LabelNewObject<OneShot>(kMemAudioId, channel);
    m_OneShots.push_back(record->node);
    ApplyParameters();
    if (!m_ManagerNode.IsInList())
        GetAudioManager().AddAudioSource(this);
    m_Paused = false;
    UpdatePauseState();
}

void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    const bool managerPause = manager != nullptr && manager->ShouldPause(false);
    if (manager != nullptr)
    {
        if (managerPause)
        {
            // Only the first call within a manager pause takes the clock; later calls must not
            // move it, or the shift on resuming would be too short. Zero means that no pause is
            // being timed.
            if (m_PauseClock == 0)
                m_PauseClock = manager->GetDSPClock();
        }
        else if (m_PauseClock != 0)
        {
            // Keeps the time left before a pending start. Paused at tick 48000 with a start at
            // 60000 and resumed at 96000, the start moves by 48000 to 108000, still 12000 ticks
            // ahead.
            if (m_ScheduledStart)
                ShiftScheduledDelays(manager->GetDSPClock() - m_PauseClock);
            m_PauseClock = 0;
        }
    }
    m_ChannelPaused = m_Paused || managerPause;
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.m_Paused = m_ChannelPaused;
        channel.UpdatePauseState();
    });
}

void AudioSource::SetScheduledStartTick(uint64_t tick)
{
    m_ScheduledStartTick = tick;
    m_ScheduledStart = true;
    // The kit takes the 64-bit tick as two 32-bit halves: 0x100000005 goes in as high 1, low 5.
    if (SoundChannelInstance* main = m_Channel.Get())
        main->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, static_cast<unsigned int>(tick >> 32),
                       static_cast<unsigned int>(tick & 0xFFFFFFFFu));
}

// Works from the delay read back from the channel and does nothing without a scheduled start.
// Overflow is tested before adding, since the unsigned sum would wrap to an early tick: a delay of
// UINT64_MAX - 5 shifted by 10 becomes UINT64_MAX.
void AudioSource::ShiftScheduledDelays(uint64_t offset)
{
    SoundChannelInstance* main = m_Channel.Get();
    if (main == nullptr || !m_ScheduledStart)
        return;
    unsigned int high = 0;
    unsigned int low = 0;
    main->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
    const uint64_t delay = (static_cast<uint64_t>(high) << 32) | low;
    // A start that no clock reaches stays there.
    const uint64_t shifted = delay > UINT64_MAX - offset ? UINT64_MAX : delay + offset;
    m_ScheduledStartTick = shifted;
    main->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, static_cast<unsigned int>(shifted >> 32),
                   static_cast<unsigned int>(shifted & 0xFFFFFFFFu));
}

void AudioSource::OnChannelDestroyed(SoundChannelInstance* instance)
{
    if (m_Channel.Get() == instance)
    {
        m_Channel = SoundChannel();
        m_ScheduledStart = false;
        // A source whose channel ended before its start must not stay in the waiting list.
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->UnscheduleAudioSource(this);
        return;
    }
    for (auto* node = m_OneShots.begin(); node != m_OneShots.end();)
    {
        // Taken before the record is deleted, because the node lives inside the record.
        auto* next = node->GetNext();
        OneShot* record = node->GetOwner();
        if (record->channel.Get() == instance)
        {
            record->node.RemoveFromList();
            LabelDeleteObject(record, kMemAudioId);
        }
        node = next;
    }
}
