// The clips' sound creation, on-demand loading and channels.
#include "Runtime/Audio/AudioClip.h"

#include <cmath>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/PersistentManagerInterface.h"

namespace
{
constexpr int kDidLoadWithoutSoundMode = 0x20;
constexpr int kMaxClipFrequency = 192000;
constexpr int kMaxClipChannels = 8;
}  // namespace

// The list node starts without an owner, because the AudioClip part does not exist yet while this
// base is constructed. The AudioClip constructor sets the owner afterwards.
SampleClip::SampleClip(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_ModifiedClipNode(static_cast<AudioClip*>(nullptr))
{}

void SampleClip::CleanupBeforeDestroy()
{
    // The node leaves the list before the base cleans up, so the list holds no entry for a
    // destroyed clip.
    m_ModifiedClipNode.RemoveFromList();
    NamedObject::CleanupBeforeDestroy();
}

int SampleClip::GetLoadState() const
{
    if (IsAudioOff())
        return SoundHandle::kUnloaded;
    return SoundHandleAPI::GetLoadState(m_Sound);
}

bool SampleClip::HasPlayableFormat() const
{
    // The finite test rejects NaN and infinity. A clip of 1.5 s at 44100 Hz with 2 channels
    // passes, and the same clip with 9 channels does not.
    return std::isfinite(m_Length) && m_Length > 0.0f && m_Frequency >= 1 && m_Frequency <= kMaxClipFrequency &&
           m_Channels >= 1 && m_Channels <= kMaxClipChannels;
}

void AudioClip::CleanupBeforeDestroy()
{
    // The sound first: its reads of a download end with it.
    m_Sound.Release();
    ReleaseLegacyData();
    SampleClip::CleanupBeforeDestroy();
}

AudioClip::AudioClip(MemLabelIdentifier label, ObjectCreationMode mode) : SampleClip(label, mode)
{
    m_ModifiedClipNode.SetOwner(this);
}

void AudioClip::AwakeFromLoad(int awakeMode)
{
    if ((awakeMode & kDidLoadWithoutSoundMode) != 0)
        return;
    ReloadSound();
}

bool AudioClip::ReloadSound()
{
    if (IsAudioOff())
        return false;
    // Released first because CreateSound can return m_Sound itself when loading is declined, and
    // the old sound would then pass for the new one.
    m_Sound.Release();
    m_Sound = CreateSound();
    return m_Sound.IsValid();
}

SoundHandle AudioClip::CreateSound()
{
    if (IsAudioOff())
        return SoundHandle();
    // A legacy record takes precedence over the resource. CreateExternalSound still falls back to
    // the resource when the record names no other source.
    if (m_LegacyData != nullptr)
        return CreateExternalSound();
    LoadSoundFromResource();
    return m_Sound;
}

bool AudioClip::ChooseCreationMode(FMOD_MODE& mode, uint32_t& handleFlags) const
{
    const bool hardware = m_CompressionFormat == 4 || m_CompressionFormat == 5;
    const FMOD_MODE voice = hardware ? FMOD_HARDWARE : FMOD_SOFTWARE;
    handleFlags = 0;
    if (m_IsTrackerFormat)
    {
        mode = FMOD_ACCURATETIME | voice | FMOD_3D | FMOD_LOOP_NORMAL;
        if (m_LoadType == kCompressedInMemory)
            handleFlags = SoundHandle::kInstancePerPlayback;
    }
    else
        mode = (m_LoadInBackground ? FMOD_NONBLOCKING : 0) | voice | FMOD_3D | FMOD_LOOP_NORMAL;
    // Works on a copy, so the stored load type stays as it is. A 6-channel clip with
    // kCompressedInMemory and compression format 1 becomes a stream with one instance per
    // playback, while with format 0 it stays a compressed sample.
    int loadType = m_LoadType;
    if (m_Channels > 2 && loadType == kCompressedInMemory && m_CompressionFormat != 0)
        loadType = kStreaming;
    switch (loadType)
    {
    case kDecompressOnLoad:
        mode |= FMOD_CREATESAMPLE;
        return true;
    case kCompressedInMemory:
        mode |= FMOD_CREATECOMPRESSEDSAMPLE;
        return true;
    case kStreaming:
        mode |= FMOD_CREATESTREAM;
        handleFlags = SoundHandle::kInstancePerPlayback;
        return true;
    // mode and handleFlags are already written here, so the caller must go by the return value.
    default:
        return false;
    }
}

void AudioClip::LoadSoundFromResource()
{
    // A clip that is not preloaded stays silent until LoadAudioData sets m_DynamicallyLoaded, even
    // when CreateChannel asks for its sound.
    if (IsAudioOff() || (!m_PreloadAudioData && !m_DynamicallyLoaded) || m_Resource.m_Source.empty())
        return;
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return;
    if (!HasPlayableFormat())
    {
        // Reported once per clip: CreateChannel tries again on each call while the sound is
        // invalid and would otherwise fill the log.
        if (!m_ReportedBadFormat)
            LogMessage(FormatString("The audio clip %s has an unusable format (%d Hz, %d channels, %g s) and makes "
                                    "no sound.",
                                    GetName(), m_Frequency, m_Channels, static_cast<double>(m_Length))
                           .c_str(),
                       0, "", 0, kLogModeError, GetInstanceID());
        m_ReportedBadFormat = true;
        return;
    }
    // Only a message: loading goes on, and it blocks because ChooseCreationMode leaves
    // FMOD_NONBLOCKING out for tracker formats.
    if (m_IsTrackerFormat && m_LoadInBackground)
        LogMessage("At present background loading of tracked music files is not supported and will therefore block "
                   "the system. Consider changing the load type of the AudioClip such that it is loaded when the "
                   "scene is initialized.",
                   0, "", 0, kLogModeError, GetInstanceID());
    FMOD_MODE mode = 0;
    uint32_t handleFlags = 0;
    if (!ChooseCreationMode(mode, handleFlags))
        return;
    m_Sound =
        manager->GetHandle(m_Resource, m_SubsoundIndex, mode, handleFlags, PPtr<SampleClip>(GetInstanceID()), false);
}

bool AudioClip::LoadAudioData()
{
    if (IsAudioOff())
        return true;
    if (m_DynamicallyLoaded || m_PreloadAudioData)
        return false;
    // Must be set before the load, which returns at once for a clip that is neither preloaded nor
    // marked as loaded on demand.
    m_DynamicallyLoaded = true;
    LoadSoundFromResource();
    if (SoundManager* manager = GetSoundManager())
        manager->RegisterModifiedClip(*this);
    return true;
}

bool AudioClip::UnloadAudioData()
{
    if (IsAudioOff())
        return true;
    if (m_PreloadAudioData)
    {
        LogMessage("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().", 0, "", 0,
                   kLogModeError, GetInstanceID());
        return false;
    }
    if (!m_DynamicallyLoaded)
        return false;
    // An unfinished load only earns a warning and the unload goes ahead. A sound that loaded or
    // failed is released without a message.
    const int state = SoundHandleAPI::GetLoadState(m_Sound);
    if (m_Sound.IsValid() && state != SoundHandle::kLoaded && state != SoundHandle::kFailed)
        LogMessage("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a lot, "
                   "some scripts may be doing too many dynamic load/unload operations which will negatively affect "
                   "performance.",
                   0, "", 0, kLogModeWarning, GetInstanceID());
    // With the flag cleared, CreateChannel does not bring the data back by itself, and
    // LoadAudioData can load the clip again.
    m_DynamicallyLoaded = false;
    if (SoundManager* manager = GetSoundManager())
        manager->UnloadDynamicClip(*this);
    m_Sound.Release();
    return true;
}

SoundChannel AudioClip::CreateChannel(bool paused)
{
    if (IsAudioOff())
        return SoundChannel();
    // A second chance for a sound that was not made or was released. If loading declines again,
    // the channel is asked of the invalid handle.
    if (!m_Sound.IsValid())
        LoadSoundFromResource();
    return m_Sound.CreateChannel(paused);
}

void AudioClip::ReloadFromDisk()
{
    m_ModifiedClipNode.RemoveFromList();
    if (PersistentManagerInterface* persistent = GetPersistentManagerInterface())
        persistent->ReloadFromDisk(*this);
}
