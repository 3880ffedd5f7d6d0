// Signature detection and the two decoders over a byte window in memory.
#include "Platform/AudioKit/SoundDecoder.h"

#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kMaxRate = 192000;
constexpr size_t kDecodeChunkFrames = 4096;

bool StartsWith(const unsigned char* bytes, size_t size, size_t at, const char* text)
{
    const size_t length = std::strlen(text);
    return size >= at + length && std::memcmp(bytes + at, text, length) == 0;
}

bool IsMpegFrame(const unsigned char* bytes, size_t size)
{
    // Frame sync, a layer that is not reserved and a bitrate index that is not "bad".
    return size >= 4 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] & 0x06) != 0 &&
           (bytes[2] & 0xF0) != 0xF0;
}

// A read cursor over the window, shared by both decoders' callbacks.
struct MemoryCursor
{
    const unsigned char* bytes;
    size_t size;
    size_t position;

    size_t Read(void* out, size_t wanted)
    {
        const size_t count = std::min(wanted, size - position);
        std::memcpy(out, bytes + position, count);
        position += count;
        return count;
    }
    int64_t Seek(int64_t offset, int whence)
    {
        const int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<int64_t>(position)
                                                  : static_cast<int64_t>(size);
        const int64_t target = base + offset;
        if (target < 0 || target > static_cast<int64_t>(size))
            return -1;
        position = static_cast<size_t>(target);
        return target;
    }
};

size_t VorbisRead(void* out, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    return static_cast<MemoryCursor*>(source)->Read(out, size * count) / size;
}
int VorbisSeek(void* source, ogg_int64_t offset, int whence)
{
    return static_cast<MemoryCursor*>(source)->Seek(offset, whence) < 0 ? -1 : 0;
}
long VorbisTell(void* source) { return static_cast<long>(static_cast<MemoryCursor*>(source)->position); }

sf_count_t SndLength(void* source) { return static_cast<sf_count_t>(static_cast<MemoryCursor*>(source)->size); }
sf_count_t SndSeek(sf_count_t offset, int whence, void* source)
{
    return static_cast<MemoryCursor*>(source)->Seek(offset, whence);
}
sf_count_t SndRead(void* out, sf_count_t count, void* source)
{
    return static_cast<sf_count_t>(static_cast<MemoryCursor*>(source)->Read(out, static_cast<size_t>(count)));
}
sf_count_t SndWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t SndTell(void* source) { return static_cast<sf_count_t>(static_cast<MemoryCursor*>(source)->position); }

bool FormatIsUsable(int channels, long rate)
{
    return channels >= 1 && channels <= kAudioKitMaxSoundChannels && rate >= 1 && rate <= kMaxRate;
}

FMOD_RESULT DecodeVorbis(MemoryCursor& cursor, AudioKitDecodedSound& decoded)
{
    OggVorbis_File file;
    const ov_callbacks callbacks{&VorbisRead, &VorbisSeek, nullptr, &VorbisTell};
    if (ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks) != 0)
        return FMOD_ERR_FORMAT;
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || !FormatIsUsable(info->channels, info->rate))
    {
        ov_clear(&file);
        return FMOD_ERR_FORMAT;
    }
    decoded.channels = info->channels;
    decoded.rate = static_cast<int>(info->rate);
    decoded.bits = 16;
    const ogg_int64_t promised = ov_pcm_total(&file, -1);
    if (promised > 0 && static_cast<size_t>(promised) <= cursor.size * 64)
        decoded.samples.reserve(static_cast<size_t>(promised) * static_cast<size_t>(decoded.channels));
    int section = 0;
    for (;;)
    {
        const size_t frames = decoded.samples.size() / static_cast<size_t>(decoded.channels);
        if (promised >= 0 && frames >= static_cast<size_t>(promised))
            break;
        float** planes = nullptr;
        const long got = ov_read_float(&file, &planes, static_cast<int>(kDecodeChunkFrames), &section);
        if (got <= 0)
            break;
        // A chained stream whose later link changes its format is cut there.
        const vorbis_info* now = ov_info(&file, section);
        if (now == nullptr || now->channels != decoded.channels)
            break;
        size_t take = static_cast<size_t>(got);
        if (promised >= 0)
            take = std::min(take, static_cast<size_t>(promised) - frames);
        for (size_t frame = 0; frame < take; ++frame)
            for (int channel = 0; channel < decoded.channels; ++channel)
                decoded.samples.push_back(planes[channel][frame]);
    }
    ov_clear(&file);
    return decoded.samples.empty() ? FMOD_ERR_FORMAT : FMOD_OK;
}

