// The sound description's checks, the source's decoding through
// libsndfile's virtual input, and the clip's format and resource range.
#include "Tools/DataBuilder/AudioClipSource.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <set>

#include <yaml-cpp/yaml.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/ContentSourceFiles.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
// Turns a content text's sound description into a filled AudioClip and a stretch of the resource
// bytes. FillAudioClipFromSoundSource checks the description, loads the named source and hands its
// bytes to ReadSoundSourceFormat, which lets libsndfile read them from memory through the
// callbacks below and decodes them to the end. The clip and the resource are touched only after
// every check has passed, so a refused description leaves both as they were.
const std::set<std::string> kFieldsOfSound = {"m_Frequency", "m_Channels",          "m_BitsPerSample",  "m_Length",
                                              "m_Resource",  "m_CompressionFormat", "m_IsTrackerFormat"};
// The range the player accepts (see SampleClip::HasPlayableFormat).
constexpr int kMaxFrequency = 192000;
constexpr int kMaxChannels = 8;
constexpr sf_count_t kDecodeBlockFrames = 4096;

// The user pointer behind the libsndfile callbacks. It refers to the bytes without owning them, so
// they must outlive the open file. Seeking and reading both keep position between 0 and the size.
struct MemoryReader
{
    const std::vector<uint8_t>& bytes;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryReader*>(user)->bytes.size()); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    auto* reader = static_cast<MemoryReader*>(user);
    const sf_count_t size = static_cast<sf_count_t>(reader->bytes.size());
    // SEEK_SET counts from 0. With 100 bytes, -8 from the end lands on 92, and another 50 from
    // there is held at 100 instead of running past the end.
    const sf_count_t base = whence == SEEK_CUR ? reader->position : whence == SEEK_END ? size : 0;
    reader->position = std::clamp<sf_count_t>(base + offset, 0, size);
    return reader->position;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user)
{
    auto* reader = static_cast<MemoryReader*>(user);
    const sf_count_t left = static_cast<sf_count_t>(reader->bytes.size()) - reader->position;
    // A read near the end is cut short: at 92 of 100 bytes a request for 16 takes 8, and the next
    // one takes 0, which tells libsndfile that the data is over.
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
    if (taken > 0)
        std::memcpy(destination, reader->bytes.data() + reader->position, static_cast<size_t>(taken));
    reader->position += taken;
    return taken;
}

// The files are opened for reading only; this merely fills the write slot of the callback table
// and reports that nothing was written.
sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemoryTell(void* user) { return static_cast<MemoryReader*>(user)->position; }

// The bits a PCM subtype stores per sample; 0 for any other encoding.
int PcmBits(int subtype)
{
    switch (subtype)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    // Float samples are counted as 32-bit ones, so a float WAV is accepted too.
    case SF_FORMAT_FLOAT:
        return 32;
    default:
        return 0;
    }
}

// The clip's stored format from the source's: WAV holding PCM, or Ogg Vorbis.
bool TakeContainerFormat(const SF_INFO& info, DecodedSoundFormat& format, std::string& reason)
{
    // libsndfile packs the container and the encoding into one integer, and the two masks take
    // them apart. PCM in another container, such as AIFF, ends at the refusal below.
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    if (container == SF_FORMAT_WAV && PcmBits(subtype) != 0)
    {
        format.bitsPerSample = PcmBits(subtype);
        format.compressionFormat = 0;
        return true;
    }
    if (container == SF_FORMAT_OGG && subtype == SF_FORMAT_VORBIS)
    {
        // Vorbis stores no bit depth, so a nominal 16 is given.
        format.bitsPerSample = 16;
        format.compressionFormat = kVorbisCompressionFormat;
        return true;
    }
    reason = "it is neither PCM in a WAV file nor Ogg Vorbis";
    return false;
}
}  // namespace

bool IsFieldOfAudioClipSound(const std::string& field) { return kFieldsOfSound.count(field) != 0; }

