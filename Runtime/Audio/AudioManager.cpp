// The audio manager's stored form, registries, frame work, pause, volume,
// scheduled starts, rebuild and configuration notification.
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioConfigurationNotification.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioMixerHooks.h"
#include "Runtime/Audio/AudioPlayerQueries.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioSettingValues.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/GlobalDSPClock.h"
#include "Runtime/Audio/WWWStreamHandle.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr int kRigidbodyClassID = 54;
// Counts nested notifications. Depths 0 and 1 call the script, and depth 2 logs the error instead.
constexpr int kMaximumNotificationDepth = 2;
constexpr char kRecursionMessage[] =
    "It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been "
    "aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration in "
    "response to device changes.";

constexpr float kMaximumVolume = 1.0f;
constexpr float kMaximumRolloffScale = 10.0f;
constexpr float kMaximumDopplerFactor = 10.0f;
constexpr int kMaximumSampleRate = 96000;
constexpr int kMaximumDSPBufferSize = 8192;
constexpr int kMaximumVirtualVoiceCount = 4095;
constexpr int kMaximumRealVoiceCount = 255;
constexpr unsigned int kDecodeBufferSize = 16384;
constexpr unsigned int kPCMStreamDecodeBufferSize = 4096;
constexpr int kPCMStreamFrequency = 22050;

// The scheduled start in ticks, kept inside what an unsigned 64-bit count holds.
uint64_t ScheduledStartTick(double ticks, uint64_t offset)
{
    // As a double this literal rounds up to 2 to the power 64, so the >= test below catches
    // exactly the values too large for the cast.
    constexpr double kTickRange = 18446744073709551615.0;
    // Converting a NaN or a negative number beyond the range to an unsigned integer is undefined,
    // so both become 0 before the cast.
    if (std::isnan(ticks) || ticks <= 0.0)
        ticks = 0.0;
    const uint64_t whole = ticks >= kTickRange ? UINT64_MAX : static_cast<uint64_t>(ticks);
    // Tests against the room left, because the sum itself could wrap. 48000.7 ticks with an offset
    // of 1000 give 49000, and a sum past the maximum stays at the maximum.
    return whole > UINT64_MAX - offset ? UINT64_MAX : whole + offset;
}
}  // namespace

AudioManager::AudioManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The order must match the members of the callback table: open, close, read, seek and PCM
    // read. The two sound creation methods copy their callbacks from it.
    m_StreamCallbacks = {&WWWStreamOpen, &WWWStreamClose, &WWWStreamRead, &WWWStreamSeek, &AudioClip::pcmread};
}

AudioManager::~AudioManager()
{
    // Both helpers are created on first use under kMemAudioId, and they are deleted under the same
    // label.
    LabelDeleteObject(m_ScriptBufferManager, kMemAudioId);
    LabelDeleteObject(m_SpatialFrame, kMemAudioId);
}

template <class TransferFunction> void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER_WITH_FLAGS(m_Volume, kMetaScriptVisible);
    // The quoted names are the keys of the stored form. A member can be renamed freely, but
    // changing a string loses the link to values already saved.
    TRANSFER_AS(m_RolloffScale, "Rolloff Scale");
    TRANSFER_AS(m_DopplerFactor, "Doppler Factor");
    TRANSFER_AS(m_RequestedConfiguration.speakerMode, "Default Speaker Mode");
    TRANSFER_AS(m_RequestedConfiguration.sampleRate, "m_SampleRate");
    TRANSFER_AS(m_RequestedConfiguration.dspBufferSize, "m_DSPBufferSize");
    TRANSFER_AS(m_RequestedConfiguration.virtualVoiceCount, "m_VirtualVoiceCount");
    TRANSFER_AS(m_RequestedConfiguration.realVoiceCount, "m_RealVoiceCount");
    TRANSFER(m_DisableAudio);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(AudioManager)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioManager);

