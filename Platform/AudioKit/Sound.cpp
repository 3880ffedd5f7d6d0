// A sound's record, the windowed read of a named sound and its decoding.
#include "Platform/AudioKit/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Platform/AudioKit/AudioKitFaults.h"

namespace
{
// Opens sounds and answers for their format, length, loop points and mode. A named sound is read
// into m_Bytes through the file callbacks, its type is detected, and it is then kept raw, kept
// encoded for a decoder per voice, or decoded once into m_Samples. A user sound reads no file: its
// voices get a UserSoundReader that calls back to the owner. A non-zero m_VoiceFrames marks the
// sounds that voices decode themselves, and Frames and the loop points build on it.
constexpr unsigned int kReadChunk = 16384;
// In bytes: 1048576, or 64 read chunks.
constexpr size_t kMostReserved = 1u << 20;
constexpr float kDefaultFrequency = 44100.0f;

// Gives 0 for a format with no fixed sample width, which OpenUser takes to mean that the sound
// cannot be read.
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
// Turns one sample into a float by dividing by the size of the format's lowest value, so integers
// span -1 to just under 1: for PCM16, -32768 gives -1.0 and 16384 gives 0.5. The bytes must hold a
// whole sample of the format.
float SampleOf(const unsigned char* bytes, FMOD_SOUND_FORMAT format)
{
    switch (format)
    {
    case FMOD_SOUND_FORMAT_PCM8:
        return static_cast<float>(static_cast<int8_t>(bytes[0])) / 128.0f;
    case FMOD_SOUND_FORMAT_PCM16: {
        const auto value = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
        return static_cast<float>(value) / 32768.0f;
    }
    case FMOD_SOUND_FORMAT_PCM24: {
        // The three bytes go into the top of the word so that the shift back down carries the
        // sign: bytes 00 00 80 become -8388608, which is -1.0.
        const int32_t value = static_cast<int32_t>((bytes[0] << 8) | (bytes[1] << 16) | (bytes[2] << 24)) >> 8;
        return static_cast<float>(value) / 8388608.0f;
    }
    case FMOD_SOUND_FORMAT_PCM32: {
        int32_t value = 0;
        std::memcpy(&value, bytes, 4);
        // Divided as a double because a float cannot hold every 32-bit integer exactly.
        return static_cast<float>(static_cast<double>(value) / 2147483648.0);
    }
    default: {
        float value = 0.0f;
        std::memcpy(&value, bytes, 4);
        // Samples that are no finite number never reach the mix.
        return std::isfinite(value) ? value : 0.0f;
    }
    }
}

// The voice side of a user-made sound: each read asks the sound's owner
// for the bytes of the frames wanted.
class UserSoundReader final : public AudioKitSoundDecoder
{
public:
    // Copies the sound's format so that Read can size its requests; the sound itself must outlive
    // the reader, as it is passed to every callback.
    UserSoundReader(FMOD::Sound* sound, FMOD_SOUND_PCMREADCALLBACK read, FMOD_SOUND_PCMSETPOSCALLBACK setPosition,
                    FMOD_SOUND_FORMAT format, int channels, int rate, uint64_t frames)
        : m_Sound(sound), m_Read(read), m_SetPosition(setPosition), m_Format(format),
          m_BytesPerSample(BitsOf(format) / 8)
    {
        m_Channels = channels;
        m_Rate = rate;
        m_Bits = BitsOf(format);
        m_PromisedFrames = frames;
    }

