// Signature detection and the three decoders over a byte window in memory.
#include "Platform/AudioKit/SoundDecoder.h"

#include <sndfile.h>
#include <libopenmpt/libopenmpt.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
// Recognises an encoding by its first bytes and turns it into interleaved float frames.
// AudioKitSoundDecoder::Open detects the type, builds the matching decoder and returns it only if
// its Start succeeds, which is where format and frame count are checked. Two of the decoders reach
// the bytes through a MemoryCursor of their own, so several can read the same bytes independently.
// AudioKitDecodeSound drives one decoder to its end to fill a whole sample buffer, while a voice
// keeps its decoder and reads from it piece by piece.
constexpr int kMaxRate = 192000;
constexpr size_t kDecodeChunkFrames = 4096;

// Formats mark themselves with a magic text at a fixed offset.
bool HasMagicAt(const unsigned char* bytes, size_t size, size_t at, std::string_view magic)
{
    // The first test must come before the subtraction, which would wrap for an offset beyond the
    // data. Too few bytes left simply do not match.
    return at <= size && std::string_view(reinterpret_cast<const char*>(bytes) + at, size - at).starts_with(magic);
}

// MPEG audio has no magic text, so the frame header itself is tested: FF FB 90 passes, while FF FB
// F0 fails on its bitrate index.
bool IsMpegFrame(const unsigned char* bytes, size_t size)
{
    // Frame sync, a layer that is not reserved and a bitrate index that is not "bad".
    return size >= 4 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] & 0x06) != 0 &&
           (bytes[2] & 0xF0) != 0xF0;
}

// A read cursor over the window, shared by the library decoders' callbacks.
struct MemoryCursor
{
    const unsigned char* bytes;
    size_t size;
    size_t position;

    // Copies what is left when less than wanted remains, and gives 0 at the end. Position never
    // passes size, so the subtraction cannot wrap.
    size_t Read(void* out, size_t wanted)
    {
        const size_t count = std::min(wanted, size - position);
        std::memcpy(out, bytes + position, count);
        position += count;
        return count;
    }
    // A target outside the window is refused and leaves the position as it was. The exact end is
    // allowed, because libraries seek there to learn the length.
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

// Counts whole items, as fread does, hence the division and the guard against a size of 0.
size_t VorbisRead(void* out, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    return static_cast<MemoryCursor*>(source)->Read(out, size * count) / size;
}
// vorbisfile wants 0 for success rather than the new position.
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
// The files are opened for reading only; this just fills the slot in the callback table.
sf_count_t SndWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t SndTell(void* source) { return static_cast<sf_count_t>(static_cast<MemoryCursor*>(source)->position); }

// Applied before a decoder accepts a file's own values, so later code can divide by the channel
// count and size buffers from it.
bool FormatIsUsable(int channels, long rate)
{
    return channels >= 1 && channels <= kAudioKitMaxSoundChannels && rate >= 1 && rate <= kMaxRate;
}

class VorbisDecoder final : public AudioKitSoundDecoder
{
public:
    explicit VorbisDecoder(const MemoryCursor& cursor) : m_Cursor(cursor) {}
    ~VorbisDecoder() override
    {
        // vorbisfile cleans up after an open that failed, so only an opened file is cleared here.
        if (m_Opened)
            ov_clear(&m_File);
    }

    bool Start()
    {
        // There is no close callback, as the bytes belong to the caller.
        const ov_callbacks callbacks{&VorbisRead, &VorbisSeek, nullptr, &VorbisTell};
        // The library keeps the address of m_Cursor, so the decoder must stay where it was built;
        // the unique_ptr that holds it sees to that.
        if (ov_open_callbacks(&m_Cursor, &m_File, nullptr, 0, callbacks) != 0)
            return false;
        m_Opened = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        const ogg_int64_t promised = ov_pcm_total(&m_File, -1);
        // A negative total means the library could not tell the length; such a file is refused
        // along with an empty one.
        if (info == nullptr || !FormatIsUsable(info->channels, info->rate) || promised <= 0)
            return false;
        m_Type = FMOD_SOUND_TYPE_OGGVORBIS;
        m_Channels = info->channels;
        m_Rate = static_cast<int>(info->rate);
        // Vorbis stores no sample width, so 16 is the nominal answer.
        m_Bits = 16;
        m_PromisedFrames = static_cast<uint64_t>(promised);
        return true;
    }