// Brings loaded values into range before AwakeFromLoad passes them on. Sample rate and buffer size
// may be 0, while voice counts are at least 1: a rate of 192000 becomes 96000 and a voice count of
// 0 becomes 1.
void AudioManager::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = ClampFinite(m_Volume, 0.0f, kMaximumVolume, kDefaultVolume);
    m_RolloffScale = ClampFinite(m_RolloffScale, 0.0f, kMaximumRolloffScale, kDefaultRolloffScale);
    m_DopplerFactor = ClampFinite(m_DopplerFactor, 0.0f, kMaximumDopplerFactor, kDefaultDopplerFactor);
    Configuration& requested = m_RequestedConfiguration;
    requested.speakerMode = std::clamp(requested.speakerMode, static_cast<int>(FMOD_SPEAKERMODE_MONO),
                                       static_cast<int>(FMOD_SPEAKERMODE_STEREO_LAYOUT));
    requested.sampleRate = std::clamp(requested.sampleRate, 0, kMaximumSampleRate);
    requested.dspBufferSize = std::clamp(requested.dspBufferSize, 0, kMaximumDSPBufferSize);
    requested.virtualVoiceCount = std::clamp(requested.virtualVoiceCount, 1, kMaximumVirtualVoiceCount);
    requested.realVoiceCount = std::clamp(requested.realVoiceCount, 1, kMaximumRealVoiceCount);
}

// Starts the kit if needed, rebuilds it when the requested configuration differs from the applied
// one, then sends volume and 3D settings. The running flag is tested after each of the first two
// steps because either can leave the kit stopped, and the last step uses the system.
void AudioManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (m_DisableAudio)
        return;
    if (!m_IsKitRunning)
    {
        InitFMOD();
        // Set directly and not through SetPause, so no pause update is sent to the sources here.
        m_IsPaused = false;
        if (!m_IsKitRunning)
            return;
    }
    if (!(m_AppliedConfiguration == m_RequestedConfiguration))
    {
        ResetAudioSystem();
        if (!m_IsKitRunning)
            return;
    }
    // m_Volume is the stored setting and m_ListenerVolume the live one. A load therefore replaces
    // whatever SetVolume had set before.
    m_ListenerVolume = m_Volume;
    ApplyListenerVolume();
    FMOD_CHECK(m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale), kSourcePath,
               "m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale)");
}

void AudioManager::CleanupBeforeDestroy()
{
    // The list nodes live inside the components, which can outlive the manager. Unlinking them
    // first leaves no component tied to a list that is going away.
    m_Sources.UnlinkAll();
    m_Listeners.UnlinkAll();
    m_ScheduledSources.UnlinkAll();
    if (m_FMODSystem != nullptr)
    {
        // The system is closed, then released, then forgotten. The null pointer makes
        // IsAudioUnavailable answer true from here on.
        CloseFMOD();
        m_FMODSystem->release();
        m_FMODSystem = nullptr;
    }
    Super::CleanupBeforeDestroy();
}

uint64_t AudioManager::GetDSPClock() const
{
    if (!m_IsKitRunning)
        return 0;
    unsigned int high = 0;
    unsigned int low = 0;
    FMOD_CHECK(m_FMODSystem->getDSPClock(&high, &low), kSourcePath, "m_FMODSystem->getDSPClock(&hi, &lo)");
    // The cast has to come before the shift, since shifting a 32-bit value by 32 is undefined. A
    // high word of 1 and a low word of 5 give 4294967301.
    return (static_cast<uint64_t>(high) << 32) | low;
}

// Reaches just the two groups that follow the listener volume. Each is tested by itself, as either
// may be null.
void AudioManager::ApplyListenerVolume()
{
    if (m_ChannelGroup_FX_UseVolume != nullptr)
        FMOD_CHECK(m_ChannelGroup_FX_UseVolume->setListenerVolume(m_ListenerVolume), kSourcePath,
                   "m_ChannelGroup_FX_UseVol->setVolume(volume)");
    if (m_ChannelGroup_NoFX_UseVolume != nullptr)
        FMOD_CHECK(m_ChannelGroup_NoFX_UseVolume->setListenerVolume(m_ListenerVolume), kSourcePath,
                   "m_ChannelGroup_NoFX_UseVol->setVolume(volume)");
}

