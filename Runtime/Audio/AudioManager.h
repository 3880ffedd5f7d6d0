// AudioManager: the global manager (class 11) that owns the audio kit for
// the whole program: the project's audio settings, the kit's start and
// close with its channel-group tree and master DSP, the registries of live
// audio components, the audio part of every frame and fixed step, pause,
// the listener volume, scheduled starts on the kit's sample clock, the
// rebuild when the configuration or the device changes, and the script
// notification of such a rebuild. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/LinkedList.h"

class AudioClip;
class AudioListener;
class AudioMixer;
class AudioReverbZone;
class AudioScriptBufferManager;
class AudioSource;
struct AudioSpatialFrame;
namespace Moxel
{
class GameObject;
}
class SoundManager;
struct Vector3f;

class AudioManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager, 11, false)
public:
    // The source path the manager's kit checks name.
    static constexpr const char* kSourcePath = "Runtime/Audio/AudioManager";
    // The manager-context slot that holds the manager.
    static constexpr int kManagerContextSlot = 3;

    static constexpr float kDefaultVolume = 1.0f;
    static constexpr float kDefaultRolloffScale = 1.0f;
    static constexpr float kDefaultDopplerFactor = 1.0f;
    static constexpr int kDefaultVirtualVoiceCount = 512;
    static constexpr int kDefaultRealVoiceCount = 32;

    // The five values whose change makes the kit rebuild.
    struct Configuration
    {
        int speakerMode = FMOD_SPEAKERMODE_STEREO;
        int sampleRate = 0;
        int dspBufferSize = 0;
        int virtualVoiceCount = kDefaultVirtualVoiceCount;
        int realVoiceCount = kDefaultRealVoiceCount;
        bool operator==(const Configuration& other) const = default;
    };

    // Velocity update modes of GetAutomaticUpdateMode.
    static constexpr int kVelocityUpdateFixed = 1;
    static constexpr int kVelocityUpdateDynamic = 2;

    AudioManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioManager() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void CleanupBeforeDestroy() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Kit start and close (the kit's system object lives from the first
    // start to CleanupBeforeDestroy).
    bool InitFMOD();
    bool InitOutput();
    void RerouteSFXReverb();
    void CloseFMOD();
    // True for FMOD_OK; else stores the error and reports message + the kit's text.
    bool CheckFMODResult(FMOD_RESULT result, const char* message);

    FMOD::System* GetFMODSystem() const { return m_FMODSystem; }
    FMOD::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    FMOD::ChannelGroup* GetChannelGroup_FMODMaster() const { return m_ChannelGroup_FMODMaster; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    // The kit's DSP clock; 0 while the kit is not started.
    uint64_t GetDSPClock() const;

    // Applied to the two "UseVol" groups while the kit runs; "m_Volume" stays.
    void SetVolume(float volume);
    float GetListenerVolume() const { return m_ListenerVolume; }
    // The listener pause.
    void SetPause(bool pause);
    bool GetPause() const { return m_IsPaused; }
    // The player's pause.
    void SetApplicationPause(bool pause);
    bool GetApplicationPause() const { return m_IsApplicationPaused; }
    bool ShouldPause(bool ignoresListenerPause) const;
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                               const Vector3f& forward);
    int GetAutomaticUpdateMode(Moxel::GameObject& gameObject) const;

    // The download file callbacks that stream sounds read through, and the
    // read callback of a clip's queued samples; installed by their owners.
    struct StreamCallbacks
    {
        FMOD_FILE_OPENCALLBACK open = nullptr;
        FMOD_FILE_CLOSECALLBACK close = nullptr;
        FMOD_FILE_READCALLBACK read = nullptr;
        FMOD_FILE_SEEKCALLBACK seek = nullptr;
        FMOD_SOUND_PCMREADCALLBACK pcmRead = nullptr;
    };
    void SetStreamCallbacks(const StreamCallbacks& callbacks) { m_StreamCallbacks = callbacks; }
    FMOD::Sound* CreateFMODSoundFromStream(void* stream, FMOD_SOUND_TYPE soundType, FMOD_SOUND_FORMAT format,
                                           int frequency, int channels, bool asStream, bool compressed);
    FMOD::Sound* CreateFMODPCMStream(AudioClip* clip);
    // The script sample arrays, made on the first request (on the main
    // thread: the first script filter's unit asks first) and dropped when
    // the kit closes.
    AudioScriptBufferManager& GetScriptBufferManager();

    // Registries; each links or unlinks the caller's node.
    void AddAudioSource(AudioSource* source);
    void RemoveAudioSource(AudioSource* source);
    void ScheduleAudioSource(AudioSource* source, double time);
    void UnscheduleAudioSource(AudioSource* source);
    void AddAudioListener(AudioListener* listener);
    void RemoveAudioListener(AudioListener* listener);
    // Listed zones move their kit reverbs every frame.
    void AddAudioReverbZone(AudioReverbZone* zone);
    // Mixers update in the order they were (last) added.
    void AddAudioMixer(AudioMixer* mixer);
    void RemoveAudioMixer(AudioMixer* mixer);
    const DynamicArray<AudioMixer*>& GetAudioMixers() const { return m_Mixers; }
    // Unloads every registered mixer whose output group belongs to `mixer`.
    void UnloadMixersOutputtingTo(AudioMixer* mixer);
    // Re-routes every active source, then every registered mixer's output.
    void UpdateAllRouting();
    // The listener added last; null when none is registered.
    AudioListener* GetAudioListener() const;

    void Update();
    void FixedUpdate();
    void ProcessScheduledSources();
    void ResetAudioSystem();
    void NotifyConfigurationChanged();

    // The kit's device-list callback's side.
    void OnDeviceListChanged(bool resetNeeded);

    const Configuration& GetRequestedConfiguration() const { return m_RequestedConfiguration; }
    const Configuration& GetAppliedConfiguration() const { return m_AppliedConfiguration; }
    float GetVolume() const { return m_Volume; }
    void SetStoredVolume(float volume) { m_Volume = volume; }
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale) { m_RolloffScale = scale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    void SetRequestedConfiguration(const Configuration& configuration) { m_RequestedConfiguration = configuration; }
    void SetDisableAudio(bool disable) { m_DisableAudio = disable; }
    int GetControlPanelSpeakerMode() const { return m_ControlPanelSpeakerMode; }
    const std::string& GetLastErrorString() const { return m_LastErrorString; }
    FMOD_RESULT GetLastFMODErrorResult() const { return m_LastFMODErrorResult; }
    uint64_t GetTotalPausedTicks() const { return m_TotalPausedTicks; }
    int GetNotificationDepth() const { return m_NotificationDepth; }
    bool IsResetRequested() const { return m_ResetRequested; }
    bool IsConfigurationChangedPending() const { return m_ConfigurationChangedPending; }
    bool IsDeviceChanged() const { return m_DeviceChanged; }
    bool IsKitRunning() const { return m_IsKitRunning; }

private:
    void UpdatePauseState();
    void ApplyListenerVolume();
    void ReleaseChannelGroups();
    AudioSpatialFrame& SpatialFrame();

    float m_Volume = kDefaultVolume;
    float m_RolloffScale = kDefaultRolloffScale;
    float m_DopplerFactor = kDefaultDopplerFactor;
    Configuration m_RequestedConfiguration;
    bool m_DisableAudio = false;

    float m_ListenerVolume = 1.0f;
    bool m_IsPaused = false;
    bool m_IsApplicationPaused = false;
    FMOD::System* m_FMODSystem = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FMODMaster = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_UseVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_UseVolume = nullptr;
    int m_ControlPanelSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    Configuration m_AppliedConfiguration;
    std::string m_LastErrorString;
    FMOD_RESULT m_LastFMODErrorResult = FMOD_OK;
    uint64_t m_TotalPausedTicks = 0;
    uint64_t m_PauseStartTicks = 0;
    bool m_PauseRecorded = false;
    SoundManager* m_SoundManager = nullptr;
    bool m_ConfigurationChangedPending = false;
    bool m_DeviceChanged = false;
    bool m_ResetRequested = false;
    int m_NotificationDepth = 0;
    bool m_IsKitRunning = false;
    StreamCallbacks m_StreamCallbacks;
    AudioScriptBufferManager* m_ScriptBufferManager = nullptr;
    // The sources' batched 3D update's arrays, made at the first update.
    AudioSpatialFrame* m_SpatialFrame = nullptr;

    List<AudioSource> m_Sources;
    List<AudioListener> m_Listeners;
    List<AudioReverbZone> m_ReverbZones;
    List<AudioSource> m_ScheduledSources;
    DynamicArray<AudioMixer*> m_Mixers;
};

// The manager in manager-context slot 3.
AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();
// No manager, audio disabled or no kit system: no kit unit can be made.
bool IsAudioUnavailable();
// No manager or audio disabled.
bool IsAudioOff();
