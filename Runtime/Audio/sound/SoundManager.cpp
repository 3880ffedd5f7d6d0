// The sound manager's instance lists: creation, sharing, polling of
// non-blocking loads, disposal and release.
#include "Runtime/Audio/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/sound/SoundThreadRules.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/Object.h"

namespace
{
// Owns the life of sound instances by moving each one between three lists: loading, loaded and
// disposed. New instances enter the loading or loaded list depending on whether their mode is
// non-blocking. Update, which must be called regularly, updates the channels, advances the loads,
// starts waiting channels and finally deletes disposed instances whose load has ended. Disposing
// therefore only moves and marks an instance, and FlushDisposedSounds repeats Update until the
// deletions are done. A further list holds clips modified during play mode, which are reloaded or
// unloaded when it ends.
constexpr const char* kSoundManagerSource = "Runtime/Audio/sound/SoundManager.cpp";
// Pause between rounds of FlushDisposedSounds, so that waiting for background loads does not keep
// a core busy.
constexpr auto kFlushSleep = std::chrono::milliseconds(10);

FMOD::System* SoundKitSystem() { return GetAudioManager().GetFMODSystem(); }

constexpr unsigned int kEncoderDelayFrames = 2112;
constexpr int kEncoderDelayCompressionFormat = 7;

// Sounds of the one compression format whose decoder puts a fixed delay in
// front loop past it, to the clip's length; computed in 64 bits and clamped.
void ApplyEncoderDelayLoop(FMOD::Sound* sound, PPtr<SampleClip> clipReference)
{
    // Only a clip still in memory: one destroyed while its sound loaded must
    // not be read back from its file. Reading it would also enter the loader
    // under the object-creation lock, which the player's shutdown holds while
    // destroying the audio manager, whose last polls end up here; the loader
    // takes its own locks first and the creation lock inside them.
    const auto* clip = dynamic_cast<const SampleClip*>(Object::IDToPointer(clipReference.GetInstanceID()));
    // Clips in another compression format, or without a playable format, keep the loop points the
    // kit gave them.
    if (sound == nullptr || clip == nullptr || clip->m_CompressionFormat != kEncoderDelayCompressionFormat ||
        !clip->HasPlayableFormat())
        return;
    // The delay shifts both ends of the loop. A length of 2.0 at a frequency of 44100 is 88200
    // frames, so the loop runs from 2112 to 90312.
    const double frames = std::floor(static_cast<double>(clip->m_Length) * clip->m_Frequency) + kEncoderDelayFrames;
    const auto end = static_cast<unsigned int>(std::min(frames, static_cast<double>(UINT32_MAX)));
    sound->setLoopPoints(kEncoderDelayFrames, FMOD_TIMEUNIT_PCM, end, FMOD_TIMEUNIT_PCM);
}

template <class T> int CountListNodes(const List<T>& list)
{
    int count = 0;
    // Walks the whole list, so the cost grows with its length. The const_cast serves the iteration
    // only; nothing is changed.
    for (auto* node = const_cast<List<T>&>(list).begin(); node != const_cast<List<T>&>(list).end();
         node = node->GetNext())
        ++count;
    return count;
}
}  // namespace

SoundManager* GetSoundManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Null when there is no audio manager, so callers test the result before use.
    return manager != nullptr ? manager->GetSoundManager() : nullptr;
}

SoundManager::SoundManager() = default;

SoundManager::~SoundManager()
{
    {
        SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
        // Loads are finished rather than abandoned. Update polls the instances and moves them out
        // of this list, while the kit's own update lets the opens make progress.
        while (!m_LoadingInstances.empty())
        {
            watchdog.Check();
            Update();
            SoundKitSystem()->update();
        }
    }
    SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
    while (!m_LoadedInstances.empty())
    {
        watchdog.Check();
        // Dispose moves the instance to the disposed list by way of GetSoundManager, and that is
        // what shortens this list. GetSoundManager must therefore still return this manager while
        // the destructor runs.
        m_LoadedInstances.front().GetOwner()->Dispose();
    }
    // Runs after both loops, because they are what fills the disposed list.
    FlushDisposedSounds();
    // The remaining nodes are members of objects that may outlive the manager, so they are
    // unlinked instead of left pointing into its lists.
    m_Channels.UnlinkAll();
    m_DisposedInstances.UnlinkAll();
    m_ModifiedClips.UnlinkAll();
}