    size_t Read(float* out, size_t frames) override
    {
        const size_t channels = static_cast<size_t>(m_Channels);
        size_t done = 0;
        // Limits the request to the promised frames still ahead: with 1000 promised and 900 read,
        // a request for 512 becomes 100. The inner minimum keeps the subtraction from going below
        // zero.
        frames =
            static_cast<size_t>(std::min<uint64_t>(frames, m_PromisedFrames - std::min(m_Position, m_PromisedFrames)));
        while (done < frames && !m_CutShort)
        {
            float** planes = nullptr;
            int section = 0;
            const int wanted = static_cast<int>(std::min(frames - done, kDecodeChunkFrames));
            const long got = ov_read_float(&m_File, &planes, wanted, &section);
            // Covers the end of the stream and decoding errors alike; the frames gathered so far
            // are still returned.
            if (got <= 0)
                break;
            // A chained stream whose later link changes its format is cut there.
            const vorbis_info* now = ov_info(&m_File, section);
            if (now == nullptr || now->channels != m_Channels)
            {
                // Stays set, so later reads give nothing until a successful seek clears it. The
                // frames just decoded are dropped, because a different channel count would not fit
                // the caller's layout.
                m_CutShort = true;
                break;
            }
            const size_t take = std::min(static_cast<size_t>(got), frames - done);
            float* target = out + done * channels;
            // The library gives one array per channel, while the caller wants the channels
            // interleaved.
            for (size_t frame = 0; frame < take; ++frame)
                for (size_t channel = 0; channel < channels; ++channel)
                    *target++ = planes[channel][frame];
            done += take;
        }
        m_Position += done;
        return done;
    }

    bool Seek(uint64_t frame) override
    {
        // A refused seek leaves the position and the cut flag untouched.
        if (frame >= m_PromisedFrames || ov_pcm_seek(&m_File, static_cast<ogg_int64_t>(frame)) != 0)
            return false;
        m_Position = frame;
        m_CutShort = false;
        return true;
    }

private:
    MemoryCursor m_Cursor;
    OggVorbis_File m_File{};
    bool m_Opened = false;
    bool m_CutShort = false;
    uint64_t m_Position = 0;
};

class SndfileDecoder final : public AudioKitSoundDecoder
{
public:
    explicit SndfileDecoder(const MemoryCursor& cursor) : m_Cursor(cursor) {}
    ~SndfileDecoder() override
    {
        if (m_File != nullptr)
            sf_close(m_File);
    }

    bool Start(FMOD_SOUND_TYPE type)
    {
        SF_VIRTUAL_IO io{&SndLength, &SndSeek, &SndRead, &SndWrite, &SndTell};
        SF_INFO info{};
        // As with Vorbis, the library holds the address of m_Cursor for as long as the file is
        // open. If a check below fails, the destructor closes the file.
        m_File = sf_open_virtual(&io, SFM_READ, &info, &m_Cursor);
        if (m_File == nullptr || !FormatIsUsable(info.channels, info.samplerate) || info.frames <= 0)
            return false;
        m_Type = type;
        m_Channels = info.channels;
        m_Rate = info.samplerate;
        m_PromisedFrames = static_cast<uint64_t>(info.frames);
        // Only the sample encoding matters here, not the container: a FLAC file with 24-bit
        // samples reports 24. Compressed and other encodings report 16.
        switch (info.format & SF_FORMAT_SUBMASK)
        {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            m_Bits = 8;
            break;
        case SF_FORMAT_PCM_24:
            m_Bits = 24;
            break;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            m_Bits = 32;
            break;
        default:
            m_Bits = 16;
            break;
        }
        return true;
    }

