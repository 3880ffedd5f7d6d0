// Sound handles, the instances behind them and the start of their channels.
#include "Runtime/Audio/sound/SoundHandle.h"

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Audio/sound/SoundThreadRules.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/Object.h"

namespace
{
// Lets many handles share one kit sound and turns play requests into channels on it. Handles reach
// an instance through a counted shared block, and the instance holds one count itself, so a count
// of 1 means no handle is left. A loaded sound starts its channel at once; otherwise the channel
// waits in m_PendingChannels until the manager's polling starts it. Disposal has two steps:
// Dispose stops the channels and cuts off the handles, and the manager deletes the instance later.
// Instances made for overlapping playbacks form a ring, so they can be unloaded together.
constexpr const char* kSoundHandleSource = "Runtime/Audio/sound/SoundHandle.cpp";
}

template <> const char* SoundUserDataGeneric::GetUserDataString<SoundHandle::Instance>()
{
    return "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";
}

SoundHandle::SoundHandle(Instance* instance)
{
    // A null instance, or one already detached from its handles, gives an empty handle.
    if (instance != nullptr)
        m_Instance.Reset(instance->m_SharedData);
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    if (m_Instance.Data() == other.m_Instance.Data())
        return *this;
    // The old target is read before the assignment drops this handle's count, because
    // ReleaseIfNotReferenced must see the count without it.
    Instance* previous = m_Instance.Get();
    m_Instance = other.m_Instance;
    if (previous != nullptr)
        previous->ReleaseIfNotReferenced();
    return *this;
}

SoundHandle::~SoundHandle()
{
    Instance* instance = m_Instance.Get();
    // Reset comes before the check below: while this handle still counted, the total would be at
    // least 2 and the instance would never look unreferenced.
    m_Instance.Reset(nullptr);
    if (instance != nullptr)
        instance->ReleaseIfNotReferenced();
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    SOUND_MAIN_THREAD_OR_RETURN(SoundChannel());
    Instance* instance = m_Instance.Get();
    if (instance == nullptr || instance->GetLoadState() == kFailed)
        return SoundChannel();
    // The handle itself is passed along because the instance may point it at a different instance.
    return instance->CreateChannel(*this, paused);
}

SoundHandle::LoadState SoundHandleAPI::GetLoadState(const SoundHandle& handle)
{
    // An empty handle reads as kUnloaded, so callers need no separate null test.
    return handle.Get() != nullptr ? handle->GetLoadState() : SoundHandle::kUnloaded;
}

SoundHandle::Instance::Instance(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode, uint32_t flags,
                                PPtr<SampleClip> clip, LoadState state)
    : m_UserData(SoundUserDataGeneric::Make(this)), m_SubsoundIndex(subsoundIndex), m_LoadState(state), m_Mode(mode),
      m_Clip(clip), m_Flags(flags), m_Resource(resource), m_SharedData(NewWeakSharedData(this))
{
    m_ResolvedClip = InstanceIDToObject(clip.GetInstanceID());
}

SoundHandle::Instance::~Instance()
{
    // Channels ending below drop their handles: that must not dispose this instance again.
    m_Disposed = true;
    SoundLoopWatchdog watchdog(kSoundHandleSource, __LINE__);
    // Each turn must take the front channel off the list, either through Stop or through the
    // delete below. The hold handle turns null when Stop has already destroyed the channel, which
    // prevents a second delete.
    while (!m_Channels.empty())
    {
        watchdog.Check();
        SoundChannelInstance* channel = m_Channels.front().GetOwner();
        SoundChannel hold(channel);
        if (!channel->m_StoppedBeforeStart)
            channel->Stop();
        // A channel the kit never started has no end callback to end it.
        if (hold.Get() != nullptr)
            LabelDeleteObject(hold.Get(), kMemAudioId);
    }
    DetachFromHandles();
    UnlinkFromRing();
    // Exactly one sound is released. While m_FSB is set, m_Sound is a subsound of it and goes with
    // its parent; for a sound without subsounds UpdateLoadState has moved the pointer to m_Sound
    // and cleared m_FSB.
    if (m_FSB != nullptr)
        FMOD_CHECK(m_FSB->release(), kSoundHandleSource, "m_FSB->release()");
    else if (m_Sound != nullptr)
        FMOD_CHECK(m_Sound->release(), kSoundHandleSource, "m_Sound->release()");
    m_Node.RemoveFromList();
}

void SoundHandle::Instance::DetachFromHandles()
{
    // Dispose and the destructor both come here, so the second call finds null and does nothing.
    if (m_SharedData == nullptr)
        return;
    m_SharedData->SetTarget(nullptr);
    m_SharedData->Release();
    m_SharedData = nullptr;
}

