// FMOD::System: one instance of the kit. It is configured (output, driver,
// speaker mode, buffers, software format), initialised (the output device
// opens and the master group, the output unit and the "SFX Reverb" unit
// are made), mixed and closed again; a closed system can be configured and
// initialised anew. The mixer thread is the one that runs the mix: the
// output device's own thread, or the caller of update with a non-real-time
// clock (FMOD_SetMixClock). Graph changes from the main thread wait for the
// block being mixed, so no callback runs on a unit that is being released.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/AudioKit/AudioKitBlockBuffers.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/ReverbSend.h"
#include "Platform/AudioKit/Sound.h"

class AudioKitDevice;

struct FMOD_DRIVER
{
    const char* name;
    FMOD_SPEAKERMODE speakermode;
};

// The output AUTODETECT stands for (HEADLESS unless the program says otherwise).
void FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE output);
// Seconds of a non-real-time clock: silent outputs then mix, inside
// System::update, exactly the frames the clock advanced since init. Null
// makes them mix in real time on a thread of the kit.
void FMOD_SetMixClock(double (*seconds)());
// The driver list of the headless output ("Headless output", stereo, at
// start). A change raises the device-list callback inside the next update
// of every system on that output.
void FMOD_SetHeadlessDrivers(const FMOD_DRIVER* drivers, int count);
// Every mixed block goes to the callback as well; null removes it.
void FMOD_SetCaptureCallback(FMOD_CAPTURE_CALLBACK callback, void* userdata);

namespace FMOD
{
FMOD_RESULT System_Create(System** system);
FMOD_RESULT Debug_SetLevel(unsigned int level);

class System : public AudioKitObject
{
public:
    static constexpr int kDefaultMaxInputChannels = 8;

    System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Closes the system when it runs and frees it.
    FMOD_RESULT release();

    FMOD_RESULT setOutput(FMOD_OUTPUTTYPE output);
    FMOD_RESULT getOutput(FMOD_OUTPUTTYPE* output);
    FMOD_RESULT getNumDrivers(int* count);
    FMOD_RESULT getDriverInfo(int id, char* name, int namelen, void* guid);
    FMOD_RESULT getDriver(int* driver);
    // After init the output device reopens on the new driver.
    FMOD_RESULT setDriver(int driver);
    FMOD_RESULT getDriverCaps(int id, FMOD_CAPS* caps, int* minfrequency, int* maxfrequency,
                              FMOD_SPEAKERMODE* controlpanelspeakermode);
    FMOD_RESULT setSpeakerMode(FMOD_SPEAKERMODE mode);
    FMOD_RESULT getSpeakerMode(FMOD_SPEAKERMODE* mode);
    // The block length in frames (16 to 8192) and the block count.
    FMOD_RESULT setDSPBufferSize(unsigned int bufferlength, int numbuffers);
    FMOD_RESULT getDSPBufferSize(unsigned int* bufferlength, int* numbuffers);
    // Rates from 8000 to 192000 in float; other values are FMOD_ERR_INVALID_PARAM.
    // A maximum input channel count of 1 to 8 is kept, others keep the old one.
    FMOD_RESULT setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT format, int numoutputchannels, int maxinputchannels,
                                  FMOD_DSP_RESAMPLER resamplemethod);
    FMOD_RESULT getSoftwareFormat(int* samplerate, FMOD_SOUND_FORMAT* format, int* numoutputchannels,
                                  int* maxinputchannels, FMOD_DSP_RESAMPLER* resamplemethod, int* bits);
    FMOD_RESULT setSoftwareChannels(int count);
    FMOD_RESULT getSoftwareChannels(int* count);
    FMOD_RESULT setStreamBufferSize(unsigned int size, FMOD_TIMEUNIT unit);

    // The profiler flag is accepted and opens nothing.
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
    // Releases the kit's own units and groups, closes the output device.
    FMOD_RESULT close();
    // Mixes what a non-real-time clock advanced and delivers the device-list callback.
    FMOD_RESULT update();

