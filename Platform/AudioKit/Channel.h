// FMOD::Channel: one playback of a sound, made by System::playSound. The
// mixer thread reads it under the graph mutex, which every setter of what
// the mix reads takes; the 3D setters write main-thread state only, which
// System::update computes and publishes under the mutex. A channel ends when it is stopped or, not looping, when it passes
// the end of its sound; the end callback then runs on the main thread
// (inside stop, or inside System::update for one that ended by itself) and
// the channel is freed right after it.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/SoundDecoder.h"

namespace FMOD
{
// A voice's source step per output frame, its two output gains at the
// first frame of the block and their change per frame (a glide).
struct VoiceGains
{
    double step;
    float left;
    float right;
    float leftStep = 0.0f;
    float rightStep = 0.0f;
};

// What the 3D placement of a channel reads of the system: listener 0's
// position, velocity and right (taken once per update), the Doppler scale
// and the rolloff callback.
struct Channel3DContext
{
    FMOD_VECTOR position, velocity, right;
    float dopplerScale;
    FMOD_3D_ROLLOFFCALLBACK rolloff;
};

// The listener's right: the unit of up × forward, zero when they are parallel.
FMOD_VECTOR Listener3DRight(const FMOD_VECTOR& forward, const FMOD_VECTOR& up);

// A channel's placement results, the mix's gain, pan and Doppler factor.
struct Channel3DMix
{
    float gain;
    float pan;
    float doppler;
};

class Channel : public AudioKitObject
{
public:
    Channel(System* system, Sound* sound, ChannelGroup* group, bool paused);
    // A channel whose voice is the unit's output at the mixing rate; it has
    // no position and does not end by itself.
    Channel(System* system, DSP* unit, ChannelGroup* group, bool paused);
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel();