SoundHandle::Instance* SoundManager::NewInstance(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode,
                                                 uint32_t flags, PPtr<SampleClip> clip, SoundHandle::LoadState state)
{
    auto* instance =
        LabelNewObject<SoundHandle::Instance>(kMemAudioId, resource, subsoundIndex, mode, flags, clip, state);
    // The mode decides the list, not the state. A non-blocking createSound instance starts as
    // kLoaded but still enters the loading list, and the next poll moves it on.
    if ((mode & FMOD_NONBLOCKING) != 0)
        m_LoadingInstances.push_back(instance->m_Node);
    else
        m_LoadedInstances.push_back(instance->m_Node);
    return instance;
}

// The instance's destructor takes its node out of whichever list holds it, so no caller has to
// unlink it first.
void SoundManager::DestroyInstance(SoundHandle::Instance* instance) { LabelDeleteObject(instance, kMemAudioId); }

SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int subsoundIndex, FMOD_MODE mode, uint32_t flags,
                                    PPtr<SampleClip> clip, bool unique)
{
    SOUND_MAIN_THREAD_OR_RETURN(SoundHandle());
    if (!unique)
    {
        SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
        // Only loaded instances are searched, so a second request made while a background load is
        // running opens the resource again.
        for (auto* node = m_LoadedInstances.begin(); node != m_LoadedInstances.end(); node = node->GetNext())
        {
            watchdog.Check();
            SoundHandle::Instance* candidate = node->GetOwner();
            // The clip is not compared: a shared instance keeps the clip it was first made with,
            // and its messages name that one.
            if (candidate->m_Resource == resource && candidate->m_SubsoundIndex == subsoundIndex &&
                candidate->m_Mode == mode && (candidate->m_Flags & SoundHandle::kShareable) != 0)
                return SoundHandle(candidate);
        }
    }
    // The instance has to exist before the kit sound, because the kit is given the address of its
    // m_UserData and writes the sound into its m_FSB.
    SoundHandle::Instance* instance =
        NewInstance(resource, subsoundIndex, mode, flags, clip, SoundHandle::kLoadingBase);
    const bool blocking = (mode & FMOD_NONBLOCKING) == 0;
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(FMOD_CREATESOUNDEXINFO);
    exinfo.fileoffset = static_cast<unsigned int>(resource.m_Offset);
    exinfo.length = static_cast<unsigned int>(resource.m_Size);
    exinfo.userdata = &instance->m_UserData;
    // A blocking open suggests the FSB type to the kit first; a background open leaves the type to
    // be detected.
    exinfo.suggestedsoundtype = blocking ? FMOD_SOUND_TYPE_FSB : FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_RESULT result = SoundKitSystem()->createSound(resource.m_Source.c_str(), mode, &exinfo, &instance->m_FSB);
    // The suggested type may not fit the data, so a format error gets one more try with detection.
    if (result == FMOD_ERR_FORMAT)
    {
        exinfo.suggestedsoundtype = FMOD_SOUND_TYPE_UNKNOWN;
        result = SoundKitSystem()->createSound(resource.m_Source.c_str(), mode, &exinfo, &instance->m_FSB);
    }
    if (result != FMOD_OK)
    {
        LogError(FormatString("Error: Cannot create FMOD::Sound instance for resource %s, (%s)",
                              resource.m_Source.c_str(), FMOD_ErrorString(result))
                     .c_str());
        DestroyInstance(instance);
        return SoundHandle();
    }
    // A blocking open has to get through its load steps here, since its instance sits in the
    // loaded list, which Update does not poll. ReadOpenState has already logged the reason for a
    // failure.
    if (blocking && !AwaitLoading(*instance))
    {
        DestroyInstance(instance);
        return SoundHandle();
    }
    ApplyEncoderDelayLoop(instance->m_FSB != nullptr ? instance->m_FSB : instance->m_Sound, clip);
    return SoundHandle(instance);
}

SoundHandle SoundManager::GetHandleFromFMODSound(FMOD::Sound* sound, uint32_t flags, PPtr<SampleClip> clip)
{
    SOUND_MAIN_THREAD_OR_RETURN(SoundHandle());
    if (sound == nullptr)
        return SoundHandle();
    SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
    // A sound that already has an instance gets a handle to that one. Two instances on one sound
    // would each release it in their destructors.
    for (auto* node = m_LoadedInstances.begin(); node != m_LoadedInstances.end(); node = node->GetNext())
    {
        watchdog.Check();
        SoundHandle::Instance* candidate = node->GetOwner();
        if (candidate->m_LoadState == SoundHandle::kLoaded && candidate->m_Sound == sound)
            return SoundHandle(candidate);
    }
    // The mode is passed as 0, without the non-blocking bit, so the instance goes straight into
    // the loaded list; the real mode is read from the sound afterwards. The new instance owns the
    // sound from here on.
    SoundHandle::Instance* instance = NewInstance(StreamedResource(), -1, 0, flags, clip, SoundHandle::kLoaded);
    instance->m_Sound = sound;
    FMOD_CHECK(sound->getMode(&instance->m_Mode), kSoundManagerSource, "sound->getMode(&instance->m_Mode)");
    return SoundHandle(instance);
}