// With the kit stopped the value is dropped, not kept for later. The stored m_Volume does not
// change in either case.
void AudioManager::SetVolume(float volume)
{
    if (!m_IsKitRunning)
        return;
    m_ListenerVolume = volume;
    ApplyListenerVolume();
}

void AudioManager::SetPause(bool pause)
{
    if (pause == m_IsPaused)
        return;
    m_IsPaused = pause;
    UpdatePauseState();
}

// Kept apart from the listener pause, so returning to the application does not resume a game that
// had paused its audio itself.
void AudioManager::SetApplicationPause(bool pause)
{
    if (pause == m_IsApplicationPaused)
        return;
    m_IsApplicationPaused = pause;
    UpdatePauseState();
}

bool AudioManager::ShouldPause(bool ignoresListenerPause) const
{
    // An application pause stops every source, whereas a listener pause spares those that ignore
    // it.
    return m_IsApplicationPaused || (m_IsPaused && !ignoresListenerPause);
}

// Measures the time during which at least one pause flag is set, and ProcessScheduledSources adds
// the total to absolute start times. Listener pause at tick 1000, application pause at 1500, one
// lifted at 2000 and the other at 3000 adds 2000 ticks, not the sum of two pauses.
void AudioManager::UpdatePauseState()
{
    if (!m_IsKitRunning)
        return;
    const uint64_t clock = GetDSPClock();
    // A flag beside the start tick, so a pause from tick 0 counts too.
    if (m_IsPaused || m_IsApplicationPaused)
    {
        // A second flag set during a pause must not move the start, or the first part of the pause
        // would be lost.
        if (!m_PauseRecorded)
            m_PauseStartTicks = clock;
        m_PauseRecorded = true;
    }
    else if (m_PauseRecorded)
    {
        m_TotalPausedTicks += clock - m_PauseStartTicks;
        m_PauseStartTicks = 0;
        m_PauseRecorded = false;
    }
    // Runs on every change, even when the manager stays paused, because sources that ignore the
    // listener pause react to the application flag alone.
    for (auto* node = m_Sources.begin(); node != m_Sources.end(); node = node->GetNext())
        node->GetOwner()->UpdatePauseState();
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                         const Vector3f& forward)
{
    if (!m_IsKitRunning)
        return;
    const FMOD_VECTOR kitPosition{position.x, position.y, position.z};
    const FMOD_VECTOR kitVelocity{velocity.x, velocity.y, velocity.z};
    const FMOD_VECTOR kitUp{up.x, up.y, up.z};
    const FMOD_VECTOR kitForward{forward.x, forward.y, forward.z};
    // The kit takes forward before up, the reverse of this method's own parameter order.
    FMOD_CHECK(m_FMODSystem->set3DListenerAttributes(0, &kitPosition, &kitVelocity, &kitForward, &kitUp), kSourcePath,
               "m_FMODSystem->set3DListenerAttributes(0, &pos, &vel, &forward, &up)");
}

// A Rigidbody on the object or on any ancestor moves it in fixed steps, so the walk goes up to the
// root. A child two levels below a Rigidbody thus gets the fixed mode.
int AudioManager::GetAutomaticUpdateMode(Moxel::GameObject& gameObject) const
{
    for (Transform* transform = gameObject.QueryTransform(); transform != nullptr; transform = transform->GetParent())
        if (transform->GetGameObject().QueryComponentExactClassID(kRigidbodyClassID) != nullptr)
            return kVelocityUpdateFixed;
    // Covers an object without a transform, for which the loop above does not run at all.
    if (gameObject.QueryTransform() == nullptr && gameObject.QueryComponentExactClassID(kRigidbodyClassID) != nullptr)
        return kVelocityUpdateFixed;
    return kVelocityUpdateDynamic;
}

void AudioManager::AddAudioSource(AudioSource* source) { m_Sources.push_back(source->GetManagerNode()); }