    FMOD_RESULT setCallback(FMOD_SYSTEM_CALLBACK callback);
    FMOD_RESULT set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback);
    FMOD_RESULT set3DSettings(float dopplerscale, float distancefactor, float rolloffscale);
    FMOD_RESULT get3DSettings(float* dopplerscale, float* distancefactor, float* rolloffscale);
    FMOD_RESULT set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel,
                                        const FMOD_VECTOR* forward, const FMOD_VECTOR* up);
    FMOD_RESULT get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward,
                                        FMOD_VECTOR* up);
    FMOD_RESULT setFileSystem(FMOD_FILE_OPENCALLBACK useropen, FMOD_FILE_CLOSECALLBACK userclose,
                              FMOD_FILE_READCALLBACK userread, FMOD_FILE_SEEKCALLBACK userseek, void* userasyncread,
                              void* userasynccancel, int blockalign);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

    FMOD_RESULT getMasterChannelGroup(ChannelGroup** group);
    FMOD_RESULT createChannelGroup(const char* name, ChannelGroup** group);
    // The description's user data becomes the unit's; its create callback runs inside.
    FMOD_RESULT createDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp);
    FMOD_RESULT createDSPByType(FMOD_DSP_TYPE type, DSP** dsp);
    // A 3D reverb, active, with zero radii; the caller releases it.
    FMOD_RESULT createReverb(Reverb** reverb);
    // With FMOD_NONBLOCKING the sound comes back FMOD_OPENSTATE_LOADING and
    // the next update opens it; its failure is then FMOD_OPENSTATE_ERROR.
    FMOD_RESULT createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
    // A free channel on the master group, paused or not. FMOD_ERR_NOTREADY
    // while the sound opens, FMOD_ERR_CHANNEL_ALLOC beyond init's channel
    // count. A stream plays on one channel: playing it again ends the first.
    FMOD_RESULT playSound(FMOD_CHANNELINDEX index, Sound* sound, bool paused, Channel** channel);
    // A free channel on the master group whose voice is the unit's output;
    // the unit must stand outside the graph. FMOD_ERR_CHANNEL_ALLOC beyond
    // init's channel count.
    FMOD_RESULT playDSP(FMOD_CHANNELINDEX index, DSP* dsp, bool paused, Channel** channel);
    FMOD_RESULT getChannelsPlaying(int* channels);
    // Frames mixed since init.
    FMOD_RESULT getDSPClock(unsigned int* hi, unsigned int* lo);

    // Kit side.
    std::mutex& GraphMutex() { return m_GraphMutex; }
    // Mixes frames (in blocks) into out (frames × channels floats) when given.
    void MixFrames(unsigned int frames, float* out);
    int GetMixChannels() const { return m_MixChannels; }
    int GetMixRate() const { return m_SampleRate; }
    unsigned int GetBlockLength() const { return m_BlockLength; }
    bool IsInitialized() const { return m_Initialized; }
    FMOD_OUTPUTTYPE ResolvedOutput() const;
    ChannelGroup* MasterGroup() const { return m_Master; }
    void ForgetGroup(ChannelGroup* group);
    // The channels playing directly in group, and the index-th of them (null beyond).
    int CountChannelsOfGroup(const ChannelGroup* group);
    Channel* ChannelOfGroup(const ChannelGroup* group, int index);
    void ForgetUnit(DSP* unit);
    void ForgetReverb(Reverb* reverb);
    // A unit leaving the graph: a group whose head it is takes the unit below.
    void UnhookUnit(DSP* unit);
    // A released sound's channels end first; a pending open is dropped.
    void ForgetSound(Sound* sound);
    void ForgetChannel(Channel* channel);
    // The channels playing a unit that is being released end first.
    void EndChannelsOfUnit(DSP* unit);
    // Adds the real voices of the group whose mixing unit is unit to input
    // (taking a scratch buffer when input is not held); under the graph mutex.
    float* MixVoices(const DSP* unit, const DSP::MixBlock& block, float* input, bool& held);
    // What the "SFX Reverb" unit hears, under the graph mutex: the voices'
    // send, and the level of the room blended from the 3D reverbs (0 while
    // no reverb is heard).
    const AudioKitReverbSend& RoomReverbSend() const { return m_ReverbSend; }
    float RoomReverbLevel() const { return m_ReverbLevel; }
    // Adds a block of frames to the room's send at gain; under the graph mutex.
    void SendToRoom(const float* samples, float gain) { m_ReverbSend.Add(samples, gain); }
    // The file callbacks named sounds are read through.
    struct FileCallbacks
    {
        FMOD_FILE_OPENCALLBACK open = nullptr;
        FMOD_FILE_CLOSECALLBACK close = nullptr;
        FMOD_FILE_READCALLBACK read = nullptr;
        FMOD_FILE_SEEKCALLBACK seek = nullptr;
    };
    const FileCallbacks& GetFileCallbacks() const { return m_Files; }

