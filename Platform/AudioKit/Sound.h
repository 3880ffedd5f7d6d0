// FMOD::Sound: a sound made by System::createSound: a user stream (its
// read callback pulls the samples) or a named file read through the file
// callbacks within the window of the extended information's file offset and
// length, with its mode and format. Bytes in an encoding the kit decodes are
// decoded to float samples that channels play, or, for a compressed sample
// or a stream, kept encoded for each channel to decode as it plays; other
// bytes are kept as they are. A non-blocking open stays FMOD_OPENSTATE_LOADING until the next
// System::update opens it.
#pragma once

#include <memory>
#include <vector>

#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/SoundDecoder.h"

namespace FMOD
{
class Sound : public AudioKitObject
{
public:
    Sound(System* system, FMOD_MODE mode, const FMOD_CREATESOUNDEXINFO* exinfo);

    FMOD_RESULT release();
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits);
    FMOD_RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority);
    FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT unit);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT getOpenState(FMOD_OPENSTATE* openstate, unsigned int* percentbuffered, bool* starving, bool* diskbusy);
    // A sound of the kit holds no sub-sounds.
    FMOD_RESULT getNumSubSounds(int* count);
    FMOD_RESULT getSubSound(int index, Sound** subsound);
    // Both in PCM samples (or milliseconds); the end is clamped to the last frame.
    FMOD_RESULT setLoopPoints(unsigned int loopstart, FMOD_TIMEUNIT startunit, unsigned int loopend,
                              FMOD_TIMEUNIT endunit);
    FMOD_RESULT getLoopPoints(unsigned int* loopstart, FMOD_TIMEUNIT startunit, unsigned int* loopend,
                              FMOD_TIMEUNIT endunit);

    // Kit side: the file's bytes in the window, read through the open, seek,
    // read and close callbacks, then decoded when their encoding is known.
    struct FileAccess
    {
        FMOD_FILE_OPENCALLBACK open;
        FMOD_FILE_CLOSECALLBACK close;
        FMOD_FILE_READCALLBACK read;
        FMOD_FILE_SEEKCALLBACK seek;
        void* userdata;
    };
    FMOD_RESULT Open(const char* name, const FileAccess& access);
    // A user-made sound (FMOD_OPENUSER): ready at once, its voices pull
    // their samples through the PCM read callback in the sound's format and
    // move through the set-position callback. A read that fails plays
    // silence in its place, except FMOD_ERR_FILE_EOF, which ends the voice.
    void OpenUser();
    bool IsUserSound() const { return m_PCMRead != nullptr; }
    // Records a non-blocking open to be run by Open later.
    void SetOpenState(FMOD_OPENSTATE state) { m_OpenState = state; }
    // Empty for a sound its voices decode.
    const AudioKitSampleVector& Samples() const { return m_Samples; }
    bool DecodesPerVoice() const { return m_VoiceFrames != 0; }
    // A decoder of the sound's own bytes, which stay while the sound does.
    std::unique_ptr<AudioKitSoundDecoder> OpenVoiceDecoder() const;
    int Channels() const { return m_Channels; }
    float Frequency() const { return m_Frequency; }
    // Frames of decoded samples, or those a voice's decoder will give.
    unsigned int Frames() const;
    unsigned int LoopStart() const { return m_LoopStart; }
    unsigned int LoopEnd() const { return m_LoopEnd; }
    const std::vector<unsigned char, AudioKitAllocator<unsigned char, FMOD_MEMORY_SAMPLEDATA>>& Bytes() const
    {
        return m_Bytes;
    }

private:
    FMOD_RESULT ReadAndDecode(const char* name, const FileAccess& access);
    void TakeFormat(FMOD_SOUND_TYPE type, int channels, int rate, int bits);

    System* m_System;
    FMOD_MODE m_Mode;
    FMOD_SOUND_TYPE m_Type;
    FMOD_SOUND_FORMAT m_Format;
    int m_Channels;
    float m_Frequency;
    unsigned int m_Length;
    void* m_UserData;
    unsigned int m_FileOffset;
    FMOD_OPENSTATE m_OpenState = FMOD_OPENSTATE_READY;
    // Why the last open failed; getOpenState answers with it in the error state.
    FMOD_RESULT m_OpenResult = FMOD_OK;
    unsigned int m_LoopStart = 0;
    unsigned int m_LoopEnd = 0;
    unsigned int m_VoiceFrames = 0;
    FMOD_SOUND_PCMREADCALLBACK m_PCMRead = nullptr;
    FMOD_SOUND_PCMSETPOSCALLBACK m_PCMSetPosition = nullptr;
    AudioKitSampleVector m_Samples;
    std::vector<unsigned char, AudioKitAllocator<unsigned char, FMOD_MEMORY_SAMPLEDATA>> m_Bytes;
};
}  // namespace FMOD