// A source may wait in the schedule, be in the playing list or both, so both nodes are unlinked
// and no later walk can reach it.
void AudioManager::RemoveAudioSource(AudioSource* source)
{
    source->GetScheduleNode().RemoveFromList();
    source->GetManagerNode().RemoveFromList();
}

// The sign of the time carries its meaning: positive is a point on the audio clock, negative a
// delay from now, and zero sets no start tick. Unlinking first means that rescheduling moves the
// source to the back and does not enter it twice.
void AudioManager::ScheduleAudioSource(AudioSource* source, double time)
{
    source->GetScheduleNode().RemoveFromList();
    source->SetScheduledTime(time);
    m_ScheduledSources.push_back(source->GetScheduleNode());
}

void AudioManager::UnscheduleAudioSource(AudioSource* source) { source->GetScheduleNode().RemoveFromList(); }

void AudioManager::AddAudioListener(AudioListener* listener) { m_Listeners.push_back(listener->GetManagerNode()); }

void AudioManager::RemoveAudioListener(AudioListener* listener) { listener->GetManagerNode().RemoveFromList(); }

void AudioManager::AddAudioReverbZone(AudioReverbZone* zone) { m_ReverbZones.push_back(zone->GetManagerNode()); }

// Removing first keeps each mixer in the array at most once. Adding one again moves it to the end.
void AudioManager::AddAudioMixer(AudioMixer* mixer)
{
    RemoveAudioMixer(mixer);
    m_Mixers.push_back(mixer);
}

void AudioManager::RemoveAudioMixer(AudioMixer* mixer)
{
    auto found = std::find(m_Mixers.begin(), m_Mixers.end(), mixer);
    if (found != m_Mixers.end())
        m_Mixers.erase(found);
}

void AudioManager::UnloadMixersOutputtingTo(AudioMixer* mixer)
{
    IAudioMixers* mixers = GetAudioMixerHooks();
    if (mixers == nullptr)
        return;
    // An unload may unload further mixers; a copy keeps the walk valid.
    DynamicArray<AudioMixer*> registered(m_Mixers);
    // The copy may hold mixers that an earlier unload has already taken away, so membership is
    // tested before OutputsTo touches the object. Swapping the two conditions could use a dead
    // pointer.
    for (AudioMixer* other : registered)
        if (std::find(m_Mixers.begin(), m_Mixers.end(), other) != m_Mixers.end() && mixers->OutputsTo(*other, *mixer))
            mixers->UnloadMixer(*other);
}

// Sources are routed even when no mixer hooks are installed; only the second half depends on them.
void AudioManager::UpdateAllRouting()
{
    for (auto* node = m_Sources.begin(); node != m_Sources.end(); node = node->GetNext())
        node->GetOwner()->ApplyGroupRouting();
    IAudioMixers* mixers = GetAudioMixerHooks();
    if (mixers == nullptr)
        return;
    DynamicArray<AudioMixer*> registered(m_Mixers);
    for (AudioMixer* mixer : registered)
        mixers->RouteMixerOutput(*mixer);
}

AudioListener* AudioManager::GetAudioListener() const
{
    // The last node is the listener added latest. When it is removed, the one before it takes
    // over. The cast only gives access to the list's walking methods, and nothing is changed.
    auto& listeners = const_cast<List<AudioListener>&>(m_Listeners);
    return listeners.empty() ? nullptr : listeners.end()->GetPrev()->GetOwner();
}