    size_t Read(float* out, size_t frames) override
    {
        const size_t samples = frames * static_cast<size_t>(m_Channels);
        // Zeroed on each read, so whatever the callback leaves unwritten plays as silence.
        m_Bytes.assign(samples * static_cast<size_t>(m_BytesPerSample), 0);
        const FMOD_RESULT result = m_Read(m_Sound, m_Bytes.data(), static_cast<unsigned int>(m_Bytes.size()));
        // The end of the data drops the whole request, including bytes the callback may have
        // written before reporting it.
        if (result == FMOD_ERR_FILE_EOF)
            return 0;
        // On other errors the frames still count as read, so the voice keeps its place in time
        // while it plays zeros.
        for (size_t i = 0; i < samples; ++i)
            out[i] = result == FMOD_OK ? SampleOf(m_Bytes.data() + i * static_cast<size_t>(m_BytesPerSample), m_Format)
                                       : 0.0f;
        return frames;
    }

    bool Seek(uint64_t frame) override
    {
        // The callback takes a 32-bit position, so larger frames are clamped. Its result is not
        // looked at, and a sound without the callback accepts the seek and goes on reading from
        // its owner.
        if (m_SetPosition != nullptr)
            m_SetPosition(m_Sound, 0, static_cast<unsigned int>(std::min<uint64_t>(frame, UINT32_MAX)),
                          FMOD_TIMEUNIT_PCM);
        return true;
    }

private:
    FMOD::Sound* m_Sound;
    FMOD_SOUND_PCMREADCALLBACK m_Read;
    FMOD_SOUND_PCMSETPOSCALLBACK m_SetPosition;
    FMOD_SOUND_FORMAT m_Format;
    int m_BytesPerSample;
    std::vector<unsigned char> m_Bytes;
};
}  // namespace