void SoundHandle::Instance::LinkIntoRing(Instance* other)
{
    // other joins the ring right after this instance.
    other->m_RingNext = m_RingNext;
    other->m_RingPrev = this;
    // The old neighbour is reached through m_RingNext, so this must run before that link is
    // overwritten. With a ring A, B, linking C after A gives A, C, B; with A alone, both links of
    // each end up at the other.
    m_RingNext->m_RingPrev = other;
    m_RingNext = other;
}

void SoundHandle::Instance::UnlinkFromRing()
{
    // An instance alone in its ring points at itself, so unlinking it again changes nothing.
    m_RingPrev->m_RingNext = m_RingNext;
    m_RingNext->m_RingPrev = m_RingPrev;
    m_RingPrev = m_RingNext = this;
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    // The one remaining count is the instance's own. A null block means the handles were already
    // detached by Dispose.
    if (m_SharedData == nullptr || m_SharedData->GetRefCount() != 1)
        return;
    // An instance still opening is left to the manager's polling, even with no handle on it.
    if (m_LoadState != kLoaded && m_LoadState != kFailed)
        return;
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(*this);
}

void SoundHandle::Instance::Dispose()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    // This extra handle keeps the count above 1 while channels stop and drop theirs, so
    // ReleaseIfNotReferenced cannot dispose the instance in the middle of the loop.
    // DetachFromHandles clears its target, so its own end triggers nothing.
    SoundHandle self(this);
    SoundLoopWatchdog watchdog(kSoundHandleSource, __LINE__);
    for (ListNode<SoundChannelInstance>* node = m_Channels.begin(); node != m_Channels.end();)
    {
        watchdog.Check();
        // The next node is read first, since stopping a channel may unlink or destroy the current
        // one.
        ListNode<SoundChannelInstance>* next = node->GetNext();
        SoundChannel hold(node->GetOwner());
        hold->Stop();
        node = next;
    }
    DetachFromHandles();
    UnlinkFromRing();
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(*this);
}

FMOD_OPENSTATE SoundHandle::Instance::ReadOpenState(FMOD::Sound* sound)
{
    FMOD_OPENSTATE state = FMOD_OPENSTATE_LOADING;
    const FMOD_RESULT result = sound->getOpenState(&state, nullptr, nullptr, nullptr);
    // The state is tested before the result: on a failed open the result carries the reason, and
    // it would otherwise be taken for a query that has no answer yet.
    if (state == FMOD_OPENSTATE_ERROR)
    {
        // A background open that failed tells why, as a blocking one does.
        LogError(FormatString("Error: Cannot load FMOD::Sound instance for resource %s, (%s)",
                              m_Resource.m_Source.c_str(), FMOD_ErrorString(result))
                     .c_str());
        m_LoadState = kFailed;
        return state;
    }
    return result == FMOD_OK ? state : FMOD_OPENSTATE_LOADING;
}

void SoundHandle::Instance::UpdateLoadState()
{
    // Each call moves the load by at most one step. A sound with subsounds goes from kLoadingBase
    // to kLoadingSubSound to kLoaded, so it needs two calls; one without goes straight to kLoaded.
    // Other states are left as they are.
    if (m_LoadState == kLoadingSubSound)
    {
        if (ReadOpenState(m_Sound) == FMOD_OPENSTATE_READY)
        {
            FMOD_CHECK(m_Sound->setUserData(&m_UserData), kSoundHandleSource, "m_Sound->setUserData(&m_UserData)");
            m_LoadState = kLoaded;
        }
        return;
    }
    if (m_LoadState != kLoadingBase)
        return;
    if (ReadOpenState(m_FSB) != FMOD_OPENSTATE_READY)
        return;
    FMOD_CHECK(m_FSB->setUserData(&m_UserData), kSoundHandleSource, "m_FSB->setUserData(&m_UserData)");
    int numSubSounds = 0;
    FMOD_CHECK(m_FSB->getNumSubSounds(&numSubSounds), kSoundHandleSource, "m_FSB->getNumSubSounds(&numSubSounds)");
    if (numSubSounds < 1)
    {
        // Ownership moves to m_Sound, and m_FSB is cleared so the destructor releases the sound
        // once.
        m_Sound = m_FSB;
        m_FSB = nullptr;
        m_LoadState = kLoaded;
        return;
    }
    // If the subsound cannot be fetched, the state stays kLoadingBase and the next poll tries
    // again.
    if (m_FSB->getSubSound(m_SubsoundIndex, &m_Sound) == FMOD_OK)
        m_LoadState = kLoadingSubSound;
}