// The order of the frame matters: scheduled sources join the playing list before 3D placement,
// listeners move before sources, and the kit's own update follows all of these so that it sees the
// new values. Rebuild and notification come last, when no list is being walked.
void AudioManager::Update()
{
    if (!m_IsKitRunning)
        return;
    if (IAudioMixers* mixers = GetAudioMixerHooks())
        for (size_t i = 0; i < m_Mixers.size(); ++i)
            mixers->UpdateMixer(*m_Mixers[i], AudioFrameDeltaTime());
    ProcessScheduledSources();
    for (auto* node = m_Listeners.begin(); node != m_Listeners.end();)
    {
        // The next node is read first, so the walk survives a listener that unlinks itself during
        // its update.
        auto* next = node->GetNext();
        node->GetOwner()->Update();
        node = next;
    }
    AudioSource::Update3DOfSources(m_Sources, kVelocityUpdateDynamic, SpatialFrame());
    for (auto* node = m_ReverbZones.begin(); node != m_ReverbZones.end(); node = node->GetNext())
        node->GetOwner()->Update();
    GlobalDSPClock& clock = GetGlobalDSPClock();
    int rate = 0;
    FMOD_CHECK(m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr), kSourcePath,
               "m_FMODSystem->getSoftwareFormat(&sampleRate, NULL, NULL, NULL, NULL, NULL)");
    // Relaxed order is enough for single values that are read independently; it promises nothing
    // about the order in which another thread sees the rate and the flags.
    clock.sampleRate.store(static_cast<uint32_t>(rate), std::memory_order_relaxed);
    const uint32_t flags =
        GlobalDSPClock::kUpdateRunsFlag | (AudioIsPlayerPaused() ? GlobalDSPClock::kPlayerPausedFlag : 0u);
    // Only the bits in the update mask are replaced. Other state bits, which this method does not
    // set, are carried over.
    const uint32_t kept = clock.stateFlags.load(std::memory_order_relaxed) & ~GlobalDSPClock::kUpdateFlagsMask;
    clock.stateFlags.store(kept | flags, std::memory_order_relaxed);
    FMOD_CHECK(m_FMODSystem->update(), kSourcePath, "m_FMODSystem->update()");
    // The request is cleared before the reset, so one that arrives while the system is being
    // rebuilt stays set for the next frame.
    if (m_ResetRequested)
    {
        m_ResetRequested = false;
        ResetAudioSystem();
    }
    // A reset has already sent its own notification and cleared the pending flag. This call serves
    // device changes that need no reset.
    NotifyConfigurationChanged();
}

void AudioManager::FixedUpdate()
{
    if (!m_IsKitRunning)
        return;
    for (auto* node = m_Listeners.begin(); node != m_Listeners.end(); node = node->GetNext())
        node->GetOwner()->FixedUpdate();
    AudioSource::Update3DOfSources(m_Sources, kVelocityUpdateFixed, SpatialFrame());
}

// Created on first use and then shared by the dynamic and the fixed pass. The manager owns it
// until its destructor.
AudioSpatialFrame& AudioManager::SpatialFrame()
{
    if (m_SpatialFrame == nullptr)
        m_SpatialFrame = LabelNewObject<AudioSpatialFrame>(kMemAudioId);
    return *m_SpatialFrame;
}

void AudioManager::ProcessScheduledSources()
{
    // Read once for the whole batch, so sources scheduled with the same delay in one frame get the
    // same start tick and begin together.
    const uint64_t now = GetDSPClock();
    while (!m_ScheduledSources.empty())
    {
        AudioSource* source = m_ScheduledSources.front().GetOwner();
        // A time that is no number is no delay.
        const double time = std::isnan(source->GetScheduledTime()) ? 0.0 : source->GetScheduledTime();
        // A zero time leaves the source's start tick untouched.
        if (time != 0.0)
        {
            int rate = 0;
            FMOD_CHECK(m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr), kSourcePath,
                       "m_FMODSystem->getSoftwareFormat(&sampleRate, NULL, NULL, NULL, NULL, NULL)");
            // Absolute times do not count pauses, so the paused ticks are added; delays count from
            // the present clock. At 48000 Hz, a time of 2.0 with 1000 paused ticks starts at
            // 97000, and a time of -0.5 at tick 100000 starts at 124000.
            const uint64_t start = time > 0.0 ? ScheduledStartTick(time * rate, m_TotalPausedTicks)
                                              : ScheduledStartTick(-time * rate, now);
            source->SetScheduledStartTick(start);
        }
        // Leaving the schedule is what ends the loop, which always takes the front entry. The
        // source has to be in the playing list before its pause state is brought up to date.
        source->GetScheduleNode().RemoveFromList();
        m_Sources.push_back(source->GetManagerNode());
        source->UpdatePauseState();
    }
}