namespace FMOD
{
// For a named sound these values are provisional: TakeFormat replaces type, format, channels and
// frequency once a decoder has read the data. m_Length starts as a byte count and 0 means none was
// given. The callbacks are kept only under FMOD_OPENUSER, because a non-null m_PCMRead is what
// makes a user sound.
Sound::Sound(System* system, FMOD_MODE mode, const FMOD_CREATESOUNDEXINFO* exinfo)
    : m_System(system), m_Mode(mode), m_Type(exinfo != nullptr ? exinfo->suggestedsoundtype : FMOD_SOUND_TYPE_UNKNOWN),
      m_Format(exinfo != nullptr ? exinfo->format : FMOD_SOUND_FORMAT_NONE),
      m_Channels(exinfo != nullptr ? exinfo->numchannels : 0),
      m_Frequency(exinfo != nullptr && exinfo->defaultfrequency > 0 ? static_cast<float>(exinfo->defaultfrequency)
                                                                    : kDefaultFrequency),
      m_Length(exinfo != nullptr ? exinfo->length : 0), m_UserData(exinfo != nullptr ? exinfo->userdata : nullptr),
      m_FileOffset(exinfo != nullptr ? exinfo->fileoffset : 0),
      m_PCMRead((mode & FMOD_OPENUSER) != 0 && exinfo != nullptr ? exinfo->pcmreadcallback : nullptr),
      m_PCMSetPosition((mode & FMOD_OPENUSER) != 0 && exinfo != nullptr ? exinfo->pcmsetposcallback : nullptr)
{}

// Turns the byte length into frames: stereo PCM16 takes 4 bytes a frame, so 176400 bytes give
// 44100 frames and a loop end of 44099. Without a read callback or a usable format the sound is
// still marked ready, but m_VoiceFrames stays 0.
void Sound::OpenUser()
{
    const int bytesPerFrame = BitsOf(m_Format) / 8 * m_Channels;
    m_OpenState = FMOD_OPENSTATE_READY;
    if (m_PCMRead == nullptr || bytesPerFrame <= 0)
        return;
    // The length is in bytes of the sound's format, 0 for none given.
    const unsigned int frames = m_Length / static_cast<unsigned int>(bytesPerFrame);
    // An endless sound gets the largest count rather than 0, since 0 would say that voices do not
    // decode it. A length shorter than one frame ends up here too.
    m_VoiceFrames = frames != 0 ? frames : UINT32_MAX;
    m_Length = m_VoiceFrames;
    m_LoopStart = 0;
    m_LoopEnd = m_Length - 1;
}

// Keeps the result as well as returning it, because a non-blocking caller learns it later through
// getOpenState.
FMOD_RESULT Sound::Open(const char* name, const FileAccess& access)
{
    m_OpenResult = ReadAndDecode(name, access);
    return m_OpenResult;
}

// Reads the window, closes the file, then picks how the sound is kept. The state is set to error
// first and to ready only at the successful exits, so each early return leaves the sound in error.
FMOD_RESULT Sound::ReadAndDecode(const char* name, const FileAccess& access)
{
    m_OpenState = FMOD_OPENSTATE_ERROR;
    if (access.open == nullptr || access.read == nullptr || access.close == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    unsigned int size = 0;
    void* handle = nullptr;
    // The open callback gets the address of this copy: if it puts its own pointer there, the later
    // callbacks for this file receive it, while the caller's access stays unchanged.
    void* fileUserData = access.userdata;
    if (FMOD_RESULT result = access.open(name, 0, &size, &handle, &fileUserData))
        return result;
    FMOD_RESULT result = FMOD_OK;
    // A failed seek does not return at once: it skips the read loop and still reaches the close
    // below.
    if (m_FileOffset != 0)
        result = access.seek != nullptr ? access.seek(handle, m_FileOffset, fileUserData) : FMOD_ERR_FILE_COULDNOTSEEK;
    // A length of 0 reads to the end of the file.
    const size_t window = m_Length != 0 ? m_Length : SIZE_MAX;
    // The size a file reports is an estimate for a download still arriving
    // (4294967295 while its length is unknown): reserve no more than the
    // kit would read in a few chunks, and let the bytes that come grow it.
    m_Bytes.reserve(std::min<size_t>({window, size >= m_FileOffset ? size - m_FileOffset : 0, kMostReserved}));
    unsigned char chunk[kReadChunk];
    while (result == FMOD_OK && m_Bytes.size() < window)
    {
        // Never asks past the window: for a window of 20000 bytes the requests are 16384 and then
        // at most 3616.
        const unsigned int wanted = static_cast<unsigned int>(std::min<size_t>(kReadChunk, window - m_Bytes.size()));
        unsigned int got = 0;
        result = access.read(handle, chunk, wanted, &got, fileUserData);
        // Appended before the result is tested, because the last bytes can arrive together with
        // FMOD_ERR_FILE_EOF. The clamp keeps a callback that reports too much from making this
        // copy run past the chunk.
        m_Bytes.insert(m_Bytes.end(), chunk, chunk + std::min(got, wanted));
    }
    access.close(handle, fileUserData);
    // Reaching the end of the file is the normal way out, and a window already full counts as
    // success whatever the last read answered.
    if (result == FMOD_ERR_FILE_EOF || m_Bytes.size() >= window)
        result = FMOD_OK;
    if (result != FMOD_OK)
        return result;
    if (m_Type == FMOD_SOUND_TYPE_FSB)
        return FMOD_ERR_FORMAT;
    const FMOD_SOUND_TYPE detected = AudioKitDetectSoundType(m_Bytes.data(), m_Bytes.size());
    // Only data asked for as raw plays as raw samples: bytes no decoder
    // recognises are no sound, whatever encoding they were said to have.
    const bool openRaw = (m_Mode & FMOD_OPENRAW) != 0;
    if (detected == FMOD_SOUND_TYPE_UNKNOWN && !openRaw && m_Type != FMOD_SOUND_TYPE_RAW)
        return FMOD_ERR_FORMAT;
    // Raw data keeps the format and channels the caller gave, and fills neither m_Samples nor
    // m_VoiceFrames, so Frames gives 0 for it.
    if (detected == FMOD_SOUND_TYPE_UNKNOWN || openRaw)
    {
        if (m_Length == 0)
            m_Length = static_cast<unsigned int>(m_Bytes.size());
        m_OpenState = FMOD_OPENSTATE_READY;
        return FMOD_OK;
    }
    // A compressed sample or a stream keeps its encoded bytes: each voice
    // decodes them with a decoder of its own.
    if ((m_Mode & (FMOD_CREATECOMPRESSEDSAMPLE | FMOD_CREATESTREAM)) != 0)
    {
        // Opened only to prove that the bytes decode and to learn their format. It is dropped at
        // the end of this block; the voices' decoders read the same m_Bytes, which therefore must
        // not change afterwards.
        std::unique_ptr<AudioKitSoundDecoder> probe = OpenVoiceDecoder();
        if (probe == nullptr)
            return FMOD_ERR_FORMAT;
        TakeFormat(probe->Type(), probe->Channels(), probe->Rate(), probe->Bits());
        // Not 0, since a decoder that promises no frames fails to start; DecodesPerVoice relies on
        // that.
        m_VoiceFrames = static_cast<unsigned int>(std::min<uint64_t>(probe->PromisedFrames(), UINT32_MAX));
    }
    else
    {
        AudioKitDecodedSound decoded;
        if (FMOD_RESULT decodeResult = AudioKitDecodeSound(m_Bytes.data(), m_Bytes.size(), decoded))
            return decodeResult;
        TakeFormat(decoded.type, decoded.channels, decoded.rate, decoded.bits);
        m_Samples = std::move(decoded.samples);
        // The samples are all a channel needs.
        m_Bytes.clear();
        m_Bytes.shrink_to_fit();
    }
    // From here m_Length counts frames; up to this point it was the byte window, so this must
    // follow the reading.
    m_Length = Frames();
    m_LoopStart = 0;
    m_LoopEnd = m_Length > 0 ? m_Length - 1 : 0;
    m_OpenState = FMOD_OPENSTATE_READY;
    return FMOD_OK;
}

// Records what the decoder found in place of what the caller suggested. The 32-bit width is
// reported as float whether the source held integers or floats, and widths not named here become
// PCM16.
void Sound::TakeFormat(FMOD_SOUND_TYPE type, int channels, int rate, int bits)
{
    m_Type = type;
    m_Channels = channels;
    m_Frequency = static_cast<float>(rate);
    m_Format = bits == 8    ? FMOD_SOUND_FORMAT_PCM8
               : bits == 24 ? FMOD_SOUND_FORMAT_PCM24
               : bits == 32 ? FMOD_SOUND_FORMAT_PCMFLOAT
                            : FMOD_SOUND_FORMAT_PCM16;
}

// The cast is there because the callbacks take a non-const sound. A sound already decoded into
// m_Samples has given up its bytes, so this returns null for it.
std::unique_ptr<AudioKitSoundDecoder> Sound::OpenVoiceDecoder() const
{
    if (m_PCMRead != nullptr)
        return std::make_unique<UserSoundReader>(const_cast<Sound*>(this), m_PCMRead, m_PCMSetPosition, m_Format,
                                                 m_Channels, static_cast<int>(m_Frequency), m_VoiceFrames);
    return AudioKitSoundDecoder::Open(m_Bytes.data(), m_Bytes.size());
}

// m_Samples is interleaved, so 88200 samples in two channels are 44100 frames. Gives 0 before a
// successful open and for raw data.
unsigned int Sound::Frames() const
{
    if (m_VoiceFrames != 0)
        return m_VoiceFrames;
    return m_Channels > 0 ? static_cast<unsigned int>(m_Samples.size() / static_cast<size_t>(m_Channels)) : 0;
}

FMOD_RESULT Sound::getOpenState(FMOD_OPENSTATE* openstate, unsigned int* percentbuffered, bool* starving,
                                bool* diskbusy)
{
    // Taken before any output is written, so a failure answered here leaves the caller's values
    // alone.
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::Sound_getOpenState))
        return failure;
    if (openstate != nullptr)
        *openstate = m_OpenState;
    if (percentbuffered != nullptr)
        *percentbuffered = m_OpenState == FMOD_OPENSTATE_READY ? 100 : 0;
    if (starving != nullptr)
        *starving = false;
    if (diskbusy != nullptr)
        *diskbusy = m_OpenState == FMOD_OPENSTATE_LOADING;
    // A failed open answers with its error, so a non-blocking caller learns why.
    return m_OpenState == FMOD_OPENSTATE_ERROR && m_OpenResult != FMOD_OK ? m_OpenResult : FMOD_OK;
}

