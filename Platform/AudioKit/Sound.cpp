// A sound's record and the whole-file read of a named sound.
#include "Platform/AudioKit/Sound.h"

namespace
{
constexpr unsigned int kReadChunk = 16384;
constexpr float kDefaultFrequency = 44100.0f;

int BitsOf(FMOD_SOUND_FORMAT format)
{
    switch (format)
    {
    case FMOD_SOUND_FORMAT_PCM8:
        return 8;
    case FMOD_SOUND_FORMAT_PCM16:
        return 16;
    case FMOD_SOUND_FORMAT_PCM24:
        return 24;
    case FMOD_SOUND_FORMAT_PCM32:
    case FMOD_SOUND_FORMAT_PCMFLOAT:
        return 32;
    default:
        return 0;
    }
}
}  // namespace

namespace FMOD
{
Sound::Sound(System* system, FMOD_MODE mode, const FMOD_CREATESOUNDEXINFO* exinfo)
    : m_System(system), m_Mode(mode), m_Type(exinfo != nullptr ? exinfo->suggestedsoundtype : FMOD_SOUND_TYPE_UNKNOWN),
      m_Format(exinfo != nullptr ? exinfo->format : FMOD_SOUND_FORMAT_NONE),
      m_Channels(exinfo != nullptr ? exinfo->numchannels : 0),
      m_Frequency(exinfo != nullptr && exinfo->defaultfrequency > 0 ? static_cast<float>(exinfo->defaultfrequency)
                                                                    : kDefaultFrequency),
      m_Length(exinfo != nullptr ? exinfo->length : 0), m_UserData(exinfo != nullptr ? exinfo->userdata : nullptr)
{}

FMOD_RESULT Sound::ReadFile(const char* name, FMOD_FILE_OPENCALLBACK open, FMOD_FILE_CLOSECALLBACK close,
                            FMOD_FILE_READCALLBACK read, void* userdata)
{
    if (open == nullptr || read == nullptr || close == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    unsigned int size = 0;
    void* handle = nullptr;
    void* fileUserData = userdata;
    if (FMOD_RESULT result = open(name, 0, &size, &handle, &fileUserData))
        return result;
    FMOD_RESULT result = FMOD_OK;
    unsigned char chunk[kReadChunk];
    for (;;)
    {
        unsigned int got = 0;
        result = read(handle, chunk, kReadChunk, &got, fileUserData);
        m_Bytes.insert(m_Bytes.end(), chunk, chunk + got);
        if (result != FMOD_OK)
            break;
    }
    close(handle, fileUserData);
    if (result != FMOD_ERR_FILE_EOF)
        return result;
    if (m_Length == 0)
        m_Length = static_cast<unsigned int>(m_Bytes.size());
    return FMOD_OK;
}

FMOD_RESULT Sound::release()
{
    delete this;
    return FMOD_OK;
}

FMOD_RESULT Sound::setMode(FMOD_MODE mode)
{
    constexpr FMOD_MODE kLoopBits = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL;
    m_Mode = (m_Mode & ~kLoopBits) | (mode & kLoopBits);
    return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* mode)
{
    if (mode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mode = m_Mode;
    return FMOD_OK;
}

FMOD_RESULT Sound::getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits)
{
    if (type != nullptr)
        *type = m_Type;
    if (format != nullptr)
        *format = m_Format;
    if (channels != nullptr)
        *channels = m_Channels;
    if (bits != nullptr)
        *bits = BitsOf(m_Format);
    return FMOD_OK;
}

FMOD_RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    if (frequency != nullptr)
        *frequency = m_Frequency;
    if (volume != nullptr)
        *volume = 1.0f;
    if (pan != nullptr)
        *pan = 0.0f;
    if (priority != nullptr)
        *priority = 128;
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT unit)
{
    if (length == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (unit != FMOD_TIMEUNIT_RAWBYTES && unit != FMOD_TIMEUNIT_PCM)
        return FMOD_ERR_UNSUPPORTED;
    *length = m_Length;
    return FMOD_OK;
}

FMOD_RESULT Sound::setUserData(void* userdata)
{
    m_UserData = userdata;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** userdata)
{
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = m_UserData;
    return FMOD_OK;
}

FMOD_RESULT Sound::getSystemObject(System** system)
{
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = m_System;
    return FMOD_OK;
}
}  // namespace FMOD