void SoundHandle::Instance::ReportPlayFailure(FMOD_RESULT result) const
{
    // The clip's ID ties the message to its object; 0 is used when no clip resolved at
    // construction.
    const int clipID = m_ResolvedClip != nullptr ? m_Clip.GetInstanceID() : 0;
    if (result == FMOD_ERR_CHANNEL_ALLOC)
        LogMessage("Ran out of virtual channels. Sound will not be played.", 0, kSoundHandleSource, __LINE__,
                   kLogModeWarning, clipID);
    else if (result == FMOD_ERR_NOTREADY)
        LogMessage(
            FormatString("Streaming system overload -- deferring playback. FMOD Error: %s", FMOD_ErrorString(result))
                .c_str(),
            0, kSoundHandleSource, __LINE__, kLogModeWarning, clipID);
    else
        LogMessage(FormatString("Sound could not be played. FMOD Error: %s", FMOD_ErrorString(result)).c_str(), 0,
                   kSoundHandleSource, __LINE__, kLogModeError, clipID);
}

bool SoundHandle::Instance::StartPendingChannel(SoundChannelInstance& channel)
{
    FMOD::Channel* kitChannel = nullptr;
    // Started paused, so that the buffered parameters and volume are in place before anything is
    // heard; UpdatePauseState then applies the wanted pause state.
    const FMOD_RESULT result =
        GetAudioManager().GetFMODSystem()->playSound(FMOD_CHANNEL_FREE, m_Sound, true, &kitChannel);
    if (result != FMOD_OK || kitChannel == nullptr)
    {
        // A result of FMOD_OK without a channel also counts as a failure and is reported as an
        // internal error.
        ReportPlayFailure(result != FMOD_OK ? result : FMOD_ERR_INTERNAL);
        return false;
    }
    channel.SetFMODChannel(kitChannel);
    channel.ApplyBufferedParameters();
    channel.UpdateVolume();
    channel.UpdatePauseState();
    // Leaving the pending list marks success. After a failure the channel stays queued, and the
    // next poll tries it again.
    channel.m_PendingNode.RemoveFromList();
    return true;
}

SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    SOUND_MAIN_THREAD_OR_RETURN(SoundChannel());
    if (m_LoadState == kFailed)
        return SoundChannel();
    if (m_Disposed)
    {
        LogMessage("Error: Trying to play disposed sound!\n", 0, kSoundHandleSource, __LINE__, kLogModeError,
                   m_ResolvedClip != nullptr ? m_Clip.GetInstanceID() : 0);
        return SoundChannel();
    }
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return SoundChannel();
    // The first playback uses this instance; a further one, while a channel is still listed here,
    // gets its own. Asking for a unique handle keeps GetHandle from returning a shared instance.
    if ((m_Flags & kInstancePerPlayback) != 0 && !m_Channels.empty())
    {
        SoundHandle fresh = manager->GetHandle(m_Resource, m_SubsoundIndex, m_Mode, m_Flags, m_Clip, true);
        Instance* other = fresh.Get();
        if (other == nullptr)
            return SoundChannel();
        // Joining the ring lets DynamicUnload reach this instance from any other member.
        LinkIntoRing(other);
        if (other->m_LoadState == kFailed)
        {
            other->Dispose();
            return SoundChannel();
        }
        handle = fresh;
        // The recursion goes one level deep: the new instance has no channels yet, so it takes the
        // direct path.
        if (other->m_LoadState == kLoaded)
            return other->CreateChannel(handle, paused);
        auto* waiting = LabelNewObject<SoundChannelInstance>(kMemAudioId, handle, paused);
        // The channel goes into both lists: the pending list gets it started after the load, and
        // m_Channels makes it count as a playback and be stopped on disposal.
        other->m_PendingChannels.push_back(waiting->m_PendingNode);
        other->m_Channels.push_back(waiting->m_SoundNode);
        return SoundChannel(waiting);
    }
    auto* channel = LabelNewObject<SoundChannelInstance>(kMemAudioId, handle, paused);
    if (m_LoadState != kLoaded)
    {
        m_PendingChannels.push_back(channel->m_PendingNode);
        m_Channels.push_back(channel->m_SoundNode);
        return SoundChannel(channel);
    }
    FMOD::Channel* kitChannel = nullptr;
    const FMOD_RESULT result =
        GetAudioManager().GetFMODSystem()->playSound(FMOD_CHANNEL_FREE, m_Sound, true, &kitChannel);
    if (result == FMOD_OK && kitChannel != nullptr)
    {
        channel->SetFMODChannel(kitChannel);
        m_Channels.push_back(channel->m_SoundNode);
        return SoundChannel(channel);
    }
    ReportPlayFailure(result != FMOD_OK ? result : FMOD_ERR_INTERNAL);
    if (result == FMOD_ERR_NOTREADY)
    {
        m_PendingChannels.push_back(channel->m_PendingNode);
        m_Channels.push_back(channel->m_SoundNode);
        // Polled again, so the deferred start is retried.
        manager->m_LoadingInstances.push_back(m_Node);
        return SoundChannel(channel);
    }
    // On any other failure the channel has not entered a list of this instance, so it can be
    // deleted directly.
    LabelDeleteObject(channel, kMemAudioId);
    return SoundChannel();
}