    FMOD_RESULT stop();
    FMOD_RESULT isPlaying(bool* playing);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setFrequency(float frequency);
    FMOD_RESULT getFrequency(float* frequency);
    // -1 left, 0 centre, 1 right.
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT getPan(float* pan);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    // 0 (most important) to 256.
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT getPriority(int* priority);
    // Only the loop bits of the mode are taken.
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT unit);
    FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT unit);
    // A DSP-clock start delays the first frame, an end delay stops the
    // channel at that tick and a pause delay pauses it there.
    FMOD_RESULT setDelay(FMOD_DELAYTYPE type, unsigned int hi, unsigned int lo);
    FMOD_RESULT getDelay(FMOD_DELAYTYPE type, unsigned int* hi, unsigned int* lo);
    FMOD_RESULT setChannelGroup(ChannelGroup* group);
    FMOD_RESULT getChannelGroup(ChannelGroup** group);
    FMOD_RESULT getCurrentSound(Sound** sound);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    FMOD_RESULT setCallback(FMOD_CHANNEL_CALLBACK callback);

    // A channel of a sound made with FMOD_3D is placed relative to the
    // listener by System::update (Compute3D, Publish3D); reverb properties
    // are kept and read back.
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* pos, FMOD_VECTOR* vel);
    FMOD_RESULT set3DConeOrientation(FMOD_VECTOR* orientation);
    FMOD_RESULT set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume);
    FMOD_RESULT set3DDopplerLevel(float level);
    FMOD_RESULT set3DMinMaxDistance(float mindistance, float maxdistance);
    FMOD_RESULT set3DPanLevel(float level);
    FMOD_RESULT get3DPanLevel(float* level);
    FMOD_RESULT set3DSpread(float angle);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties);

    // Kit side, under the graph mutex. Adds this block of the voice, at the
    // mixing rate and with its gains, into out (frames × channels floats)
    // whose first frame is DSP tick clock; marks the channel ended when it
    // passes the end of a sound it does not loop.
    void MixInto(float* out, unsigned int frames, int channels, int rate, uint64_t clock);
    bool Audible() const;
    // A unit's channel: adds the unit's output of the block, with the
    // channel's gains, into out.
    void MixUnitInto(float* out, const DSP::MixBlock& block);
    DSP* PlayedUnit() const { return m_Unit; }
    // Main thread, in System::update, outside the graph mutex (the rolloff
    // callback answers a gain and stops no channel). With pan level p (0 the
    // 2D pan, 1 the position), the mix takes:
    //   gain = volume × (1 + p × (rolloff × cone − 1)), rolloff by the
    //     callback (or min ÷ max(d, min) without one), cone 1 within half
    //     the inside angle of the orientation, the outside volume beyond
    //     half the outside angle, linear between;
    //   pan = (1 − p) × 2D pan + p × side × (1 − spread ÷ 360), side the
    //     cosine between the listener's right (up × forward) and the
    //     direction to the source;
    //   frequency × (1 + p × (doppler − 1)), doppler = (c − s × vl) ÷
    //     (c − s × vs), c = 340 units per second, vl and vs the listener's
    //     and the source's velocities along the line from source to
    //     listener, s = the channel's Doppler level × the system's scale,
    //     held within 0.1 … 10.
    void Compute3D(const Channel3DContext& context, Channel3DMix& mix);
    // Under the graph mutex: the mix takes the results; a new gain glides
    // from the old one over the next mixed block.
    void Publish3D(const Channel3DMix& mix);
    // Under the graph mutex.
    bool Is3D() const { return (m_Mode & FMOD_3D) != 0; }
    float GetMixGain() const { return m_Gain3D; }
    float GetMixPan() const { return m_MixPan; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    // The volume the voice choice weighs, with its groups' mixer volumes.
    float Loudness() const;
    // The gain the voice feeds the room reverb at: its reverb properties'
    // Room level (millibels, 0 full), none at −10000 or below.
    float ReverbSendGain() const;
    bool Ended() const { return m_Ended; }
    ChannelGroup* Group() const { return m_Group; }
    void SetGroup(ChannelGroup* group) { m_Group = group; }
    int Priority() const { return m_Priority; }
    Sound* PlayedSound() const { return m_Sound; }
    // Runs the end callback and frees the channel.
    void Finish();

private:
    // Both answer whether the voice passed the end of its sound.
    bool MixSampleFrames(float* out, int channels, unsigned int first, unsigned int last, const VoiceGains& gains);
    bool MixDecodedFrames(float* out, int channels, unsigned int first, unsigned int last, const VoiceGains& gains);
    // Decodes until the window holds frames frames or the sound ends.
    void FillWindow(size_t frames);
    // The source frame count frames after frame, through the loop.
    uint64_t AdvanceSourceFrame(uint64_t frame, size_t count) const;
    void RestartDecoding(uint64_t frame);

    System* m_System;
    Sound* m_Sound;
    DSP* m_Unit = nullptr;
    ChannelGroup* m_Group;
    double m_Position = 0.0;
    float m_Frequency;
    float m_Volume = 1.0f;
    float m_Pan = 0.0f;
    int m_Priority = 128;
    FMOD_MODE m_Mode;
    bool m_Paused;
    bool m_Mute = false;
    bool m_Ended = false;
    uint64_t m_Delay[FMOD_DELAYTYPE_MAX] = {};
    void* m_UserData = nullptr;
    FMOD_CHANNEL_CALLBACK m_Callback = nullptr;
    FMOD_VECTOR m_Pos{}, m_Vel{}, m_Orientation{};
    float m_ConeInside = 360.0f, m_ConeOutside = 360.0f, m_ConeVolume = 1.0f;
    float m_Doppler = 1.0f, m_MinDistance = 1.0f, m_MaxDistance = 10000.0f, m_PanLevel = 0.0f, m_Spread = 0.0f;
    FMOD_REVERB_CHANNELPROPERTIES m_Reverb{};
    // The placement's results, read by the mix under the graph mutex.
    float m_Gain3D = 1.0f;
    float m_MixPan = 0.0f;
    float m_DopplerFactor = 1.0f;
    bool m_Placed = false;
    // The gains the last mixed block ended on, where the next one glides from.
    float m_MixedLeft = 0.0f, m_MixedRight = 0.0f;
    bool m_HasMixed = false;
    // A voice of a compressed sample or a stream decodes its sound's bytes
    // itself into a window of frames in play order.
    std::unique_ptr<AudioKitSoundDecoder> m_Decoder;
    AudioKitSampleVector m_Window;
    double m_WindowPosition = 0.0;
    uint64_t m_WindowFrontSource = 0;
    uint64_t m_NextSourceFrame = 0;
    bool m_SourceEnded = false;
};
}  // namespace FMOD