FMOD_RESULT Sound::getNumSubSounds(int* count)
{
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = 0;
    // The count is written even when the sound is not ready; the result tells the caller whether
    // to rely on it.
    return m_OpenState == FMOD_OPENSTATE_READY ? FMOD_OK : FMOD_ERR_NOTREADY;
}

FMOD_RESULT Sound::getSubSound(int, Sound** subsound)
{
    // Cleared so that a caller who ignores the error is not left with an old pointer.
    if (subsound != nullptr)
        *subsound = nullptr;
    return FMOD_ERR_INVALID_PARAM;
}

namespace
{
// Converts to frames at the sound's own rate: 1500 ms at 44100 Hz is 66150 frames. The result is
// 64-bit because a large count of milliseconds can exceed 32 bits of frames. Units other than
// these two are refused.
bool ToFrames(unsigned int value, FMOD_TIMEUNIT unit, float frequency, uint64_t& frames)
{
    if (unit == FMOD_TIMEUNIT_PCM)
        frames = value;
    else if (unit == FMOD_TIMEUNIT_MS)
        frames = static_cast<uint64_t>(static_cast<double>(value) * frequency / 1000.0);
    else
        return false;
    return true;
}
}  // namespace

FMOD_RESULT Sound::setLoopPoints(unsigned int loopstart, FMOD_TIMEUNIT startunit, unsigned int loopend,
                                 FMOD_TIMEUNIT endunit)
{
    uint64_t start = 0, end = 0;
    if (!ToFrames(loopstart, startunit, m_Frequency, start) || !ToFrames(loopend, endunit, m_Frequency, end))
        return FMOD_ERR_FORMAT;
    // A sound without frames gets 0 here, so only a loop from 0 to 0 passes.
    const uint64_t last = Frames() > 0 ? Frames() - 1 : 0;
    end = std::min(end, last);
    // Compared after the clamp, so a start beyond the sound is refused too: with 1000 frames, 1200
    // to 5000 becomes 1200 to 999. The stored points change only when both are valid.
    if (start > end)
        return FMOD_ERR_INVALID_PARAM;
    m_LoopStart = static_cast<unsigned int>(start);
    m_LoopEnd = static_cast<unsigned int>(end);
    return FMOD_OK;
}

FMOD_RESULT Sound::getLoopPoints(unsigned int* loopstart, FMOD_TIMEUNIT startunit, unsigned int* loopend,
                                 FMOD_TIMEUNIT endunit)
{
    if (startunit != FMOD_TIMEUNIT_PCM || endunit != FMOD_TIMEUNIT_PCM)
        return FMOD_ERR_FORMAT;
    if (loopstart != nullptr)
        *loopstart = m_LoopStart;
    if (loopend != nullptr)
        *loopend = m_LoopEnd;
    return FMOD_OK;
}

// The system drops its record first, while the pointer is still valid. The sound deletes itself,
// so nothing may use it after this call.
FMOD_RESULT Sound::release()
{
    m_System->ForgetSound(this);
    delete this;
    return FMOD_OK;
}

// Only the loop bits can change after creation; the others, such as FMOD_CREATESTREAM, decided how
// the data was kept. A mode with neither loop bit clears both.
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
    // Volume, pan and priority are fixed answers; only the frequency comes from the sound.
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
