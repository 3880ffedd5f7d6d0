// Encoded sounds made in memory for the audio tests (16-bit WAV and the
// tracker modules written by hand, Ogg Vorbis, MP3 and others through
// libsndfile) and file callbacks that serve named byte buffers to the kit.
#pragma once

#include <sndfile.h>

#include <algorithm>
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

// The interleaved samples in a format libsndfile writes (its SF_FORMAT_*
// container and encoding); empty when it cannot.
inline std::vector<unsigned char> Encoded(int format, int channels, int rate, const std::vector<int16_t>& samples)
{
    VirtualFile file;
    SF_VIRTUAL_IO io{&VirtualLength, &VirtualSeek, &VirtualRead, &VirtualWrite, &VirtualTell};
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (out == nullptr)
        return {};
    sf_writef_short(out, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels)));
    sf_close(out);
    return file.bytes;
}

inline std::vector<unsigned char> Vorbis(int channels, int rate, const std::vector<int16_t>& samples)
{
    return Encoded(SF_FORMAT_OGG | SF_FORMAT_VORBIS, channels, rate, samples);
}

// MPEG layer III, as MP3 files hold it.
inline std::vector<unsigned char> Mp3(int channels, int rate, const std::vector<int16_t>& samples)
{
    return Encoded(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, channels, rate, samples);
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

// The tracker modules below hold what Mod() holds: one pattern of 64 rows
// in which the first channel plays one looping square-wave sample of
// kTrackerSampleFrames bytes once, on the first row.
constexpr uint32_t kTrackerSampleFrames = 128;
constexpr int kTrackerSampleLevel = 100;

inline int TrackerSampleValue(uint32_t frame)
{
    return (frame / 16) % 2 == 0 ? kTrackerSampleLevel : -kTrackerSampleLevel;
}

inline void PutText(std::vector<unsigned char>& out, const char* text, size_t width)
{
    const size_t length = std::min(std::strlen(text), width);
    out.insert(out.end(), text, text + length);
    out.insert(out.end(), width - length, 0);
}

inline void PadTo(std::vector<unsigned char>& out, size_t size) { out.resize(std::max(out.size(), size), 0); }

// The sample as 8-bit values plus the bias: 128 for unsigned bytes, 0 for
// signed ones (two's complement).
inline void PutSquareSample(std::vector<unsigned char>& out, int bias)
{
    for (uint32_t frame = 0; frame < kTrackerSampleFrames; ++frame)
        out.push_back(static_cast<unsigned char>(bias + TrackerSampleValue(frame)));
}

// A FastTracker 2 module (version 1.04): two channels, one instrument of
// one 8-bit sample stored as deltas.
inline std::vector<unsigned char> Xm()
{
    std::vector<unsigned char> out;
    PutText(out, "Extended Module: ", 17);
    PutText(out, "seed", 20);
    out.push_back(0x1A);
    PutText(out, "Pellmora tests", 20);
    PutLittle(out, 0x0104, 2);
    PutLittle(out, 276, 4);  // the header's size from here
    for (const uint32_t field : {1u, 0u, 2u, 1u, 1u, 1u, 6u, 125u})
        PutLittle(out, field, 2);  // length, restart, channels, patterns, instruments, flags, speed, tempo
    out.insert(out.end(), 256, 0);  // the order table: pattern 0
    std::vector<unsigned char> rows{0x83, 49, 1, 0x80};  // C-4 with instrument 1; the second channel empty
    for (int row = 1; row < 64; ++row)
        rows.insert(rows.end(), {0x80, 0x80});
    PutLittle(out, 9, 4);
    out.push_back(0);  // packing
    PutLittle(out, 64, 2);
    PutLittle(out, static_cast<uint32_t>(rows.size()), 2);
    out.insert(out.end(), rows.begin(), rows.end());
    const size_t instrument = out.size();
    PutLittle(out, 263, 4);
    PutText(out, "square", 22);
    out.push_back(0);
    PutLittle(out, 1, 2);  // one sample
    PutLittle(out, 40, 4);  // its header's size
    PadTo(out, instrument + 263);  // keymap, envelopes, vibrato, fadeout
    PutLittle(out, kTrackerSampleFrames, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, kTrackerSampleFrames, 4);  // the loop: all of it
    out.insert(out.end(), {64, 0, 1, 128, 0, 0});  // volume, finetune, forward loop, panning, note, reserved
    PutText(out, "square", 22);
    int previous = 0;
    for (uint32_t frame = 0; frame < kTrackerSampleFrames; ++frame)
    {
        out.push_back(static_cast<unsigned char>(TrackerSampleValue(frame) - previous));
        previous = TrackerSampleValue(frame);
    }
    return out;
}

// A Scream Tracker 3 module: a left and a right channel, one unsigned 8-bit
// sample. Its parts sit at multiples of 16 bytes, as the format points to them.
inline std::vector<unsigned char> S3m()
{
    constexpr uint32_t kInstrumentAt = 112;
    constexpr uint32_t kPatternAt = 192;
    constexpr uint32_t kSampleAt = 272;
    std::vector<unsigned char> out;
    PutText(out, "seed", 28);
    out.insert(out.end(), {0x1A, 16, 0, 0});
    for (const uint32_t field : {2u, 1u, 1u, 0u, 0x1320u, 2u})
        PutLittle(out, field, 2);  // orders, instruments, patterns, flags, tracker, unsigned samples
    PutText(out, "SCRM", 4);
    out.insert(out.end(), {64, 6, 125, 0xB0, 0, 0});  // volumes, speed, tempo, stereo, no pan table
    out.insert(out.end(), 10, 0);
    out.insert(out.end(), {0, 8});
    out.insert(out.end(), 30, 255);  // the other channels unused
    out.insert(out.end(), {0, 255});
    PutLittle(out, kInstrumentAt / 16, 2);
    PutLittle(out, kPatternAt / 16, 2);
    PadTo(out, kInstrumentAt);
    out.push_back(1);  // a sample
    PutText(out, "square", 12);
    out.push_back(0);
    PutLittle(out, kSampleAt / 16, 2);
    PutLittle(out, kTrackerSampleFrames, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, kTrackerSampleFrames, 4);
    out.insert(out.end(), {64, 0, 0, 1});  // volume, reserved, unpacked, looping
    PutLittle(out, 8363, 4);
    out.insert(out.end(), 12, 0);
    PutText(out, "square", 28);
    PutText(out, "SCRS", 4);
    PadTo(out, kPatternAt);
    std::vector<unsigned char> rows{0x20, 0x40, 1, 0};  // C-4 with instrument 1 on channel 0
    rows.insert(rows.end(), 63, 0);
    PutLittle(out, static_cast<uint32_t>(rows.size() + 2), 2);
    out.insert(out.end(), rows.begin(), rows.end());
    PadTo(out, kSampleAt);
    PutSquareSample(out, 128);
    return out;
}

// An Impulse Tracker module in sample mode (no instruments): two channels,
// one signed 8-bit sample.
inline std::vector<unsigned char> It()
{
    constexpr uint32_t kSampleHeaderAt = 208;
    constexpr uint32_t kPatternAt = 288;
    constexpr uint32_t kSampleAt = 368;
    std::vector<unsigned char> out;
    PutText(out, "IMPM", 4);
    PutText(out, "seed", 26);
    for (const uint32_t field : {0x1004u, 2u, 0u, 1u, 1u, 0x0214u, 0x0200u, 1u, 0u})
        PutLittle(out, field, 2);  // highlight, orders, instruments, samples, patterns, versions, stereo, special
    out.insert(out.end(), {128, 48, 6, 125, 128, 0});  // volumes, speed, tempo, separation, wheel depth
    out.insert(out.end(), 10, 0);  // no message
    out.insert(out.end(), {32, 32});
    out.insert(out.end(), 62, 160);  // the other channels off
    out.insert(out.end(), 64, 64);  // channel volumes
    out.insert(out.end(), {0, 255});
    PutLittle(out, kSampleHeaderAt, 4);
    PutLittle(out, kPatternAt, 4);
    PadTo(out, kSampleHeaderAt);
    PutText(out, "IMPS", 4);
    PutText(out, "square", 13);
    out.insert(out.end(), {64, 0x11, 64});  // global volume, present and looping, volume
    PutText(out, "square", 26);
    out.insert(out.end(), {1, 0});  // signed samples, no panning
    for (const uint32_t field : {kTrackerSampleFrames, 0u, kTrackerSampleFrames, 8363u, 0u, 0u, kSampleAt})
        PutLittle(out, field, 4);  // length, loop, rate, sustain loop, where
    out.insert(out.end(), 4, 0);  // no vibrato
    PadTo(out, kPatternAt);
    std::vector<unsigned char> rows{0x81, 0x03, 60, 1, 0};  // C-5 with sample 1 on channel 1
    rows.insert(rows.end(), 63, 0);
    PutLittle(out, static_cast<uint32_t>(rows.size()), 2);
    PutLittle(out, 64, 2);
    out.insert(out.end(), 4, 0);
    out.insert(out.end(), rows.begin(), rows.end());
    PadTo(out, kSampleAt);
    PutSquareSample(out, 0);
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