bool ReadSoundSourceFormat(const std::vector<uint8_t>& bytes, DecodedSoundFormat& format, std::string& reason)
{
    MemoryReader reader{bytes};
    SF_VIRTUAL_IO io = {&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
    // libsndfile expects a zeroed format when it opens a file for reading.
    SF_INFO info = {};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (file == nullptr)
    {
        // No handle exists after a failed open, and a null one asks for the error of that last
        // open.
        reason = sf_strerror(nullptr);
        return false;
    }
    bool accepted = TakeContainerFormat(info, format, reason);
    // This has to come before decoding, as it bounds the block: at most 4096 frames of 8 channels,
    // or 32768 floats.
    if (accepted && (info.samplerate < 1 || info.samplerate > kMaxFrequency || info.channels < 1 ||
                     info.channels > kMaxChannels || info.frames <= 0))
    {
        reason = FormatString("its format (%d Hz, %d channels, %lld frames) is not one a clip plays", info.samplerate,
                              info.channels, static_cast<long long>(info.frames));
        accepted = false;
    }
    // Decoded to the end, so a source that breaks off is refused here.
    sf_count_t decoded = 0;
    if (accepted)
    {
        std::vector<float> block(static_cast<size_t>(kDecodeBlockFrames * info.channels));
        // The call counts frames, not samples, and returns 0 or less at the end or on failure; the
        // check after the loop tells these apart.
        for (sf_count_t got = 0; (got = sf_readf_float(file, block.data(), kDecodeBlockFrames)) > 0;)
            decoded += got;
        // A source that promises 10000 frames but breaks off at 9000 yields 4096 + 4096 + 808 and
        // is refused, even if the decoder raised no error.
        if (sf_error(file) != SF_ERR_NO_ERROR || decoded != info.frames)
        {
            reason = FormatString("it decodes to %lld of its %lld frames", static_cast<long long>(decoded),
                                  static_cast<long long>(info.frames));
            accepted = false;
        }
    }
    sf_close(file);
    if (!accepted)
        return false;
    // The bit depth and compression were set earlier, even for a source refused since, so callers
    // may use the format only when the result is true.
    format.frequency = info.samplerate;
    format.channels = info.channels;
    format.frames = decoded;
    return true;
}

bool FillAudioClipFromSoundSource(const std::string& part, const YAML::Node& sound, const std::string& contentFolder,
                                  const std::string& resourcePath, std::vector<uint8_t>& resource, AudioClip& clip)
{
    auto refuse = [&](const YAML::Node& at, const std::string& message) {
        // A missing node has no place in the text, so the report falls back on the description's
        // own.
        ReportTextError(part, at.IsDefined() ? at.Mark() : sound.Mark(), message);
        return false;
    };
    if (!sound.IsMap() || sound.size() != 1 || !sound["source"].IsDefined())
        return refuse(sound, FormatString("'%s' is {source: path}", kAudioClipSoundKey));
    const YAML::Node source = sound["source"];
    const std::string name = source.IsScalar() ? source.Scalar() : std::string();
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!ReadNamedContentSource(contentFolder, name, bytes, problem))
        return refuse(source, problem);
    DecodedSoundFormat format;
    std::string reason;
    if (!ReadSoundSourceFormat(bytes, format, reason))
        return refuse(source,
                      FormatString("the source '%s' is no sound a clip plays: %s", name.c_str(), reason.c_str()));
    clip.m_Frequency = format.frequency;
    clip.m_Channels = format.channels;
    clip.m_BitsPerSample = format.bitsPerSample;
    // The division is done in double: 66150 frames at 44100 Hz last 1.5 seconds. The frequency is
    // at least 1 by now, so it cannot divide by zero.
    clip.m_Length = static_cast<float>(static_cast<double>(format.frames) / format.frequency);
    clip.m_CompressionFormat = format.compressionFormat;
    clip.m_IsTrackerFormat = false;
    // The offset is the resource's size before the append, so this must stay ahead of the insert.
    // With 1000 bytes already there, a source of 500 gets offset 1000 and size 500.
    clip.m_Resource = {resourcePath, resource.size(), bytes.size()};
    resource.insert(resource.end(), bytes.begin(), bytes.end());
    return true;
}