private:
    FMOD_RESULT OpenDevice();
    void CheckDeviceList();
    void FinishPendingOpens();
    void FinishEndedChannels();
    // Gains, pans and Doppler of every 3D channel from listener 0.
    void Place3DChannels();
    // The room of the active 3D reverbs at listener 0, pushed into the
    // "SFX Reverb" unit when it changed.
    void PlaceReverbs();
    DSP* CreateRoomReverb();
    // Adds one real voice to out and, at its reverb send level, to the send.
    void MixVoice(Channel* channel, const DSP::MixBlock& block, float* out);
    // A new channel joins the ones the mix reads and is the caller's answer.
    FMOD_RESULT KeepPlayingChannel(Channel* created, Channel** channel);
    // Ends, one at a time, every channel that matches (each end may end others).
    template <class Matches> void FinishChannelsWhere(Matches matches);
    // Picks the voices the mix hears (the most important, then the loudest,
    // up to the software channel count); the others advance silently.
    void ChooseRealVoices(unsigned int frames);

    std::mutex m_GraphMutex;
    FMOD_OUTPUTTYPE m_Output = FMOD_OUTPUTTYPE_AUTODETECT;
    AudioKitDevice* m_Device = nullptr;
    int m_Driver = 0;
    FMOD_SPEAKERMODE m_SpeakerMode = FMOD_SPEAKERMODE_STEREO;
    unsigned int m_BlockLength = 1024;
    int m_BlockCount = 4;
    int m_SampleRate = 48000;
    FMOD_DSP_RESAMPLER m_Resampler = FMOD_DSP_RESAMPLER_LINEAR;
    // What getSoftwareFormat reports; the mix itself has no input limit.
    int m_MaxInputChannels = kDefaultMaxInputChannels;
    int m_SoftwareChannels = 64;
    int m_MaxChannels = 0;
    int m_MixChannels = 2;
    bool m_Initialized = false;
    uint64_t m_DSPClock = 0;
    uint64_t m_Block = 0;
    FMOD_SYSTEM_CALLBACK m_Callback = nullptr;
    FMOD_3D_ROLLOFFCALLBACK m_RolloffCallback = nullptr;
    float m_Doppler = 1.0f, m_DistanceFactor = 1.0f, m_Rolloff = 1.0f;
    FMOD_VECTOR m_Listener[4] = {};
    FileCallbacks m_Files;
    void* m_UserData = nullptr;
    ChannelGroup* m_Master = nullptr;
    DSP* m_Soundcard = nullptr;
    DSP* m_Reverb = nullptr;
    std::vector<ChannelGroup*, AudioKitAllocator<ChannelGroup*>> m_Groups;
    std::vector<DSP*, AudioKitAllocator<DSP*>> m_Units;
    std::vector<Reverb*, AudioKitAllocator<Reverb*>> m_Reverbs;
    AudioKitReverbSend m_ReverbSend;
    // The blend's level the mix reads, and the parameters last pushed.
    float m_ReverbLevel = 0.0f;
    std::vector<float> m_ReverbPushed;
    struct PendingOpen
    {
        Sound* sound;
        std::string name;
        Sound::FileAccess access;
    };
    std::vector<PendingOpen> m_PendingOpens;
    std::vector<Channel*, AudioKitAllocator<Channel*>> m_Channels;
    std::vector<Channel*, AudioKitAllocator<Channel*>> m_RealVoices;
    int m_HeadlessGeneration = 0;
    std::vector<std::string> m_KnownDevices;
    std::vector<float, AudioKitAllocator<float, FMOD_MEMORY_DSP_OUTPUTBUFFER>> m_Silence;
    AudioKitBlockBuffers m_BlockBuffers;
};
}  // namespace FMOD