// Closing the kit ends what was built on it, so everything is made again in order of dependence:
// clips first for their sounds, then the sources that play them, then listener filters, bypass
// states and reverb zones.
void AudioManager::ResetAudioSystem()
{
    if (!m_IsKitRunning)
        return;
    CloseFMOD();
    InitFMOD();
    // A clip of the data files reads itself again, which loads its sound; a
    // clip made at run time (from memory, a download or a script) has no
    // file and makes its sound again from what it holds.
    ObjectPointerList clips;
    Object::FindAllDerivedObjects(AudioClip::kClassID, &clips, false);
    for (Object* object : clips)
    {
        AudioClip& clip = static_cast<AudioClip&>(*object);
        if (clip.IsPersistent())
            clip.ReloadFromDisk();
        else
            clip.ReloadSound();
    }
    // The search covers all loaded sources, not just those in m_Sources, since inactive ones need
    // to be set up again too.
    ObjectPointerList sources;
    Object::FindAllDerivedObjects(AudioSource::kClassID, &sources, false);
    for (Object* source : sources)
        source->AwakeFromLoad(0);
    for (auto* node = m_Listeners.begin(); node != m_Listeners.end(); node = node->GetNext())
        node->GetOwner()->ApplyFilters();
    AudioCustomFilter::RestoreBypassStates();
    for (auto* node = m_ReverbZones.begin(); node != m_ReverbZones.end(); node = node->GetNext())
        node->GetOwner()->Init();
    // Goes through the pending flag so that a rebuild asked for by a script and one caused by a
    // device take the same path. m_DeviceChanged tells them apart.
    m_ConfigurationChangedPending = true;
    NotifyConfigurationChanged();
}

void AudioManager::NotifyConfigurationChanged()
{
    if (!m_ConfigurationChangedPending)
        return;
    // Both flags are cleared before the script runs, because the script may change the
    // configuration and so set them anew. Clearing them afterwards would lose that second change.
    m_ConfigurationChangedPending = false;
    const bool deviceWasChanged = m_DeviceChanged;
    m_DeviceChanged = false;
    // The depth grows before the call, so a script that triggers a reset from its handler comes
    // back here at depth 1 and then at 2, where the chain ends with the logged error. Each level
    // takes its own step back on the way out.
    if (m_NotificationDepth++ < kMaximumNotificationDepth)
        CallAudioConfigurationScript(deviceWasChanged);
    else
        LogMessage(kRecursionMessage, 0, kSourcePath, __LINE__, kLogModeError);
    --m_NotificationDepth;
}

// Only sets flags and leaves the work to the next Update, so the kit is not torn down from inside
// the notice. A call without a reset does not cancel one requested earlier.
void AudioManager::OnDeviceListChanged(bool resetNeeded)
{
    m_ConfigurationChangedPending = true;
    m_DeviceChanged = true;
    if (resetNeeded)
        m_ResetRequested = true;
}

