// AudioSource: the component that plays audio clips at its game object's
// position. It keeps its settings (clamped as they are set and pushed to
// every channel it owns), its two channel groups (dry, then wet with the
// game object's filter units, then the output target), its main channel
// and the one-shots beside it, its pause and its scheduled start, and it
// places its channels in space every update. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/AnimationCurve.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Audio/AudioMixerReferences.h"
#include "Runtime/Serialize/PPtr.h"

class AudioClip;
class AudioLowPassFilter;
struct AudioSpatialFrame;
namespace FMOD
{
class ChannelGroup;
class DSP;
}  // namespace FMOD

class AudioSource : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour, 82, false)
public:
    // The source path kit errors name.
    static constexpr const char* kSourcePath = "Runtime/Audio/AudioSource";
    static constexpr int kStoredVersion = 4;
    // The scripts' deprecated Play delay counts samples at this rate.
    static constexpr double kDelaySampleRate = 44100.0;

    enum RolloffMode : int32_t
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    // One channel started by PlayOneShot; it lives until its channel instance dies.
    struct OneShot
    {
        explicit OneShot(const SoundChannel& played) : channel(played) {}
        ListNode<OneShot> node{this};
        SoundChannel channel;
    };

    AudioSource(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioSource() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Class callback: a component added to the game object brings its filter unit into the chain.
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Parameters: each stores the clamped value and pushes it to every live channel.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    bool GetLoop() const { return Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return Mute; }
    void SetMute(bool mute);
    int GetPriority() const { return Priority; }
    void SetPriority(int priority);
    float GetDopplerLevel() const { return DopplerLevel; }
    void SetDopplerLevel(float level);
    float GetMinDistance() const { return MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return MaxDistance; }
    void SetMaxDistance(float distance);
    float GetPan2D() const { return Pan2D; }
    void SetPan2D(float pan);
    float GetConeInsideAngle() const { return m_ConeInsideAngle; }
    void SetConeInsideAngle(float angle);
    float GetConeOutsideAngle() const { return m_ConeOutsideAngle; }
    void SetConeOutsideAngle(float angle);
    float GetConeOutsideVolume() const { return m_ConeOutsideVolume; }
    void SetConeOutsideVolume(float volume);
    int GetRolloffMode() const { return rolloffMode; }
    void SetRolloffMode(int mode) { rolloffMode = mode; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    void SetBypassEffects(bool bypass) { BypassEffects = bypass; }
    void SetBypassListenerEffects(bool bypass) { BypassListenerEffects = bypass; }
    void SetBypassReverbZones(bool bypass) { BypassReverbZones = bypass; }
    AnimationCurve& GetRolloffCurve() { return rolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return panLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return spreadCustomCurve; }
    AnimationCurve& GetReverbZoneMixCurve() { return reverbZoneMixCustomCurve; }

    // The clip asset; null when none is set or it is gone.
    AudioClip* GetClip() const;
    // Another clip (or none) stops every channel first.
    void SetClip(AudioClip* clip);

    // Every parameter to every channel, after the routing.
    void ApplyParameters();
    void SetupGroups();
    void ApplyGroupRouting();
    const PPtr<AudioMixerGroup>& GetOutputAudioMixerGroup() const { return OutputAudioMixerGroup; }
    void ApplyFilters();
    // The game object's filter units in component order; true when there are any.
    bool GetFilterDSPs(DynamicArray<FMOD::DSP*>& dsps, bool create);
    // Stops everything and releases the filter units and both groups.
    void Cleanup();

    // Playback. startTime: 0 at once, −d after d seconds, t at t seconds of
    // the sample clock without the time spent paused.
    void Play(double startTime);
    void Stop(bool stopOneShots);
    void Pause();
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void UpdatePauseState();
    void ShiftScheduledDelays(uint64_t offset);
    // A channel instance of this source is being destroyed.
    void OnChannelDestroyed(SoundChannelInstance* instance);

    // A live main channel in the audio manager's lists.
    bool IsPlaying() const;
    bool IsPaused() const { return m_Paused; }
    const SoundChannel& GetMainChannel() const { return m_Channel; }
    List<OneShot>& GetOneShots() { return m_OneShots; }
    size_t CountOneShots() const;
    FMOD::ChannelGroup* GetDryGroup() const { return m_dryGroup; }
    FMOD::ChannelGroup* GetWetGroup() const { return m_wetGroup; }

    // Space.
    void Update3D();
    // Update3D of every source in sources whose update mode (chosen first,
    // as Update and FixedUpdate choose it) is mode, placing each as Update3D
    // alone would: the sources' inputs go into the frame's flat arrays, one
    // loop computes their distances and curve values, then each source's
    // channels take its placement.
    static void Update3DOfSources(List<AudioSource>& sources, int mode, AudioSpatialFrame& frame);
    bool UpdateChannel3D(SoundChannelInstance& channel);
    // Gain at the distance (0 .. 1) by the rolloff mode.
    float ComputeRolloff(float distance);
    // The kit's rolloff callback; the kit calls it from System::update on the
    // main thread only, so evaluating the curve (which writes its cache)
    // never races an edit of it.
    static float RolloffCallback(void* channel, float distance);
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    const Vector3f& GetLastPosition() const { return m_LastPosition; }

    // The audio manager's lists: playing sources and sources waiting to start.
    ListNode<AudioSource>& GetManagerNode() { return m_ManagerNode; }
    ListNode<AudioSource>& GetScheduleNode() { return m_ScheduleNode; }
    double GetScheduledTime() const { return m_StartTime; }
    void SetScheduledTime(double time) { m_StartTime = time; }
    // The manager's start tick: applied to the main channel as its start delay.
    void SetScheduledStartTick(uint64_t tick);
    uint64_t GetScheduledStartTick() const { return m_ScheduledStartTick; }
    bool IsStartedBySchedule() const { return m_ScheduledStart; }
    // The pause the channels last took: the source's or the manager's.
    bool IsChannelPaused() const { return m_ChannelPaused; }

private:
    // Resumes the mixer the output group belongs to and those down its chain.
    void WakeUpOutputMixers();
    // Applies f to the live main channel and every live one-shot channel.
    template <class Function> void ForEachChannel(Function f);
    void PushCone();
    void PushDistances();
    // This update's velocity of the game object.
    Vector3f ComputeVelocity(const Vector3f& position);
    void ChooseVelocityUpdateMode();
    // What one update gives every channel of the source.
    using Placement = SoundChannelInstance::Placement3D;
    // All of the placement but the velocity, which the caller sets.
    void ComputePlacement(const Vector3f& position, const Quaternionf& rotation, Placement& placement);
    // The placement's part read off the objects: position, cone orientation,
    // whether a clip spreads; the low-pass filter a distance drives, or null.
    AudioLowPassFilter* GatherPlacement(const Vector3f& position, const Quaternionf& rotation, Placement& placement);
    // The placement's part the distance to the listener (normalized by
    // MaxDistance) gives; sets the low-pass filter's cutoff.
    void PlaceAtDistance(float normalized, AudioLowPassFilter* lowPass, Placement& placement);
    // The velocity and the placement to every channel, the position kept for the next update.
    void HandPlacement(const Vector3f& position, const Vector3f& velocity, Placement& placement);
    // The cone orientation of the rotation; a rotation equal to the last one
    // (bit for bit) takes the last answer.
    const FMOD_VECTOR& OrientationOf(const Quaternionf& rotation);
    // False off the main thread.
    static bool ApplyPlacement(SoundChannelInstance& channel, const Placement& placement);
    // Play without a clip: the game object's script filter as the main channel.
    void PlayFilterWithoutClip();
    // The rolloff curve of a version-1 file, from its rolloff factor and volume range.
    void ConvertLegacyRolloff(float factor, float minVolume, float maxVolume);

    AnimationCurve panLevelCustomCurve;
    AnimationCurve reverbZoneMixCustomCurve;
    AnimationCurve spreadCustomCurve;
    AnimationCurve rolloffCustomCurve;
    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    int32_t Priority = 128;
    float DopplerLevel = 1.0f;
    float MinDistance = 1.0f;
    float MaxDistance = 500.0f;
    float Pan2D = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int32_t rolloffMode = kRolloffLogarithmic;
    bool Loop = false;
    bool Mute = false;
    bool BypassEffects = false;
    bool BypassListenerEffects = false;
    bool BypassReverbZones = false;
    List<OneShot> m_OneShots;
    PPtr<AudioClip> m_audioClip;
    PPtr<AudioMixerGroup> OutputAudioMixerGroup;
    ListNode<AudioSource> m_ManagerNode{this};
    SoundChannel m_Channel;
    ListNode<AudioSource> m_ScheduleNode{this};
    double m_StartTime = 0.0;
    FMOD::ChannelGroup* m_dryGroup = nullptr;
    FMOD::ChannelGroup* m_wetGroup = nullptr;
    bool m_PlayOnAwake = true;
    bool m_ScheduledStart = false;
    int32_t m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    uint64_t m_PauseClock = 0;
    bool m_Paused = true;
    FMOD::DSP* m_PlayingDSP = nullptr;
    bool m_NeedsUpgrade = false;
    uint64_t m_ScheduledStartTick = 0;
    bool m_ChannelPaused = false;
    // This update's velocity, shared by every channel of the source.
    Vector3f m_UpdateVelocity{0.0f, 0.0f, 0.0f};
    // The last rotation OrientationOf converted and its answer: most sources never turn.
    Quaternionf m_OrientedRotation{0.0f, 0.0f, 0.0f, 0.0f};
    FMOD_VECTOR m_Orientation{};
    bool m_HasOrientation = false;
};

// The batched 3D update's per-frame arrays, one entry per source placed;
// kept across frames so that an update allocates nothing.
struct AudioSpatialFrame
{
    void Clear();

    DynamicArray<AudioSource*> sources;
    DynamicArray<AudioLowPassFilter*> lowPasses;
    DynamicArray<SoundChannelInstance::Placement3D> placements;
    DynamicArray<Vector3f> positions, velocities;
    DynamicArray<float> maxDistances, normalized;
};

// Beside the class: both of the source's files run it over its channels.
template <class Function> void AudioSource::ForEachChannel(Function f)
{
    if (SoundChannelInstance* main = m_Channel.Get())
        f(*main, true);
    for (auto* node = m_OneShots.begin(); node != m_OneShots.end(); node = node->GetNext())
        if (SoundChannelInstance* oneShot = node->GetOwner()->channel.Get())
            f(*oneShot, false);
}
