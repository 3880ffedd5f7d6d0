// Encoded sounds made in memory for the audio tests (16-bit WAV written by
// hand, Ogg Vorbis through libsndfile) and file callbacks that serve named
// byte buffers to the kit.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/AudioKit/System.h"

namespace AudioKitTestSounds
{
inline void PutLittle(std::vector<unsigned char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

// Interleaved 16-bit samples as a WAV file.
inline std::vector<unsigned char> Wav(int channels, int rate, const std::vector<int16_t>& samples)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out{'R', 'I', 'F', 'F'};
    PutLittle(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, static_cast<uint32_t>(channels), 2);
    PutLittle(out, static_cast<uint32_t>(rate), 4);
    PutLittle(out, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLittle(out, static_cast<uint32_t>(channels * 2), 2);
    PutLittle(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLittle(out, dataBytes, 4);
    for (int16_t sample : samples)
        PutLittle(out, static_cast<uint16_t>(sample), 2);
    return out;
}

// A sine of frames × channels 16-bit samples, each channel its own frequency.
inline std::vector<int16_t> Sine(int channels, int rate, int frames)
{
    std::vector<int16_t> samples;
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<int16_t>(
                12000.0 * std::sin(6.283185307 * (220.0 * (channel + 1)) * frame / static_cast<double>(rate))));
    return samples;
}

struct VirtualFile
{
    std::vector<unsigned char> bytes;
    sf_count_t position = 0;
};

inline sf_count_t VirtualLength(void* file)
{
    return static_cast<sf_count_t>(static_cast<VirtualFile*>(file)->bytes.size());
}
inline sf_count_t VirtualSeek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<VirtualFile*>(user);
    file->position = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : VirtualLength(user)) + offset;
    return file->position;
}
inline sf_count_t VirtualRead(void* out, sf_count_t count, void* user)
{
    auto* file = static_cast<VirtualFile*>(user);
    const sf_count_t available = std::max<sf_count_t>(0, VirtualLength(user) - file->position);
    const sf_count_t take = std::min(count, available);
    std::memcpy(out, file->bytes.data() + file->position, static_cast<size_t>(take));
    file->position += take;
    return take;
}
inline sf_count_t VirtualWrite(const void* in, sf_count_t count, void* user)
{
    auto* file = static_cast<VirtualFile*>(user);
    const size_t end = static_cast<size_t>(file->position + count);
    if (file->bytes.size() < end)
        file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, in, static_cast<size_t>(count));
    file->position += count;
    return count;
}
inline sf_count_t VirtualTell(void* user) { return static_cast<VirtualFile*>(user)->position; }

// The samples (floats in -1..1, interleaved) as Ogg Vorbis.
inline std::vector<unsigned char> Vorbis(int channels, int rate, const std::vector<int16_t>& samples)
{
    VirtualFile file;
    SF_VIRTUAL_IO io{&VirtualLength, &VirtualSeek, &VirtualRead, &VirtualWrite, &VirtualTell};
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (out == nullptr)
        return {};
    sf_writef_short(out, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels)));
    sf_close(out);
    return file.bytes;
}

inline void PutBig16(std::vector<unsigned char>& out, uint32_t value)
{
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    out.push_back(static_cast<unsigned char>(value & 0xFF));
}

// A four-channel "M.K." module of one pattern: its one looping square-wave
// sample played at C-3 on the first row of the first channel.
inline std::vector<unsigned char> Mod()
{
    constexpr uint32_t kSampleWords = 64;
    std::vector<unsigned char> out(20, 0);
    for (int sample = 0; sample < 31; ++sample)
    {
        out.insert(out.end(), 22, 0);
        PutBig16(out, sample == 0 ? kSampleWords : 0);
        out.push_back(0);                     // finetune
        out.push_back(sample == 0 ? 64 : 0);  // volume
        PutBig16(out, 0);                     // repeat offset
        PutBig16(out, sample == 0 ? kSampleWords : 1);
    }
    out.push_back(1);    // song length
    out.push_back(127);  // restart
    out.insert(out.end(), 128, 0);
    out.insert(out.end(), {'M', '.', 'K', '.'});
    constexpr uint32_t kPeriodC3 = 214;
    for (int cell = 0; cell < 64 * 4; ++cell)
    {
        const bool played = cell == 0;
        out.push_back(static_cast<unsigned char>(played ? (kPeriodC3 >> 8) : 0));
        out.push_back(static_cast<unsigned char>(played ? (kPeriodC3 & 0xFF) : 0));
        out.push_back(static_cast<unsigned char>(played ? 0x10 : 0));
        out.push_back(0);
    }
    for (uint32_t i = 0; i < kSampleWords * 2; ++i)
        out.push_back(static_cast<unsigned char>((i / 16) % 2 == 0 ? 100 : 156));
    return out;
}

// Named buffers the kit reads through its file callbacks.
class Files
{
public:
    static std::map<std::string, std::vector<unsigned char>>& Table()
    {
        static std::map<std::string, std::vector<unsigned char>> table;
        return table;
    }
    struct Handle
    {
        const std::vector<unsigned char>* bytes;
        size_t position;
    };
    static FMOD_RESULT Open(const char* name, int, unsigned int* size, void** handle, void**)
    {
        auto found = Table().find(name != nullptr ? name : "");
        if (found == Table().end())
            return FMOD_ERR_FILE_NOTFOUND;
        if (size != nullptr)
            *size = static_cast<unsigned int>(found->second.size());
        *handle = new Handle{&found->second, 0};
        return FMOD_OK;
    }
    static FMOD_RESULT Close(void* handle, void*)
    {
        delete static_cast<Handle*>(handle);
        return FMOD_OK;
    }
    static FMOD_RESULT Read(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
    {
        auto* file = static_cast<Handle*>(handle);
        const size_t take = std::min<size_t>(size, file->bytes->size() - file->position);
        std::memcpy(buffer, file->bytes->data() + file->position, take);
        file->position += take;
        *read = static_cast<unsigned int>(take);
        return take < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
    }
    static FMOD_RESULT Seek(void* handle, unsigned int position, void*)
    {
        auto* file = static_cast<Handle*>(handle);
        if (position > file->bytes->size())
            return FMOD_ERR_FILE_COULDNOTSEEK;
        file->position = position;
        return FMOD_OK;
    }
    static void Install(FMOD::System& system)
    {
        system.setFileSystem(&Open, &Close, &Read, &Seek, nullptr, nullptr, 0);
    }
};
}  // namespace AudioKitTestSounds