FMOD::Sound* AudioManager::CreateFMODSoundFromStream(void* stream, FMOD_SOUND_TYPE soundType, FMOD_SOUND_FORMAT format,
                                                     int frequency, int channels, bool asStream, bool compressed)
{
    if (!m_IsKitRunning)
        return nullptr;
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(FMOD_CREATESOUNDEXINFO);
    exinfo.decodebuffersize = kDecodeBufferSize;
    exinfo.suggestedsoundtype = soundType;
    exinfo.defaultfrequency = frequency;
    exinfo.format = format;
    exinfo.numchannels = channels;
    // These four callbacks supply the bytes in place of file access, with the stream object as
    // their context.
    exinfo.useropen = m_StreamCallbacks.open;
    exinfo.userclose = m_StreamCallbacks.close;
    exinfo.userread = m_StreamCallbacks.read;
    exinfo.userseek = m_StreamCallbacks.seek;
    exinfo.userdata = stream;
    FMOD_MODE mode = (soundType == FMOD_SOUND_TYPE_MPEG ? FMOD_MPEGSEARCH : FMOD_IGNORETAGS) | FMOD_SOFTWARE | FMOD_3D |
                     FMOD_LOOP_NORMAL;
    // Streaming wins over the compressed flag, which matters only for sounds loaded whole.
    mode |= asStream ? FMOD_CREATESTREAM : compressed ? FMOD_CREATECOMPRESSEDSAMPLE : FMOD_CREATESAMPLE;
    // Raw data has no header to describe it, so the kit relies on the format, channels and
    // frequency filled in above.
    if (soundType == FMOD_SOUND_TYPE_RAW)
        mode |= FMOD_OPENRAW;
    FMOD::Sound* sound = nullptr;
    // The name argument is really the stream pointer, not text. The kit hands it to the open
    // callback unread.
    const FMOD_RESULT result = m_FMODSystem->createSound(static_cast<const char*>(stream), mode, &exinfo, &sound);
    if (result != FMOD_OK)
    {
        // The error is kept for a later query. A successful call does not clear it, so it
        // describes the last failure and not the last call.
        m_LastErrorString = FMOD_ErrorString(result);
        m_LastFMODErrorResult = result;
        return nullptr;
    }
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

// The order is needed: GetAudioManager asserts that a manager exists, and IsAudioOff has already
// answered true when there is none.
bool IsAudioUnavailable() { return IsAudioOff() || GetAudioManager().GetFMODSystem() == nullptr; }

bool IsAudioOff()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager == nullptr || manager->IsAudioDisabled();
}

// Created on demand. It receives a null system when the kit is not running at that moment.
AudioScriptBufferManager& AudioManager::GetScriptBufferManager()
{
    if (m_ScriptBufferManager == nullptr)
        m_ScriptBufferManager =
            LabelNewObject<AudioScriptBufferManager>(kMemAudioId, m_IsKitRunning ? m_FMODSystem : nullptr);
    return *m_ScriptBufferManager;
}

// There is no file behind this sound. The kit pulls samples through the PCM read callback, which
// finds its clip in the user data, so the clip must outlive the sound.
FMOD::Sound* AudioManager::CreateFMODPCMStream(AudioClip* clip)
{
    if (!m_IsKitRunning)
        return nullptr;
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(FMOD_CREATESOUNDEXINFO);
    // The largest length the field holds, for a stream whose end is not known. At 22050 samples of
    // 2 bytes a second it lasts about 27 hours.
    exinfo.length = 0xFFFFFFFFu;
    // Counted in samples, so one buffer holds about 0.19 seconds at 22050 Hz, far less delay than
    // the larger buffer used for downloaded streams.
    exinfo.decodebuffersize = kPCMStreamDecodeBufferSize;
    exinfo.format = FMOD_SOUND_FORMAT_PCM16;
    exinfo.defaultfrequency = kPCMStreamFrequency;
    exinfo.numchannels = 1;
    exinfo.pcmreadcallback = m_StreamCallbacks.pcmRead;
    exinfo.userdata = clip;
    const FMOD_MODE mode =
        FMOD_IGNORETAGS | FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;
    FMOD::Sound* sound = nullptr;
    const FMOD_RESULT result = m_FMODSystem->createSound(nullptr, mode, &exinfo, &sound);
    if (result != FMOD_OK)
    {
        m_LastErrorString = FMOD_ErrorString(result);
        m_LastFMODErrorResult = result;
        return nullptr;
    }
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

// Null when no manager is loaded, which is why components test the result. The cast is unchecked
// and relies on the slot holding an AudioManager.
AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerFromContext(AudioManager::kManagerContextSlot));
}

// For callers that already know the manager is loaded; all others go through GetAudioManagerPtr
// and test for null.
AudioManager& GetAudioManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    MOXEL_ASSERT_MSG(manager != nullptr, "The audio manager is not loaded");
    return *manager;
}