FMOD_RESULT DecodeWithSndfile(MemoryCursor& cursor, AudioKitDecodedSound& decoded)
{
    SF_VIRTUAL_IO io{&SndLength, &SndSeek, &SndRead, &SndWrite, &SndTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &cursor);
    if (file == nullptr)
        return FMOD_ERR_FORMAT;
    if (!FormatIsUsable(info.channels, info.samplerate) || info.frames <= 0)
    {
        sf_close(file);
        return FMOD_ERR_FORMAT;
    }
    decoded.channels = info.channels;
    decoded.rate = info.samplerate;
    switch (info.format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        decoded.bits = 8;
        break;
    case SF_FORMAT_PCM_24:
        decoded.bits = 24;
        break;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        decoded.bits = 32;
        break;
    default:
        decoded.bits = 16;
        break;
    }
    const size_t channels = static_cast<size_t>(info.channels);
    size_t frames = 0;
    const size_t promised = static_cast<size_t>(info.frames);
    // A header may promise more than the bytes hold: the buffer grows with what is read.
    size_t chunk = std::min(promised, std::max(kDecodeChunkFrames, cursor.size / channels));
    while (frames < promised)
    {
        const size_t wanted = std::min(chunk, promised - frames);
        decoded.samples.resize((frames + wanted) * channels);
        chunk = std::max(chunk, kDecodeChunkFrames);
        const sf_count_t got =
            sf_readf_float(file, decoded.samples.data() + frames * channels, static_cast<sf_count_t>(wanted));
        if (got <= 0)
            break;
        frames += static_cast<size_t>(got);
    }
    decoded.samples.resize(frames * channels);
    sf_close(file);
    return frames == 0 ? FMOD_ERR_FORMAT : FMOD_OK;
}
}  // namespace

FMOD_SOUND_TYPE AudioKitDetectSoundType(const unsigned char* bytes, size_t size)
{
    if (StartsWith(bytes, size, 0, "OggS"))
        return FMOD_SOUND_TYPE_OGGVORBIS;
    if (StartsWith(bytes, size, 0, "RIFF") && StartsWith(bytes, size, 8, "WAVE"))
        return FMOD_SOUND_TYPE_WAV;
    if (StartsWith(bytes, size, 0, "FORM") &&
        (StartsWith(bytes, size, 8, "AIFF") || StartsWith(bytes, size, 8, "AIFC")))
        return FMOD_SOUND_TYPE_AIFF;
    if (StartsWith(bytes, size, 0, "fLaC"))
        return FMOD_SOUND_TYPE_FLAC;
    if (StartsWith(bytes, size, 0, "ID3") || IsMpegFrame(bytes, size))
        return FMOD_SOUND_TYPE_MPEG;
    if (StartsWith(bytes, size, 0, "IMPM"))
        return FMOD_SOUND_TYPE_IT;
    if (StartsWith(bytes, size, 0, "Extended Module: "))
        return FMOD_SOUND_TYPE_XM;
    if (StartsWith(bytes, size, 44, "SCRM"))
        return FMOD_SOUND_TYPE_S3M;
    if (StartsWith(bytes, size, 1080, "M.K.") || StartsWith(bytes, size, 1080, "M!K!") ||
        StartsWith(bytes, size, 1080, "FLT4"))
        return FMOD_SOUND_TYPE_MOD;
    return FMOD_SOUND_TYPE_UNKNOWN;
}

FMOD_RESULT AudioKitDecodeSound(const unsigned char* bytes, size_t size, AudioKitDecodedSound& decoded)
{
    decoded = AudioKitDecodedSound{};
    decoded.type = AudioKitDetectSoundType(bytes, size);
    MemoryCursor cursor{bytes, size, 0};
    FMOD_RESULT result = FMOD_ERR_FORMAT;
    switch (decoded.type)
    {
    case FMOD_SOUND_TYPE_OGGVORBIS:
        result = DecodeVorbis(cursor, decoded);
        break;
    case FMOD_SOUND_TYPE_WAV:
    case FMOD_SOUND_TYPE_AIFF:
    case FMOD_SOUND_TYPE_FLAC:
    case FMOD_SOUND_TYPE_MPEG:
        result = DecodeWithSndfile(cursor, decoded);
        break;
    default:
        break;
    }
    if (result != FMOD_OK)
        decoded.samples.clear();
    return result;
}
