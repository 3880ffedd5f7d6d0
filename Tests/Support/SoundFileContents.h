// A sound file read whole through libsndfile (a capture the shell wrote, a
// source of the content): its rate, channels and interleaved float samples.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

struct WavContents
{
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
    size_t Frames() const { return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels); }
};

// Empty when the file does not open; cut to the frames that decode.
inline WavContents ReadWav(const std::string& path)
{
    WavContents contents;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return contents;
    contents.rate = info.samplerate;
    contents.channels = info.channels;
    contents.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, contents.samples.data(), info.frames);
    contents.samples.resize(static_cast<size_t>(read > 0 ? read : 0) * static_cast<size_t>(info.channels));
    sf_close(file);
    return contents;
}
