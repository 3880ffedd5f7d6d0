// AudioSource: the component that records what scripts set (clip, volume,
// pitch, looping) and asked to play (its own channel's playing, paused and
// delayed start, and the one-shots beside it), making no sound.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/LinkedList.h"

class AudioSource : public Behaviour
{
    DECLARE_OBJECT_CLASS(AudioSource, Behaviour, 82, false)
public:
    // The registry base is AudioBehaviour (180), registered as a placeholder class.
    static constexpr int kAudioBehaviourClassID = 180;
    // Play's delay counts samples at this rate.
    static constexpr double kDelaySampleRate = 44100.0;

    struct OneShot
    {
        int32_t clipInstanceID;
        float volumeScale;
    };

    AudioSource(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddToManager() override {}
    void RemoveFromManager() override {}

    float GetVolume() const { return m_Volume; }
    // Clamped to 0 .. 1; a value that is not a number gives 0.
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    // An infinite value or one that is not a number is ignored with a warning.
    void SetPitch(float pitch);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    // The clip asset; null when none is set or it is gone.
    Object* GetClip() const;
    void SetClip(Object* clip);

    // Starts the own channel after delaySamples / 44100 seconds; a non-zero
    // delay warns that the argument is deprecated. A disabled source (or one
    // on an inactive game object) warns and does not play.
    void Play(uint64_t delaySamples);
    void Stop();
    void Pause();
    // The clip once more beside the own channel, scaled by volumeScale;
    // nothing for a null clip.
    void PlayOneShot(Object* clip, float volumeScale);

    bool IsPlaying() const { return m_Playing && !m_Paused; }
    bool IsPaused() const { return m_Paused; }
    // Seconds from the last Play until its sound starts.
    double GetPlayDelay() const { return m_PlayDelay; }
    const std::vector<OneShot>& GetOneShots() const { return m_OneShots; }

    // The audio manager's registries: the active sources and the sources waiting for their start.
    ListNode<AudioSource>& GetManagerNode() { return m_ManagerNode; }
    ListNode<AudioSource>& GetScheduleNode() { return m_ScheduleNode; }
    // Seconds on the sample clock (> 0), a delay (< 0) or none (0).
    double GetScheduledTime() const { return m_ScheduledTime; }
    void SetScheduledTime(double time) { m_ScheduledTime = time; }
    // The sample-clock tick the schedule set as the start; the source then starts by schedule.
    void SetScheduledStartTick(uint64_t tick)
    {
        m_ScheduledStartTick = tick;
        m_StartedBySchedule = true;
    }
    uint64_t GetScheduledStartTick() const { return m_ScheduledStartTick; }
    bool IsStartedBySchedule() const { return m_StartedBySchedule; }
    // Takes the audio manager's pause into the own channel's pause.
    void UpdatePauseState();
    bool IsChannelPaused() const { return m_ChannelPaused; }

private:
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Playing = false;
    bool m_Paused = false;
    double m_PlayDelay = 0.0;
    int32_t m_ClipInstanceID = 0;
    std::vector<OneShot> m_OneShots;
    ListNode<AudioSource> m_ManagerNode{this};
    ListNode<AudioSource> m_ScheduleNode{this};
    double m_ScheduledTime = 0.0;
    uint64_t m_ScheduledStartTick = 0;
    bool m_StartedBySchedule = false;
    bool m_ChannelPaused = false;
};