    size_t Read(float* out, size_t frames) override
    {
        // libsndfile counts in frames here and tracks its own position, so this decoder needs
        // none. A short count marks the end.
        const sf_count_t got = sf_readf_float(m_File, out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<size_t>(got) : 0;
    }

    bool Seek(uint64_t frame) override
    {
        // The range is tested first, so a frame past the end never moves the file.
        return frame < m_PromisedFrames && sf_seek(m_File, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
    }

private:
    MemoryCursor m_Cursor;
    SNDFILE* m_File = nullptr;
};

class TrackerDecoder final : public AudioKitSoundDecoder
{
public:
    ~TrackerDecoder() override
    {
        if (m_Module != nullptr)
            openmpt_module_destroy(m_Module);
    }

    bool Start(const unsigned char* bytes, size_t size, FMOD_SOUND_TYPE type)
    {
        // The library's own log and error reports stay quiet: a bad module is
        // answered with FMOD_ERR_FORMAT, which the callers report.
        m_Module = openmpt_module_create_from_memory2(bytes, size, &openmpt_log_func_silent, nullptr,
                                                      &openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
        if (m_Module == nullptr)
            return false;
        // 0 plays the song once; with endless repeats the reads would not run out.
        openmpt_module_set_repeat_count(m_Module, 0);
        // The length is computed by the library and then capped, so a very long module gives only
        // its first kAudioKitTrackerMaxSeconds.
        const double seconds = std::min(openmpt_module_get_duration_seconds(m_Module), kAudioKitTrackerMaxSeconds);
        // Negated so that a NaN duration is refused as well.
        if (!(seconds > 0.0))
            return false;
        m_Type = type;
        m_Channels = 2;
        m_Rate = kAudioKitTrackerRate;
        m_Bits = 16;
        m_PromisedFrames = static_cast<uint64_t>(seconds * kAudioKitTrackerRate);
        // A duration shorter than one frame truncates to 0 and is refused.
        return m_PromisedFrames > 0;
    }

    size_t Read(float* out, size_t frames) override
    {
        // The promised count has to be enforced here, because the library knows nothing of the cap
        // on seconds.
        frames =
            static_cast<size_t>(std::min<uint64_t>(frames, m_PromisedFrames - std::min(m_Position, m_PromisedFrames)));
        size_t done = 0;
        while (done < frames)
        {
            // The library renders straight at the requested rate. Two floats make a frame, so
            // after 100 frames writing goes on at out + 200.
            const size_t got = openmpt_module_read_interleaved_float_stereo(m_Module, kAudioKitTrackerRate,
                                                                            frames - done, out + done * 2);
            if (got == 0)
                break;
            done += got;
        }
        m_Position += done;
        return done;
    }

    bool Seek(uint64_t frame) override
    {
        if (frame >= m_PromisedFrames)
            return false;
        // The library is positioned by time, so the frame is divided by the fixed rate; m_Position
        // must follow or the limit in Read would be wrong.
        openmpt_module_set_position_seconds(m_Module, static_cast<double>(frame) / kAudioKitTrackerRate);
        m_Position = frame;
        return true;
    }

private:
    openmpt_module* m_Module = nullptr;
    uint64_t m_Position = 0;
};
}  // namespace

// Answers from the leading bytes alone, so a match does not prove that the file decodes. RIFF and
// FORM hold other kinds of data too, so the form name at byte 8 is needed as well.
FMOD_SOUND_TYPE AudioKitDetectSoundType(const unsigned char* bytes, size_t size)
{
    if (HasMagicAt(bytes, size, 0, "OggS"))
        return FMOD_SOUND_TYPE_OGGVORBIS;
    if (HasMagicAt(bytes, size, 0, "RIFF") && HasMagicAt(bytes, size, 8, "WAVE"))
        return FMOD_SOUND_TYPE_WAV;
    if (HasMagicAt(bytes, size, 0, "FORM") &&
        (HasMagicAt(bytes, size, 8, "AIFF") || HasMagicAt(bytes, size, 8, "AIFC")))
        return FMOD_SOUND_TYPE_AIFF;
    if (HasMagicAt(bytes, size, 0, "fLaC"))
        return FMOD_SOUND_TYPE_FLAC;
    if (HasMagicAt(bytes, size, 0, "ID3") || IsMpegFrame(bytes, size))
        return FMOD_SOUND_TYPE_MPEG;
    if (HasMagicAt(bytes, size, 0, "IMPM"))
        return FMOD_SOUND_TYPE_IT;
    if (HasMagicAt(bytes, size, 0, "Extended Module: "))
        return FMOD_SOUND_TYPE_XM;
    if (HasMagicAt(bytes, size, 44, "SCRM"))
        return FMOD_SOUND_TYPE_S3M;
    // These marks lie deep in the file, so one shorter than 1084 bytes cannot match.
    if (HasMagicAt(bytes, size, 1080, "M.K.") || HasMagicAt(bytes, size, 1080, "M!K!") ||
        HasMagicAt(bytes, size, 1080, "FLT4"))
        return FMOD_SOUND_TYPE_MOD;
    return FMOD_SOUND_TYPE_UNKNOWN;
}

// The bytes are not copied into the cursor, so they must stay in place for the decoder's lifetime.
// Unknown data and a failed Start both give null, and a half-started decoder cleans up in its
// destructor.
std::unique_ptr<AudioKitSoundDecoder> AudioKitSoundDecoder::Open(const unsigned char* bytes, size_t size)
{
    const FMOD_SOUND_TYPE type = AudioKitDetectSoundType(bytes, size);
    const MemoryCursor cursor{bytes, size, 0};
    switch (type)
    {
    case FMOD_SOUND_TYPE_OGGVORBIS: {
        auto decoder = std::make_unique<VorbisDecoder>(cursor);
        return decoder->Start() ? std::move(decoder) : nullptr;
    }
    case FMOD_SOUND_TYPE_WAV:
    case FMOD_SOUND_TYPE_AIFF:
    case FMOD_SOUND_TYPE_FLAC:
    case FMOD_SOUND_TYPE_MPEG: {
        auto decoder = std::make_unique<SndfileDecoder>(cursor);
        return decoder->Start(type) ? std::move(decoder) : nullptr;
    }
    case FMOD_SOUND_TYPE_IT:
    case FMOD_SOUND_TYPE_XM:
    case FMOD_SOUND_TYPE_S3M:
    case FMOD_SOUND_TYPE_MOD: {
        auto decoder = std::make_unique<TrackerDecoder>();
        return decoder->Start(bytes, size, type) ? std::move(decoder) : nullptr;
    }
    default:
        return nullptr;
    }
}

FMOD_RESULT AudioKitDecodeSound(const unsigned char* bytes, size_t size, AudioKitDecodedSound& decoded)
{
    // Clears what an earlier sound may have left in the caller's structure.
    decoded = AudioKitDecodedSound{};
    std::unique_ptr<AudioKitSoundDecoder> decoder = AudioKitSoundDecoder::Open(bytes, size);
    if (decoder == nullptr)
        return FMOD_ERR_FORMAT;
    decoded.type = decoder->Type();
    decoded.channels = decoder->Channels();
    decoded.rate = decoder->Rate();
    decoded.bits = decoder->Bits();
    // At least 1 for any decoder that started, so the division below is sound.
    const size_t channels = static_cast<size_t>(decoded.channels);
    const uint64_t promised = decoder->PromisedFrames();
    // A header may promise more than the bytes hold: the buffer grows with
    // what is read, in chunks about the size of the encoded bytes.
    size_t chunk = static_cast<size_t>(std::min<uint64_t>(promised, std::max(kDecodeChunkFrames, size / channels)));
    size_t frames = 0;
    while (frames < promised)
    {
        // A stereo file of 1000000 bytes is read in passes of up to 500000 frames, and a tiny one
        // in passes of up to 4096.
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(chunk, promised - frames));
        decoded.samples.resize((frames + wanted) * channels);
        // The pointer is taken afresh on each pass because the resize can move the samples.
        const size_t got = decoder->Read(decoded.samples.data() + frames * channels, wanted);
        frames += got;
        // Less than asked means that the data ended before the promise was met; what was read is
        // kept.
        if (got < wanted)
            break;
    }
    // Cuts off the unused tail of the last pass, so the sample count matches the frames read.
    decoded.samples.resize(frames * channels);
    // A valid header with no decodable audio behind it is an error, not an empty sound.
    if (frames == 0)
    {
        decoded.samples.clear();
        return FMOD_ERR_FORMAT;
    }
    return FMOD_OK;
}