FMOD_RESULT SoundManager::createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                      SoundHandle& handle, uint32_t flags, PPtr<SampleClip> clip)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    // The sound is written directly to m_Sound and the state starts as kLoaded, so the base and
    // subsound steps of UpdateLoadState are skipped.
    SoundHandle::Instance* instance = NewInstance(StreamedResource(), -1, mode, flags, clip, SoundHandle::kLoaded);
    // Replaces any user data the caller had put into exinfo.
    if (exinfo != nullptr)
        exinfo->userdata = &instance->m_UserData;
    const FMOD_RESULT result = SoundKitSystem()->createSound(nameOrData, mode, exinfo, &instance->m_Sound);
    if (result != FMOD_OK)
    {
        DestroyInstance(instance);
        // The caller's handle is emptied on failure, so it does not go on pointing at an earlier
        // sound.
        handle = SoundHandle();
        return result;
    }
    if ((mode & FMOD_NONBLOCKING) != 0 || AwaitLoading(*instance))
    {
        ApplyEncoderDelayLoop(instance->m_Sound, clip);
        handle = SoundHandle(instance);
        return FMOD_OK;
    }
    DestroyInstance(instance);
    handle = SoundHandle();
    return FMOD_ERR_FILE_NOTFOUND;
}

bool SoundManager::AwaitLoading(SoundHandle::Instance& instance)
{
    SOUND_MAIN_THREAD_OR_RETURN(false);
    // Two polls cover the longest path: the first takes kLoadingBase to kLoadingSubSound, the
    // second takes that to kLoaded. The loop does not wait, so it suits opens that were finished
    // when createSound returned.
    for (int poll = 0; poll < 2; ++poll)
    {
        if (instance.m_LoadState == SoundHandle::kLoaded || instance.m_LoadState == SoundHandle::kFailed)
            return instance.m_LoadState != SoundHandle::kFailed;
        instance.UpdateLoadState();
    }
    // True means the load has not failed, which also covers a state that is still loading.
    return instance.m_LoadState != SoundHandle::kFailed;
}

void SoundManager::DisposeSound(SoundHandle::Instance& instance)
{
    SOUND_MAIN_THREAD_OR_RETURN();
    // Makes repeated calls harmless. The destructor sets the flag before stopping channels, so
    // handles dropped there cannot put the dying instance back on a list.
    if (instance.m_Disposed)
        return;
    // The node leaves its current list for this one. Deletion waits for Update because callers
    // such as Dispose and ReleaseIfNotReferenced are still running inside the instance.
    m_DisposedInstances.push_back(instance.m_Node);
    instance.m_Disposed = true;
}

void SoundManager::UpdateChannels()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
    // The next node is read after the channel's Update returns, so that Update must leave the
    // channel alive and in this list.
    for (auto* node = m_Channels.begin(); node != m_Channels.end(); node = node->GetNext())
    {
        watchdog.Check();
        node->GetOwner()->Update();
    }
}

void SoundManager::PollLoadingInstance(SoundHandle::Instance& instance)
{
    instance.UpdateLoadState();
    if (instance.m_LoadState == SoundHandle::kFailed)
    {
        // Moves the instance to the disposed list, which the same Update goes through afterwards,
        // so a failed load is deleted in that pass.
        instance.Dispose();
        return;
    }
    if (instance.m_LoadState != SoundHandle::kLoaded)
        return;
    // A background load has its frames only now; the waiting channels start with the loop in place.
    ApplyEncoderDelayLoop(instance.m_Sound, instance.m_Clip);
    // Remembered before the loop, because starting or deleting channels empties the list.
    const bool hadPending = !instance.m_PendingChannels.empty();
    bool anyLive = false;
    SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
    for (auto* node = instance.m_PendingChannels.begin(); node != instance.m_PendingChannels.end();)
    {
        watchdog.Check();
        // Read first, since both branches below can take the current node out of the list.
        auto* next = node->GetNext();
        SoundChannelInstance* channel = node->GetOwner();
        if (channel->m_StoppedBeforeStart)
        {
            // Nothing can start or stop it any more: it ends here.
            LabelDeleteObject(channel, kMemAudioId);
        }
        else
        {
            // Set even when the start fails: a channel that still wants to play keeps the instance
            // from being disposed.
            anyLive = true;
            instance.StartPendingChannel(*channel);
        }
        node = next;
    }
    // If two channels waited and both were stopped, nobody wants the sound any more and it is
    // disposed. With one stopped and one started, or with none waiting at all, it moves to the
    // loaded list.
    if (hadPending && !anyLive)
        instance.Dispose();
    // Channels whose start failed keep the instance polled: they are retried every update.
    else if (instance.m_PendingChannels.empty())
        m_LoadedInstances.push_back(instance.m_Node);
}

