// FMOD::Sound: a sound made by System::createSound: a user stream (its
// read callback pulls the samples) or a named file read whole through the
// file callbacks, with its mode and format.
#pragma once

#include <vector>

#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"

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

    // Kit side: the file's bytes, read through the open, read and close callbacks.
    FMOD_RESULT ReadFile(const char* name, FMOD_FILE_OPENCALLBACK open, FMOD_FILE_CLOSECALLBACK close,
                         FMOD_FILE_READCALLBACK read, void* userdata);
    const std::vector<unsigned char, AudioKitAllocator<unsigned char, FMOD_MEMORY_SAMPLEDATA>>& Bytes() const
    {
        return m_Bytes;
    }

private:
    System* m_System;
    FMOD_MODE m_Mode;
    FMOD_SOUND_TYPE m_Type;
    FMOD_SOUND_FORMAT m_Format;
    int m_Channels;
    float m_Frequency;
    unsigned int m_Length;
    void* m_UserData;
    std::vector<unsigned char, AudioKitAllocator<unsigned char, FMOD_MEMORY_SAMPLEDATA>> m_Bytes;
};
}  // namespace FMOD