void SoundManager::Update()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    UpdateChannels();
    {
        SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
        for (auto* node = m_LoadingInstances.begin(); node != m_LoadingInstances.end();)
        {
            watchdog.Check();
            // Polling can move the instance to the loaded or disposed list, after which its node
            // would lead into that list instead.
            auto* next = node->GetNext();
            PollLoadingInstance(*node->GetOwner());
            node = next;
        }
    }
    // A disposed instance still loading stays listed and goes once its load ends.
    SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
    for (auto* node = m_DisposedInstances.begin(); node != m_DisposedInstances.end();)
    {
        watchdog.Check();
        auto* next = node->GetNext();
        SoundHandle::Instance* instance = node->GetOwner();
        // Disposed instances are not in the loading list, so their load is advanced here. Once it
        // reaches kLoaded or kFailed, a later Update deletes the instance.
        if (instance->m_LoadState == SoundHandle::kLoaded || instance->m_LoadState == SoundHandle::kFailed)
            DestroyInstance(instance);
        else
            instance->UpdateLoadState();
        node = next;
    }
}

void SoundManager::FlushDisposedSounds()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
    // Blocks until every disposed instance is gone. Those already loaded go in the first round
    // without a sleep; the pause is taken only while some are still opening.
    while (!m_DisposedInstances.empty())
    {
        watchdog.Check();
        Update();
        SoundKitSystem()->update();
        if (!m_DisposedInstances.empty())
            std::this_thread::sleep_for(kFlushSleep);
    }
}

void SoundManager::DynamicUnload(SoundHandle::Instance& instance)
{
    SOUND_MAIN_THREAD_OR_RETURN();
    SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
    SoundHandle::Instance* current = &instance;
    for (;;)
    {
        watchdog.Check();
        // The next member and the end test are taken before Dispose, which unlinks the current
        // instance and leaves it pointing at itself. For a ring A, B, C the walk disposes A, then
        // B, and stops after C, which by then is alone.
        SoundHandle::Instance* next = current->m_RingNext;
        const bool last = next == current;
        current->Dispose();
        if (last)
            break;
        current = next;
    }
}

void SoundManager::RegisterModifiedClip(AudioClip& clip)
{
    SOUND_MAIN_THREAD_OR_RETURN();
    // A clip is listed once and keeps its place when it is registered again.
    if (!clip.m_ModifiedClipNode.IsInList())
        m_ModifiedClips.push_back(clip.m_ModifiedClipNode);
}

void SoundManager::UnloadDynamicClip(AudioClip& clip)
{
    SOUND_MAIN_THREAD_OR_RETURN();
    if (SoundHandle::Instance* instance = clip.m_Sound.Get())
        DynamicUnload(*instance);
    // The clip leaves the modified list even when it had no sound, so OnExitPlayMode will not
    // handle it again.
    clip.m_ModifiedClipNode.RemoveFromList();
}

void SoundManager::OnExitPlayMode()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    SoundLoopWatchdog watchdog(kSoundManagerSource, __LINE__);
    while (!m_ModifiedClips.empty())
    {
        watchdog.Check();
        AudioClip* clip = m_ModifiedClips.front().GetOwner();
        // Out first: with audio switched off UnloadAudioData leaves the list alone.
        clip->m_ModifiedClipNode.RemoveFromList();
        // Only a clip that was loaded dynamically and does not preload is unloaded; the other
        // three combinations are reloaded, which undoes changes made during play.
        if (clip->m_PreloadAudioData || !clip->m_DynamicallyLoaded)
            clip->ReloadFromDisk();
        else
            clip->UnloadAudioData();
    }
}

void SoundManager::OnExitPlayModeStatic()
{
    // Does nothing when no sound manager exists, so it can be called without checking for one.
    if (SoundManager* manager = GetSoundManager())
        manager->OnExitPlayMode();
}

int SoundManager::ModifiedClipCount() const { return CountListNodes(m_ModifiedClips); }

// An instance has a single node and so counts in at most one of the next three totals. One
// disposed while loading shows up in DisposedCount, not here.
int SoundManager::LoadingCount() const { return CountListNodes(m_LoadingInstances); }
int SoundManager::LoadedCount() const { return CountListNodes(m_LoadedInstances); }
int SoundManager::DisposedCount() const { return CountListNodes(m_DisposedInstances); }
int SoundManager::ChannelCount() const { return CountListNodes(m_Channels); }
